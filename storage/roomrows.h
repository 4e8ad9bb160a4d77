#pragma once

// The rows of tbl_room as the operating pages read them: a room's names and
// picture, and the rooms ordered by region, floor and room id. A failing
// query reads as no room.

#include "storage/cppsqlite3db.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The region, floor and room names of a room, in this order; a missing room,
// floor or region leaves its name empty.
QStringList roomPlaceNames(int roomId);
// The same for every room in one read, keyed by room id; on another
// thread's connection when one is given.
QHash<int, QStringList> placeNamesOfRooms(CppSQLite3DB &db = g_cppSQLite3DB);
// The room ids ordered by region, floor and room id.
QList<int> roomIdsByPlace();
// The room id and picture name of every room, in the same order.
QList<QPair<int, QString>> roomPicturesByPlace();
bool roomExists(int roomId);
// Empty for a missing room.
QString roomPictureName(int roomId);
// Every room's picture name as roomPictureName gives it, read at once.
QHash<int, QString> roomPictureNames();
