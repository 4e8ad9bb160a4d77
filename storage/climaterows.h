#pragma once

// The rows of tbl_air_conditioner: the records the air-conditioner and
// floor-heating tiles are made from, and what those tiles learn from their
// devices or set themselves, written back. A device's row is found by its
// number and room. Texts too long for a record's fixed fields are cut at a
// whole character.

#include "core/airconditionerrecord.h"

#include <QHash>
#include <QList>

class QSqlQuery;

// An air conditioner or floor heating from its row of tbl_air_conditioner, with
// the defaults of its kind where the row says nothing (completeAirConditionerRecord).
AirConditionerRecord airConditionerRecordFromRow(const QSqlQuery &row);
// The room's air conditioners (numbers 0 and 1) or, with floorHeating, its
// floor heatings (2 and 3), by number.
QList<AirConditionerRecord> roomClimateDevices(int roomId, bool floorHeating);
// The same for every room at once, by room id; a room without such devices has no entry.
QHash<int, QList<AirConditionerRecord>> climateDevicesByRoom(bool floorHeating);

// Each writes the named fields of the record into its row.
// original_type and version.
bool storeClimateVersion(const AirConditionerRecord &record);
bool storeTemperatureUnit(const AirConditionerRecord &record);
bool storeRoomTemperature(const AirConditionerRecord &record);
bool storeClimateStatus(const AirConditionerRecord &record);
// An air conditioner's function text.
bool storeAcFunction(const AirConditionerRecord &record);
// An air conditioner's low and high limit texts.
bool storeAcLimits(const AirConditionerRecord &record);
// status, the cool, heat, auto and dry set temperatures, mode, speed and room temperature.
bool storeAcState(const AirConditionerRecord &record);
bool storeAcMode(const AirConditionerRecord &record);
bool storeAcSpeed(const AirConditionerRecord &record);
// The set temperature of the record's mode: heat, auto, else cool.
bool storeAcSetTemperature(const AirConditionerRecord &record);
// A floor heating's function, low and high limit texts.
bool storeFloorHeatLimits(const AirConditionerRecord &record);
// temperature_unit, room_temperature, status and current_temperature.
bool storeFloorHeatState(const AirConditionerRecord &record);
// current_temperature.
bool storeFloorHeatTemperature(const AirConditionerRecord &record);
