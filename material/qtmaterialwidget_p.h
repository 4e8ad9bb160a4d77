/*
 * Stores the colour choice.
 */
#pragma once

#include <QColor>

class QtMaterialWidget;

class QtMaterialWidgetPrivate
{
    Q_DISABLE_COPY(QtMaterialWidgetPrivate)
    Q_DECLARE_PUBLIC(QtMaterialWidget)

public:
    explicit QtMaterialWidgetPrivate(QtMaterialWidget* q);

    QtMaterialWidget* const q_ptr;
    bool useThemeColors = true;
    /* Invalid until set, and backgroundColor() then falls back to the theme. */
    QColor backgroundColor;
};
