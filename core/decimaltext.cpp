#include "core/decimaltext.h"

#include <charconv>

QString decimalText(double value, int decimals)
{
    // Enough for any double in fixed notation with the decimals a caller asks for.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(text, int(result.ptr - text));
}

double decimalRounded(double value, int decimals)
{
    return decimalText(value, decimals).toDouble();
}
