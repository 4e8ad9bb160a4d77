#pragma once

#include <QtGlobal>

// One mood of a room (a row of tbl_mood), passed by value to its tile. A flag
// counts as set when it is above 0. Texts are NUL-terminated UTF-8.
struct MoodRecord
{
    qint32 mood_id = 0;
    qint32 light_bool = 0;  // send the light snapshot
    qint32 ac1_bool = 0;    // air conditioner 0 was ticked (either AC flag sends every AC row)
    qint32 ac2_bool = 0;    // air conditioner 1
    qint32 floor_heat1_bool = 0;  // floor heating 2 (either flag sends every floor-heating row)
    qint32 floor_heat2_bool = 0;  // floor heating 3
    qint32 curtain_bool = 0;  // always 0
    qint32 audio_bool = 0;    // always 0
    qint32 diy_bool = 0;      // the mood has custom bus commands
    qint32 room_id = 0;
    char mood_name[128] = {};
    // A built-in picture "moods_1" .. "moods_23", or "photo_Mood_<mood_id>", a
    // PNG file in the project folder.
    char mood_icon_name[128] = {};
};
