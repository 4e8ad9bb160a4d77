/*
 * Holds the icons, overlay, states and colours that the checkable and its subclasses work on
 * together.
 */
#pragma once

#include "material/qtmaterialcheckable.h"

#include <QColor>
#include <QPointer>

class QSignalTransition;
class QState;
class QStateMachine;
class QtMaterialCheckableIcon;
class QtMaterialRippleOverlay;

class QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialCheckablePrivate)
    Q_DECLARE_PUBLIC(QtMaterialCheckable)

public:
    explicit QtMaterialCheckablePrivate(QtMaterialCheckable* q);
    // Virtual because m_d deletes subclass objects through a pointer to this type.
    virtual ~QtMaterialCheckablePrivate();

    void init();
    QRect overlayRect() const;

    QtMaterialCheckable* const q_ptr;
    // A QPointer since the overlay belongs to the button's parent, which may delete it before the
    // button goes.
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    QtMaterialCheckableIcon* checkedIcon = nullptr;
    QtMaterialCheckableIcon* uncheckedIcon = nullptr;
    QStateMachine* stateMachine = nullptr;
    // Left at once for the state that matches the button when the machine starts.
    QState* startState = nullptr;
    QState* uncheckedState = nullptr;
    QState* checkedState = nullptr;
    QState* disabledUncheckedState = nullptr;
    QState* disabledCheckedState = nullptr;
    // Leaves uncheckedState, so it runs on checking; checkedTransition is the reverse.
    QSignalTransition* uncheckedTransition = nullptr;
    QSignalTransition* checkedTransition = nullptr;
    QtMaterialCheckable::LabelPosition labelPosition = QtMaterialCheckable::LabelAfterIcon;
    QColor checkedColor;
    QColor uncheckedColor;
    QColor textColor;
    QColor disabledColor;
    bool useThemeColors = true;
};
