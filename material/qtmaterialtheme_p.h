/*
 * Keeps one theme's colours and fonts in two vectors, with a back pointer.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QVector>

class QtMaterialTheme;

class QtMaterialThemePrivate
{
public:
    explicit QtMaterialThemePrivate(QtMaterialTheme* q);

    QtMaterialTheme* const q_ptr;
    QVector<QColor> colors;
    QVector<QFont> fonts;
};
