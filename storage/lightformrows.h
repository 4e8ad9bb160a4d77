#pragma once

// The rows of tbl_light that the light form reads and writes: a light's main
// row (rgb 0, or 1 for a multi-channel light) and a multi-channel light's
// further channel rows (rgb 2, 3, 4).

#include <QList>
#include <QString>

struct LightFormChannel
{
    int rgb = 0;
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;  // a scene light's area
};

struct LightFormRows
{
    int lightId = 0;
    int roomId = 0;
    int type = 0;  // LightType
    QString remark;
    QString iconOn;
    int usId = 0;  // a scene light's scene
    QList<LightFormChannel> channels;  // main row first, then by rgb
};

// False, with `light` untouched, when the room has no main row of that light.
bool readLightForm(int lightId, int roomId, LightFormRows &light);
// Replaces every row of the light in its room by the given ones, all or
// nothing. A row that keeps its rgb slot, address (and a scene light its
// scene) under the same kind keeps what its device reported: brightness,
// original_type, version; any other row starts from 0 and empty.
bool saveLightForm(const LightFormRows &light);

// The picture of a switched-off light: the on name up to its first "on",
// then "off" ("light_07_on" gives "light_07_off"); a name without "on" is
// its own off name.
QString lightOffIconName(const QString &onName);
