/*
 * The app bar's data and the helpers that pass colours and icon size to its children. init() must
 * run before the other helpers, since it creates the label and layout they use.
 */
#pragma once

#include "material/material.h"

#include <QColor>
#include <QSize>
#include <QString>

class QtMaterialAppBar;
class QtMaterialAppBarLayout;
class QtMaterialIconButton;
class QtMaterialLabel;

class QtMaterialAppBarPrivate
{
    Q_DISABLE_COPY(QtMaterialAppBarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialAppBar)

public:
    explicit QtMaterialAppBarPrivate(QtMaterialAppBar* q);

    void init();
    void refreshColors();
    void updateButtons();

    QtMaterialAppBar* const q_ptr;
    QtMaterialAppBarLayout* layout = nullptr;
    /* Null while navIconType is NavIconNone. */
    QtMaterialIconButton* navButton = nullptr;
    QtMaterialLabel* titleLabel = nullptr;
    Material::NavIconType navIconType = Material::NavIconNone;
    QString title;
    QSize iconSize{48, 48};
    bool useThemeColors = true;
    /* Invalid until set. */
    QColor foregroundColor;
    QColor backgroundColor;
};
