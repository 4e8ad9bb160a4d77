/*
 * Holds the font slot, the colour settings and the overlay pointer behind a QtMaterialLabel.
 */
#pragma once

#include <QColor>
#include <QPointer>

class QtMaterialLabel;
class QtMaterialRippleOverlay;

class QtMaterialLabelPrivate
{
    Q_DISABLE_COPY(QtMaterialLabelPrivate)
    Q_DECLARE_PUBLIC(QtMaterialLabel)

public:
    explicit QtMaterialLabelPrivate(QtMaterialLabel* q);
    virtual ~QtMaterialLabelPrivate();

    void init();
    void applyColor();
    void applyFont();
    QtMaterialRippleOverlay* pressOverlay();

    int fontSlot = 8;
    bool useThemeColors = true;
    bool built = false;
    QColor color;
    /* A QPointer becomes null by itself when the overlay is destroyed elsewhere, so test it before
       use. */
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    QtMaterialLabel* const q_ptr;
};
