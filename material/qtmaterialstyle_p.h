/*
 * Keeps the style's current theme pointer, null until one is set.
 */
#pragma once

class QtMaterialStyle;
class QtMaterialTheme;

class QtMaterialStylePrivate
{
public:
    explicit QtMaterialStylePrivate(QtMaterialStyle* q);

    QtMaterialStyle* const q_ptr;
    QtMaterialTheme* theme = nullptr;
};
