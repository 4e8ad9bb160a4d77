#pragma once

#include <QtGlobal>

// A room's security module: one area of a security panel, from the room's
// tbl_security row. All zero for a room that has sensors but no row; such a
// module never talks to the bus.
struct SecurityRecord
{
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    qint32 area_no = 0;  // first content byte of every security packet
    qint32 room_id = 0;
};

// The modes of an area as the panel and the tiles number them.
enum SecurityMode : qint32 {
    SecurityModeSilentPanic = 0,
    SecurityModeVacation = 1,
    SecurityModeAway = 2,
    SecurityModeNight = 3,
    SecurityModePanic = 4,
    SecurityModeDisarm = 6,
};
