/*
 * Keeps the group box's font slot and colour choice, and writes them to the widget through its
 * back pointer q_ptr.
 */
#pragma once

#include <QColor>

class QtMaterialGroupBox;

class QtMaterialGroupBoxPrivate
{
    Q_DISABLE_COPY(QtMaterialGroupBoxPrivate)
    Q_DECLARE_PUBLIC(QtMaterialGroupBox)

public:
    explicit QtMaterialGroupBoxPrivate(QtMaterialGroupBox* q);
    virtual ~QtMaterialGroupBoxPrivate();

    void init();
    void applyColor();
    void applyFont();

    int fontSlot = 8;
    bool useThemeColors = true;
    QColor color;
    QtMaterialGroupBox* const q_ptr;
};
