#pragma once

// What the water manager tile works out from its devices' replies: the tank's
// fill fraction and volume text, and the monthly consumption from the water
// meter's stored readings.

#include "core/watermanagerrecord.h"

#include <QString>
#include <QVector>

struct BusReply;

// One month's consumption, in the meter's units.
struct WaterMonthValue
{
    int year = 0;
    int month = 0;
    float value = 0;
};

// One reading of the meter's history reply.
struct WaterMeterReading
{
    int year = 0;  // four digits
    int month = 0;
    float value = 0;
};

// The fill fraction, 0..1, of a raw analogue reading (tenths of a volt for a
// voltage sensor, fifths of a milliampere for a current sensor). Equal signal
// limits use the sensor's whole range; limits the wrong way round give 0.
float waterLevelFraction(const WaterManagerRecord &record, int reading);

// "%.2f%s": the volume at the fraction, then the unit.
QString waterVolumeText(const WaterManagerRecord &record, float fraction);

// The readings of a history reply (content: 0x60, channel, status, then 14
// entries of six bytes: year-2000, month, signed big-endian hundredths). Only
// entries that lie wholly inside the content are read; those with year 0,
// month 0 or a negative value are dropped. `current` is the first entry when
// valid (currentValid), `stored` the valid ones of the other 13 in reply order.
void decodeWaterHistory(const BusReply &reply, WaterMeterReading &current, bool &currentValid,
                        QVector<WaterMeterReading> &stored);

// The month values: the stored readings sorted by month, each rise booked to
// the month before the later reading's, and the current reading's rise over
// the newest stored one of its own month booked to that month. Falls are dropped.
QVector<WaterMonthValue> waterMonthValues(const WaterMeterReading &current, bool currentValid,
                                          QVector<WaterMeterReading> stored);

// The value of the first month value of year/month, to one decimal; 0 when none.
double waterMonthFigure(const QVector<WaterMonthValue> &values, int year, int month);
