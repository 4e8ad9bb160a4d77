#pragma once

// Removes a room with everything that lives in it: devices, 3D-view data,
// moods, received messages and pictures, then its floor and region when no
// other room uses them, and tells the message views to drop the room's
// messages. All rows go in one transaction: when a step fails nothing is
// removed, no picture is deleted, nothing is announced and the result is false.
bool deleteRoom(int roomId);
