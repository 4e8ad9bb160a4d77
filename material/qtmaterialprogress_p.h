/*
 * Keeps the mode, colours and animation target of a QtMaterialProgress between its setters and its
 * painting.
 */
#pragma once

#include "material/material.h"

#include <QColor>

class QtMaterialProgress;
class QtMaterialProgressDelegate;

class QtMaterialProgressPrivate
{
    Q_DISABLE_COPY(QtMaterialProgressPrivate)
    Q_DECLARE_PUBLIC(QtMaterialProgress)

public:
    explicit QtMaterialProgressPrivate(QtMaterialProgress* q);

    void init();

    QtMaterialProgress* const q_ptr;
    /* Null until init() creates it as a child of the bar, which then deletes it. */
    QtMaterialProgressDelegate* delegate = nullptr;
    Material::ProgressType progressType = Material::IndeterminateProgress;
    QColor progressColor;
    QColor backgroundColor;
    bool useThemeColors = true;
};
