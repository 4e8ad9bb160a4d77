#pragma once

#include <QtGlobal>

// One custom bus command of a mood (a row of tbl_mood_command). Only the low
// byte of each stored number travels, so each is kept as that byte.
struct MoodCommand
{
    qint32 command_id = 0;  // its place in the mood's list
    quint8 subnet_id = 0;
    quint8 device_id = 0;
    quint8 command_type = 0;  // DiyCommandType
    quint8 prm1 = 0;
    quint8 prm2 = 0;
    quint8 prm3 = 0;
    quint8 prm4 = 0;
};
