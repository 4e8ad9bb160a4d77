/*
 * Converts colours, temperatures, device text and version strings with functions that keep no
 * state. The colour work is done on the screen scale by rgbToHsl and hslToRgb; the 240-scale pair
 * only rescales around them. Going back to RGB uses double and a tiny allowance before truncation,
 * so that exact colours keep their byte values.
 */
#include "core/conversions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float clampf(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// Worked in double so that exact hues (cyan at 180) do not lose a step to float error.
double hueToChannel(double p, double q, double t)
{
    // One wrap each way is enough, because hslToRgb passes a hue of 0 to 1 shifted by at most a
    // third.
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    // Over one turn the channel climbs from p to q in the first sixth, holds q until a half, falls
    // back by two thirds and then rests at p.
    if (t * 6.0 < 1.0)
        return p + (q - p) * 6.0 * t;
    if (t * 2.0 < 1.0)
        return q;
    if (t * 3.0 < 2.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

// Truncates, but a value a rounding error below a whole step counts as that step.
quint8 toByte(double unit)
{
    // Clamped before the cast, since converting an out-of-range double to a byte is undefined.
    return static_cast<quint8>(std::min(std::max(unit * 255.0 + 1e-9, 0.0), 255.0));
}

} // namespace

void rgbToHsl(quint8 red, quint8 green, quint8 blue, float &hue, float &saturation, float &lightness)
{
    const float r = red / 255.0f;
    const float g = green / 255.0f;
    const float b = blue / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    float h = 0.0f;
    float s = 0.0f;
    const float l = (max + min) / 2.0f;

    // Grey has no hue, so a fixed 240 is given; the branch also avoids dividing by a zero
    // difference.
    if (max == min) {
        h = 240.0f;
        s = 0.0f;
    } else {
        // The strongest channel picks the third of the circle. Magenta (255, 0, 255) counts as red
        // with g < b: -60 + 360 = 300.
        const float d = max - min;
        if (max == r)
            h = 60.0f * (g - b) / d + (g < b ? 360.0f : 0.0f);
        else if (max == g)
            h = 60.0f * (b - r) / d + 120.0f;
        else
            h = 60.0f * (r - g) / d + 240.0f;

        if (l > 0.0f && l <= 0.5f)
            s = d / (max + min);
        else if (l > 0.5f)
            s = d / (2.0f - max - min);
    }

    hue = clampf(h, 0.0f, 360.0f);
    saturation = clampf(s, 0.0f, 1.0f) * 100.0f;
    lightness = clampf(l, 0.0f, 1.0f) * 100.0f;
}

void hslToRgb(float hue, float saturation, float lightness, quint8 &red, quint8 &green, quint8 &blue)
{
    const double s = saturation / 100.0;
    const double l = lightness / 100.0;
    // Without saturation the hue is ignored and all three channels equal the lightness.
    if (s == 0.0) {
        red = green = blue = toByte(l);
        return;
    }
    // q is the strongest channel and p the weakest, with l midway: full saturation at l 0.5 gives
    // 1 and 0.
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    const double h = hue / 360.0;
    // Red reads the curve a third of a turn ahead and blue a third behind.
    red = toByte(hueToChannel(p, q, h + 1.0 / 3.0));
    green = toByte(hueToChannel(p, q, h));
    blue = toByte(hueToChannel(p, q, h - 1.0 / 3.0));
}

void rgbToHsl240(quint8 red, quint8 green, quint8 blue, float &hue, float &saturation, float &lightness)
{
    rgbToHsl(red, green, blue, hue, saturation, lightness);
    // Rescaled in place: hue 180 becomes 120, and saturation 60 becomes 144.
    hue = hue * 240.0f / 360.0f;
    saturation = saturation * 240.0f / 100.0f;
    lightness = lightness * 240.0f / 100.0f;
}

void hsl240ToRgb(float hue, float saturation, float lightness, quint8 &red, quint8 &green, quint8 &blue)
{
    hslToRgb(hue * 360.0f / 240.0f, saturation * 100.0f / 240.0f, lightness * 100.0f / 240.0f,
             red, green, blue);
}

int fahrenheitToCelsius(int fahrenheit)
{
    // 5.0 keeps the division out of integers: 75 gives 23.9, so 24.
    return static_cast<int>(std::lround((fahrenheit - 32) * 5.0 / 9.0));
}

int celsiusToFahrenheit(int celsius)
{
    // 22 gives 71.6, so 72, which converts back to 22. Starting from Fahrenheit can shift a
    // degree: 71 becomes 22 and then 72.
    return static_cast<int>(std::lround(celsius * 1.8 + 32.0));
}

// The result is not a length: 0 also stands for a full copy, an unset field and refused arguments.
int copyDeviceText(quint8 *out, const quint8 *source, int length, bool printableOnly)
{
    if (length <= 0 || !out || !source)
        return 0;
    const bool unset = std::all_of(source, source + length, [](quint8 b) { return b == 0xFF; });
    if (unset)
        return 0;
    for (int i = 0; i < length; ++i) {
        // The bytes before the stop are already copied; "LAMP" followed by a zero byte returns 4.
        if (printableOnly && (source[i] < 32 || source[i] > 126))
            return i;
        out[i] = source[i];
    }
    return 0;
}

bool isValidGatewayId(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Skipping empty groups is what lets a trailing dash pass. Only the number of groups counts,
    // not what they contain.
    return text.split(QLatin1Char('-'), Qt::SkipEmptyParts).size() == 8;
}

bool isDigitChar(quint8 byte)
{
    return byte >= '0' && byte <= '9';
}

float parseFirmwareVersion(const QString &text)
{
    quint8 buffer[128];
    std::memset(buffer, 0, sizeof(buffer));
    // At most 127 bytes are taken, so the last buffer byte stays zero.
    const QByteArray bytes = text.toLatin1().left(127);
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));

    // These bounds keep both p - 1 and p + 1 inside the buffer.
    for (int p = 1; p <= 126; ++p) {
        if (buffer[p] != '.' || !isDigitChar(buffer[p - 1]) || !isDigitChar(buffer[p + 1]))
            continue;
        // Every digit before the point counts, so "10.5" stays 10.5.
        int begin = p - 1;
        while (begin > 0 && isDigitChar(buffer[begin - 1]))
            --begin;
        // At most two decimals are taken, so "2.345" gives 2.34. The bound is needed because p =
        // 126 puts `end` at 128.
        int end = p + 2;
        if (end < 128 && isDigitChar(buffer[end]))
            ++end;
        const QByteArray number(reinterpret_cast<const char *>(buffer + begin), end - begin);
        return number.toFloat();
    }
    return 0.0f;
}
