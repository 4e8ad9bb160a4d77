#pragma once

// A room's energy meter from its tbl_power_meter row, whose columns but
// room_id are texts: the type; the addresses (type 1: three "%d-%d-%d", one
// per phase device); the tier prices "%.1f-%.1f-%.1f-%.1f" and thresholds
// "%d-%d-%d" (type 1 only); the price unit. The fixed charge of a type-1
// meter is the current project's "electricity_rental".

#include "core/powermeterrecord.h"

#include <QString>

struct PowerMeterTexts
{
    int type = 0;
    QString subnetId;
    QString deviceId;
    QString channel;
    QString degree;
    QString ladder;
    QString priceUnit;
    QString rental;  // the project's property, read for type 1
};

// The record the texts describe. Numbers joined by "-" are read until the first
// part that is not one; the missing ones stay 0.
PowerMeterRecord powerMeterFromTexts(const PowerMeterTexts &texts, int roomId);

// The room's meter from its first row; false when the room has none.
bool roomPowerMeter(int roomId, PowerMeterRecord &record);
// The texts of the room's first row as stored (no rental); false when the
// room has none.
bool roomPowerMeterTexts(int roomId, PowerMeterTexts &texts);
// Writes the texts over the room's rows, or as its one new row when it has
// none; false when nothing was written.
bool saveRoomPowerMeter(int roomId, const PowerMeterTexts &texts);
bool deleteRoomPowerMeter(int roomId);
