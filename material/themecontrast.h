#pragma once

#include <QColor>

class QtMaterialTheme;

// Themes built from colours, and colour contrast by the relative-luminance
// and contrast-ratio formulas of WCAG 2.0. Themes are returned without
// parent; the caller owns them.

QtMaterialTheme* themeFromColors(const QColor& primary, const QColor& accent, bool dark);
QtMaterialTheme* randomTheme();

float relativeLuminance(const QColor& color);
float contrastRatio(const QColor& a, const QColor& b);

// The colour stepped darker or lighter (away from the background) until its
// contrast reaches the ratio, clamped to 1..7; always at least one step, and
// one step past the point where the ratio is met.
QColor adjustedForContrast(const QColor& color, const QColor& background, float ratio);
