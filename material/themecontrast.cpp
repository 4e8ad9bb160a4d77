/*
 * Fills a theme's numbered slots from two colours and a dark flag, and measures and adjusts
 * contrast. randomTheme only draws the inputs for themeFromColors, while adjustedForContrast
 * measures through contrastRatio, which rests on relativeLuminance.
 */
#include "material/themecontrast.h"
#include "material/qtmaterialtheme.h"

#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace {

QColor contrasting(const QColor& color)
{
    // black() is 255 minus the largest channel: #323232 gives 205 and so white, #e1e1e1 gives 30
    // and so black.
    return color.black() > 128 ? QColor(Qt::white) : QColor(Qt::black);
}

float linear(float x)
{
    return x <= 0.03928f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}

} // namespace

QtMaterialTheme* themeFromColors(const QColor& primary, const QColor& accent, bool dark)
{
    // Slots not set below, such as 9, keep what the constructor left in them.
    auto* theme = new QtMaterialTheme;
    theme->setColor(0, primary);
    theme->setColor(2, primary.darker(200));
    theme->setColor(1, primary.lighter(150));
    theme->setColor(3, contrasting(primary));
    theme->setColor(4, accent);
    theme->setColor(6, accent.darker(200));
    theme->setColor(5, accent.lighter(150));
    theme->setColor(7, contrasting(accent));
    theme->setColor(10, dark ? QColor("#323232") : QColor("#e1e1e1"));
    theme->setColor(8, dark ? QColor("#e1e1e1") : QColor("#323232"));
    theme->setColor(11, dark ? QColor("#4b4b4b") : QColor("#c8c8c8"));
    return theme;
}

QtMaterialTheme* randomTheme()
{
    // Evaluated one by one: the order of the draws is fixed.
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    const int r4 = std::rand();
    const int r5 = std::rand();

    const int hue = r1 % 360;
    const QColor primary = QColor::fromHsv(hue, r2 % 175 + 80, r3 % 175 + 80, 255);
    // The accent's hue lies 50 to 309 degrees further on, so at least 50 from the primary's either
    // way round; 300 + 100 wraps to 40.
    const QColor accent = QColor::fromHsv((hue + r4 % 260 + 50) % 360, 250, 250, 255);
    return themeFromColors(primary, accent, r5 % 2 == 0);
}

float relativeLuminance(const QColor& color)
{
    const float r = linear(float(color.redF()));
    const float g = linear(float(color.greenF()));
    const float b = linear(float(color.blueF()));
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

float contrastRatio(const QColor& a, const QColor& b)
{
    const float la = relativeLuminance(a);
    const float lb = relativeLuminance(b);
    // The larger luminance goes on top, so the order of the arguments doesn't matter; black and
    // white give 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05f) / (qMin(la, lb) + 0.05f);
}

QColor adjustedForContrast(const QColor& color, const QColor& background, float ratio)
{
    const float target = qBound(1.0f, ratio, 7.0f);
    // A factor below 100 makes darker() lighten, so 95 steps up and 105 steps down.
    const int factor = color.lightness() < background.lightness() ? 105 : 95;

    QColor result = color;
    // The bound ends the search when the ratio can't be reached.
    for (int i = 0; i < 31; ++i) {
        const float measured = contrastRatio(result, background);
        result = result.darker(factor);
        if (measured >= target)
            break;
    }
    return result;
}
