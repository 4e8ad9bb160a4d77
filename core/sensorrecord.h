#pragma once

#include <QtGlobal>

// One row of tbl_sensor, passed by value. Texts are NUL-terminated UTF-8 of
// at most 127 bytes.
struct SensorRecord
{
    qint32 sensor_id = 0;
    qint32 sensor_type = 0;  // 1 and 2 answer 0x012D or 0xDC22, 3 (Zigbee) 0x0040, others never
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    qint32 channel = 0;    // from 1
    qint32 condition = 0;  // types 1 and 2: 0 when a zero channel byte is secure, 1 when a non-zero one is
    qint32 room_id = 0;
    char sensor_remark[128] = {};
    char icon_name[128] = {};  // "sensor_01" ... "sensor_09"
};

enum SensorState : qint32 {
    SensorStateUnknown = 0,
    SensorStateSecure = 1,
    SensorStateNotSecure = 2,
};
