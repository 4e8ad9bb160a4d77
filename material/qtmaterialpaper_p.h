/*
 * Stores the theme flag and custom colour of a QtMaterialPaper; the colour is invalid until set.
 */
#pragma once

#include <QColor>

class QtMaterialPaper;

class QtMaterialPaperPrivate
{
    Q_DISABLE_COPY(QtMaterialPaperPrivate)
    Q_DECLARE_PUBLIC(QtMaterialPaper)

public:
    explicit QtMaterialPaperPrivate(QtMaterialPaper* q);

    QtMaterialPaper* const q_ptr;
    bool useThemeColors = true;
    QColor backgroundColor;
};
