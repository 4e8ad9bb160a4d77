#pragma once

#include <QtGlobal>

// One row of tbl_health_sensor, passed by value. The name is NUL-terminated
// UTF-8 of at most 127 bytes.
struct HealthSensorRecord
{
    qint32 health_sensor_id = 0;
    qint32 room_id = 0;
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    char health_sensor_remark[128] = {};
};
