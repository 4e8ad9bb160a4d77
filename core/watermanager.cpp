/*
 * Computes a tank's level and volume from a sensor reading, and monthly water use from a meter's
 * history reply. For the tank, the raw reading becomes a fraction from 0 to 1, which then scales
 * the capacity range. For the meter, the reply is decoded into one current and several stored
 * readings, their differences become monthly values, and a lookup picks one month's figure.
 */
#include "core/watermanager.h"

#include "core/busreply.h"
#include "core/decimaltext.h"

#include <algorithm>

namespace {

constexpr int kHistoryEntries = 14;
constexpr int kFirstEntry = 3;
constexpr int kEntryBytes = 6;

// Counts months so that years join without a gap: December 2023 is 24288 and January 2024 is
// 24289.
int monthKey(const WaterMeterReading &r)
{
    return r.year * 12 + r.month;
}

double oneDecimal(float value)
{
    return decimalRounded(double(value), 1);
}

} // namespace

float waterLevelFraction(const WaterManagerRecord &record, int reading)
{
    const float minValue = float(record.water_tank_min_value);
    const float difference = float(record.water_tank_max_value) - minValue;
    const bool voltage = record.water_tank_type == 0;
    const float scale = voltage ? 10 : 5;
    float lo = minValue * scale;
    float span = difference * scale;
    // Equal limits stand for the full range, 0 to 100 steps for voltage or 20 to 100 otherwise,
    // which also avoids dividing by zero. A reading of 60 on the second scale gives (60 - 20) / 80
    // = 0.5.
    if (difference == 0) {
        lo = voltage ? 0 : 20;
        span = voltage ? 100 : 80;
    }
    if (float(reading) <= lo)
        return 0;
    const float fraction = (float(reading) - lo) / span;
    // A maximum below the minimum would give a negative level.
    return std::clamp(fraction, 0.0f, 1.0f);
}

QString waterVolumeText(const WaterManagerRecord &record, float fraction)
{
    const double volume = record.water_tank_min_capacity
        + (record.water_tank_max_capacity - record.water_tank_min_capacity) * double(fraction);
    return decimalText(volume, 2) + QString::fromUtf8(record.water_tank_unit);
}

void decodeWaterHistory(const BusReply &reply, WaterMeterReading &current, bool &currentValid,
                        QVector<WaterMeterReading> &stored)
{
    currentValid = false;
    current = WaterMeterReading();
    stored.clear();
    for (int k = 0; k < kHistoryEntries; ++k) {
        const int at = kFirstEntry + kEntryBytes * k;
        // A short reply ends the entries; the bytes after the content are its checksum.
        if (at + kEntryBytes > reply.contentLength)
            break;
        const int yearByte = reply.contentByte(at);
        const int month = reply.contentByte(at + 1);
        const qint32 raw = qint32((quint32(reply.contentByte(at + 2)) << 24) | (quint32(reply.contentByte(at + 3)) << 16)
                                  | (quint32(reply.contentByte(at + 4)) << 8) | quint32(reply.contentByte(at + 5)));
        // The four bytes are a big-endian count of hundredths: 00 00 30 39 is 12345, so 123.45.
        const float value = float(raw) / 100.0f;
        // An unusable entry is skipped rather than ending the loop, so later entries still count.
        // If it is the first one, there is no current reading.
        if (yearByte == 0 || month == 0 || value < 0)
            continue;
        const WaterMeterReading reading{yearByte + 2000, month, value};
        if (k == 0) {
            current = reading;
            currentValid = true;
        } else {
            stored << reading;
        }
    }
}

QVector<WaterMonthValue> waterMonthValues(const WaterMeterReading &current, bool currentValid,
                                          QVector<WaterMeterReading> stored)
{
    // The differences below need neighbours in time order; the list is a by-value copy, so the
    // caller's order stays.
    std::stable_sort(stored.begin(), stored.end(), [](const WaterMeterReading &a, const WaterMeterReading &b) {
        return monthKey(a) < monthKey(b);
    });
    QVector<WaterMonthValue> values;
    for (int i = 1; i < stored.size(); ++i) {
        const WaterMeterReading &later = stored[i];
        const float difference = later.value - stored[i - 1].value;
        if (difference < 0)
            continue;
        // The use between two readings belongs to the month before the later one: 120 in March and
        // 150 in April give 30 for March, and a January reading closes December of the previous
        // year.
        const int year = later.month == 1 ? later.year - 1 : later.year;
        const int month = later.month == 1 ? 12 : later.month - 1;
        values << WaterMonthValue{year, month, difference};
    }
    if (currentValid && !stored.isEmpty()) {
        const WaterMeterReading &newest = stored.last();
        const float difference = current.value - newest.value;
        // The running month counts only from a stored reading of that same month: 500 stored for
        // May and 512 now give 12 for May so far.
        if (newest.year == current.year && newest.month == current.month && difference >= 0)
            values << WaterMonthValue{current.year, current.month, difference};
    }
    return values;
}

double waterMonthFigure(const QVector<WaterMonthValue> &values, int year, int month)
{
    for (const WaterMonthValue &value : values) {
        if (value.year == year && value.month == month)
            return oneDecimal(value.value);
    }
    // A month without a value looks the same as one with no use.
    return 0;
}
