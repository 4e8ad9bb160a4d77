#pragma once

#include <QMetaType>
#include <QtGlobal>

// One schedule entry of an air conditioner, floor heating or light, 14 bytes,
// passed by value:
//  [0] subnet id  [1] device id  [2] channel index (channel - 1)  [3] schedule number
//  [4] operation (AC/floor heat: 0x80 save, 0xFF delete) or enable (lights: bit 7)
//  [5] time type  [6] offset type  [7..8] minutes, high byte first
//  [9] weekday mask, bit 0 Sunday .. bit 6 Saturday
//  [10] on/off or light level  [11] set temperature  [12] hue  [13] saturation
// The key of an entry is bytes 0 to 3.
struct schedule
{
    quint8 data[14] = {};

    quint8 &operator[](int i) { return data[i]; }
    quint8 operator[](int i) const { return data[i]; }
};
static_assert(sizeof(schedule) == 14, "a schedule entry is 14 bytes");

Q_DECLARE_METATYPE(schedule)
