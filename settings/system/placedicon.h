#pragma once

#include <QtGlobal>

// One device's icon in an icon placement editor. x and y are the top left of
// its 80 by 80 square in the editor's own pixels, as the position tables and
// the 3D views keep them. Texts are NUL-terminated UTF-8, cut at a whole
// character (core/fixedtext.h).
struct PlacedIcon
{
    bool selected = false;  // while it is dragged
    qint32 deviceKey = 0;   // light_id, air_conditioner_no or sensor_id
    qint32 roomId = 0;
    qint32 x = 0;
    qint32 y = 0;
    char iconName[64] = {};  // lights and security sensors only
    char name[128] = {};
};
