#pragma once

// The rows behind the room editor's device list tabs: which records of a
// room each tab shows, the id a new record gets, and what a delete removes.

#include <QList>
#include <QString>

enum class RoomList { Lighting, AirConditioner, FloorHeat, Moods, HealthSensor, WaterManager, Panel, Voq, SecuritySensor };

struct RoomListTile
{
    int id = 0;
    QString name;
    QString icon;  // empty for the lists without a picture column
};

// The room's records of the list in the list's order; a failing query reads as none.
QList<RoomListTile> roomListTiles(RoomList list, int roomId);
// The id a new record of the room gets, or -1 when the room already holds
// the two air conditioners or floor heatings it may have.
int roomListNewId(RoomList list, int roomId);
// Removes the record and what hangs on it (a light's channel and 3D rows, a
// unit's 3D position or a sensor's, a mood's tables and then its picture, a
// panel's message log in any room) in one transaction; false, with nothing
// removed, when a step failed.
bool deleteRoomListRecord(RoomList list, int roomId, int id);
