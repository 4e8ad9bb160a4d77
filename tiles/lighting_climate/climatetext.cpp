/*
 * Writes an air conditioner's capability flags as text joined by underscores, and reads numbers
 * joined the same way into an array.
 */
#include "tiles/lighting_climate/climatetext.h"

#include <QStringList>

#include <cstdlib>

QString functionText(const AirConditionerRecord &record)
{
    const qint32 fields[] = {record.fan_auto,  record.fan_high,  record.fan_medium, record.fan_low,
                             record.mode_cool, record.mode_heat, record.mode_fan,   record.mode_auto};
    QStringList flags;
    // Any nonzero field, even a negative one, becomes 1.
    for (qint32 field : fields)
        flags << (field != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return flags.join(QLatin1Char('_'));
}

void readNumbers(const char *text, int *out, int count)
{
    // Zeroed first, so every early return leaves the remaining places at 0. A null text gives only
    // zeros, and "16_x_30" gives 16, 0, 0.
    for (int i = 0; i < count; ++i)
        out[i] = 0;
    const char *p = text;
    for (int i = 0; i < count && p; ++i) {
        if (i > 0) {
            if (*p != '_')
                return;
            ++p;
        }
        char *end = nullptr;
        const long value = std::strtol(p, &end, 10);
        // strtol leaves end at the start when it finds no digits, as after a doubled underscore.
        if (end == p)
            return;
        out[i] = int(value);
        p = end;
    }
}
