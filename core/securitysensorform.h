#pragma once

#include <QString>

// What the security sensor form edits of a tbl_sensor row.
struct SecuritySensorForm
{
    int sensorId = 0;
    int roomId = 0;
    int sensorType = 0;  // 1 Q3N, 2 dry contact, 3 Zigbee
    QString name;
    QString iconName;
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;    // kind 1: contact 1..3; kinds 2 and 3: the zone
    int condition = 0;  // kind 1: 1 for the second radio; kind 2: 1 for "NO"
};
