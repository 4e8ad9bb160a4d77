/*
 * Converts light levels to display colours and back.
 */
#include "tiles/lighting_climate/lightcolor.h"

#include "core/conversions.h"

#include <QtMath>

int levelToColorByte(int level)
{
    // Whole-number division rounds down: 50 gives 127.
    return level * 255 / 100;
}

int colorByteToLevel(int byte)
{
    // Nearest, not rounded down: a byte from levelToColorByte lies less than
    // half a level below its level.
    return qRound(byte * 100.0 / 255.0);
}

QColor bytesColor(int red, int green, int blue)
{
    const auto inRange = [](int byte) { return byte >= 0 && byte <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return QColor();
    return QColor(red, green, blue);
}

QColor levelsColor(int red, int green, int blue)
{
    // A level outside 0..100 also leaves the byte range, 101 giving 257 and -1 giving -2, so
    // bytesColor() rejects it.
    return bytesColor(levelToColorByte(red), levelToColorByte(green), levelToColorByte(blue));
}

QColor hsbColor(int hue, int saturation, int brightness)
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    hsl240ToRgb(hue, saturation, brightness * 120.0f / 100.0f, red, green, blue);
    return QColor(red, green, blue);
}

int colorTemperatureKelvin(int level)
{
    // Each level takes off 38 K: level 50 is 4600 K.
    return 6500 - 38 * level;
}
