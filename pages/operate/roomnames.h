#pragma once

// How the operating pages name and open rooms.

#include <QString>

// "region-floor-room" of a room, read as it is now; a missing room, floor or
// region leaves its part empty.
QString roomCaption(int roomId);
// Opens the room's operation page, rebuilt for the room, under its caption;
// a room that no longer exists opens nothing.
void openRoom(int roomId);
