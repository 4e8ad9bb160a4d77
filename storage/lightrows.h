#pragma once

// The rows of tbl_light: the light records the tiles are made from, read as
// the pages, room groups and 3D views create their tiles,
//
//   for (const LightRecord &light : roomLights(roomId))
//       tiles << new LightItem(light, false);
//
// and what a light tile learns from its device, written back. A light's row is
// found by its light id and room; a multi-channel light keeps one row per
// channel (rgb 1 to 4 for slots 0 to 3). Texts too long for a record's fixed
// fields are cut at a whole character.

#include "core/lightrecord.h"

#include <QHash>
#include <QList>

class QSqlQuery;

// A light from its main row of tbl_light (rgb 0 or 1; the query on it selects
// every column), its levels unpacked by its kind. A multi-channel light also
// gets the rows of its further channels (rgb 2, 3, 4 of the same room and
// light id) into slots 1 to 3; a missing row leaves its slot empty.
LightRecord lightRecordFromRow(const QSqlQuery &row);
// The lights of a room in light id order.
QList<LightRecord> roomLights(int roomId);
// Every room's lights at once, as roomLights gives them, by room id; a room
// without lights has no entry.
QHash<int, QList<LightRecord>> lightsByRoom();

// The model type and firmware text of a slot's device.
bool storeLightVersion(const LightRecord &light, int slot);
// The level of a slot: a multi-channel light's slot into that slot's row, any
// other light's levels packed into its one row (packedBrightness).
bool storeLightLevel(const LightRecord &light, int slot);
