/*
 * Keeps the canvas's orientation and colour, with the two setup steps that apply them through
 * q_ptr.
 */
#pragma once

#include <QColor>

class QtMaterialCanvas;

class QtMaterialCanvasPrivate
{
    Q_DISABLE_COPY(QtMaterialCanvasPrivate)
    Q_DECLARE_PUBLIC(QtMaterialCanvas)

public:
    explicit QtMaterialCanvasPrivate(QtMaterialCanvas* q);

    void init();
    void setupScrolling();

    QtMaterialCanvas* const q_ptr;
    Qt::Orientation orientation = Qt::Vertical;
    bool useThemeColors = true;
    QColor color;
};
