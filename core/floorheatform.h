#pragma once

#include <QString>

// What the floor heating form edits of a tbl_air_conditioner row (numbers 2
// and 3 of a room); the state columns belong to the floor-heating tile.
struct FloorHeatForm
{
    int number = 0;  // air_conditioner_no
    int roomId = 0;
    QString name;    // remark
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;  // the floor heating's number on its device
    bool hideRoomTemperature = false;  // room_temperature_type
};
