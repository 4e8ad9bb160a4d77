/*
 * Keeps a circular progress bar's settings and the pointer to the delegate holding its animated
 * dash, apart from the public class, which reaches them through Qt's d-pointer macros.
 */
#pragma once

#include "material/material.h"

#include <QColor>

class QtMaterialCircularProgress;
class QtMaterialCircularProgressDelegate;

class QtMaterialCircularProgressPrivate
{
    Q_DISABLE_COPY(QtMaterialCircularProgressPrivate)
    Q_DECLARE_PUBLIC(QtMaterialCircularProgress)

public:
    explicit QtMaterialCircularProgressPrivate(QtMaterialCircularProgress* q);

    void init();

    QtMaterialCircularProgress* const q_ptr;
    QtMaterialCircularProgressDelegate* delegate = nullptr;
    Material::ProgressType progressType = Material::IndeterminateProgress;
    /* Default-constructed, so it is invalid until a colour is assigned. */
    QColor color;
    qreal penWidth = 6.25;
    int size = 64;
    bool useThemeColors = true;
};
