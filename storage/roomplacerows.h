#pragma once

// The rows the room manager and the room editor write: regions, floors and
// rooms of the building. Every value is bound; names compare exactly.

#include <QString>
#include <QStringList>

// Region names ordered by region_id.
QStringList regionNames();
// The floor names of the region so named, ordered by floor_id; empty when
// there is no such region.
QStringList floorNamesOfRegion(const QString &regionName);

// Adds a room "room_1" under the region and floor so named, creating either
// when new (a floor is found by its name together with its region). All rows
// go in one transaction: false, with nothing written, when a step failed.
// The new room id goes to *roomId when given.
bool addRoom(const QString &regionName, const QString &floorName, const QString &roomName,
             int *roomId = nullptr);

// The room's name and picture; false, both untouched, for a missing room.
bool readRoomNameAndPicture(int roomId, QString &name, QString &icon);
// Writes them as they are, empty or not; false when the statement failed.
bool writeRoomNameAndPicture(int roomId, const QString &name, const QString &icon);
