/*
 * Holds the icon button's colours and its link to the ripple overlay.
 */
#pragma once

#include <QColor>
#include <QPointer>

class QtMaterialIconButton;
class QtMaterialRippleOverlay;

class QtMaterialIconButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialIconButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialIconButton)

public:
    explicit QtMaterialIconButtonPrivate(QtMaterialIconButton* q);
    virtual ~QtMaterialIconButtonPrivate();

    void init();

    bool useThemeColors = true;
    QColor color;
    QColor disabledColor;
    /* Owned by the button's parent widget, which may delete it first, hence the QPointer. */
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    QtMaterialIconButton* const q_ptr;
};
