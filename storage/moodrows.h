#pragma once

// The rows of the mood tables: a room's moods, what a mood's replay sends (its
// light and climate snapshots and custom commands), and the mood form's save.
// Every query names the mood and its room. The readers return false when a
// query failed, which is not the same as a mood without rows.

#include "core/airconditionerrecord.h"
#include "core/lightrecord.h"
#include "core/moodcommand.h"
#include "core/moodrecord.h"

#include <QList>

// The room's moods by mood id; texts too long for a record are cut at a whole character.
QList<MoodRecord> roomMoods(int roomId);
// The mood's row; false when there is none.
bool findMood(int moodId, int roomId, MoodRecord &record);

// The light snapshot, one record per light (main rows, rgb 0 or 1, by light
// id); a multi-channel light takes its channel rows (rgb 2 to 4) into slots 1
// to 3, and packed levels are split into their slots.
bool moodLights(int moodId, int roomId, QList<LightRecord> &lights);
// The climate snapshot of the air conditioners (numbers 0 and 1) or, with
// floorHeating, of the floor heatings (2 and 3), by number. An air conditioner
// driven through universal switches gets 26 for a set temperature outside 17..30.
bool moodClimateDevices(int moodId, int roomId, bool floorHeating, QList<AirConditionerRecord> &records);
// The mood's custom commands by command id, each number cut to its low byte.
bool moodCommands(int moodId, int roomId, QList<MoodCommand> &commands);

// The room of the tbl_security row of that panel's area; 0 when there is none.
int securityAreaRoom(int subnet, int device, int area);

// Whether the room has the climate device of that number (0, 1 air
// conditioners, 2, 3 floor heatings). A failing query reads as none.
bool roomHasClimateDevice(int roomId, int number);
// Whether the room has any row of tbl_light.
bool roomHasLightRows(int roomId);

// What the mood form saves: the mood's row (mood and room ids, name, picture
// and the device flags, which also say which of the room's devices to
// snapshot in their current state) and the custom commands in list order.
struct MoodSave
{
    MoodRecord record;
    bool exists = false;  // update the row, else insert it
    QList<MoodCommand> commands;
};
// Writes the mood's row (curtain and audio 0, diy_bool 1 when there are
// commands), replaces its snapshot rows by the room's current device rows and
// its command rows by the list, all or nothing: on any failure every change
// is undone and false returned.
bool saveMood(const MoodSave &save);

// The custom commands stored for a mood that has no tbl_mood row (never
// saved) go; a saved mood keeps them.
bool deleteUnsavedMoodCommands(int moodId, int roomId);
