#pragma once

// The records the light and climate tiles are made from, read from the
// project database as the pages, room groups and 3D views create their tiles:
//
//   for (const LightRecord &light : roomLights(roomId))
//       tiles << new LightItem(light, false);
//
// Texts too long for a record's fixed fields are cut at a whole character.

#include "core/airconditionerrecord.h"
#include "core/lightrecord.h"

#include <QList>

class QSqlQuery;

// A light from its main row of tbl_light (rgb 0 or 1; the query on it selects
// every column), its levels unpacked by its kind. A multi-channel light also
// gets the rows of its further channels (rgb 2, 3, 4 of the same room and
// light id) into slots 1 to 3; a missing row leaves its slot empty.
LightRecord lightRecordFromRow(const QSqlQuery &row);
// The lights of a room in light id order.
QList<LightRecord> roomLights(int roomId);

// An air conditioner or floor heating from its row of tbl_air_conditioner, with
// the defaults of its kind where the row says nothing (completeAirConditionerRecord).
AirConditionerRecord airConditionerRecordFromRow(const QSqlQuery &row);
// The room's air conditioners (numbers 0 and 1) or, with floorHeating, its
// floor heatings (2 and 3), by number.
QList<AirConditionerRecord> roomClimateDevices(int roomId, bool floorHeating);
