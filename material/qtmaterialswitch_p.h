/*
 * Holds the parts, states and colours that the switch's methods share. The pointers stay null
 * until init() creates their objects, and event() relies on that.
 */
#pragma once

#include <QColor>
#include <QPointer>

class QState;
class QStateMachine;
class QtMaterialSwitch;
class QtMaterialSwitchRippleOverlay;
class QtMaterialSwitchThumb;
class QtMaterialSwitchTrack;

class QtMaterialSwitchPrivate
{
    Q_DISABLE_COPY(QtMaterialSwitchPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSwitch)

public:
    explicit QtMaterialSwitchPrivate(QtMaterialSwitch* q);
    ~QtMaterialSwitchPrivate();

    void init();
    void setupProperties();

    QtMaterialSwitch* const q_ptr;
    QtMaterialSwitchTrack* track = nullptr;
    QtMaterialSwitchThumb* thumb = nullptr;
    // Lives in the switch's parent and goes with the switch.
    QPointer<QtMaterialSwitchRippleOverlay> rippleOverlay;
    QStateMachine* stateMachine = nullptr;
    // Both states belong to the machine once init() has added them.
    QState* offState = nullptr;
    QState* onState = nullptr;
    Qt::Orientation orientation = Qt::Horizontal;
    // An invalid colour means "not set" and resolves to the theme's.
    QColor disabledColor;
    QColor activeColor;
    QColor inactiveColor;
    QColor trackColor;
    QColor textColor;
    bool useThemeColors = true;
};
