#pragma once

#include <QString>

// What the health sensor form edits of a tbl_health_sensor row.
struct HealthSensorForm
{
    int healthSensorId = 0;
    int roomId = 0;
    QString name;
    int subnetId = 0;
    int deviceId = 0;
};
