#pragma once

#include <QtGlobal>

// The kind of a light (the light_type column of tbl_light).
enum LightType : qint32 {
    LightTypeOnOff = 0,
    LightTypeDimmer = 1,
    LightTypeMultiChannel = 2,  // red, green, blue and an optional white channel, one row each
    LightTypeColor = 6,         // hue, saturation and brightness on one device
    LightTypeScene = 7,
    LightTypeTunableWhite = 8,
    // 3 to 5 are lights without device traffic.
};

// One light, passed by value between the page builders, the light tile, the
// colour dialog and the light schedules. Slot 0 is the light's own row; slots
// 1 to 3 are the further channel rows of a multi-channel light. Texts are
// NUL-terminated.
struct LightRecord
{
    qint32 light_id = 0;
    qint32 light_type = 0;
    qint32 us_id = 0;  // scene number of a scene light
    qint32 fade = 0;
    qint32 room_id = 0;
    qint32 rgb[4] = {};
    qint32 lastLevel[4] = {};  // run time only: the levels before the last switch-off
    // Multi-channel: level 0..100 per slot (red, green, blue, white).
    // Colour light: [0] brightness 0..100, [1] hue 0..240, [2] saturation 0..240.
    // Tunable white: [0] brightness 0..100, [1] colour-temperature level 0..100.
    // Others: [0] the level, above 0 on.
    qint32 brightness[4] = {};
    qint32 subnet_id[4] = {};
    qint32 device_id[4] = {};
    qint32 channel[4] = {};
    qint32 original_type[4] = {};
    char version[4][64] = {};
    char icon_name_of_light_on[64] = {};
    char icon_name_of_light_off[64] = {};
    char light_remark[128] = {};
};

// The white channel of a multi-channel light exists only with a full address.
inline bool hasWhiteChannel(const LightRecord &light)
{
    return light.subnet_id[3] > 0 && light.device_id[3] > 0 && light.channel[3] > 0;
}

// A multi-channel light is on when any channel is; any other when slot 0 is.
inline bool isLightOn(const LightRecord &light)
{
    if (light.light_type == LightTypeMultiChannel) {
        for (qint32 level : light.brightness) {
            if (level > 0)
                return true;
        }
        return false;
    }
    return light.brightness[0] > 0;
}

// The one number a light keeps in the brightness column of its row: a colour
// light on one device packs brightness, hue and saturation into bits 16..23,
// 8..15 and 0..7, a tunable white light brightness and colour-temperature level
// into bits 8..15 and 0..7; every other light keeps slot 0 (a multi-channel
// light keeps each slot's level in that slot's own row).
inline qint32 packedBrightness(const LightRecord &light)
{
    switch (light.light_type) {
    case LightTypeColor:
        return ((light.brightness[0] & 0xFF) << 16) | ((light.brightness[1] & 0xFF) << 8)
            | (light.brightness[2] & 0xFF);
    case LightTypeTunableWhite:
        return ((light.brightness[0] & 0xFF) << 8) | (light.brightness[1] & 0xFF);
    default:
        return light.brightness[0];
    }
}

// The stored number of a light's main row back into its slots.
inline void unpackBrightness(LightRecord &light, qint32 stored)
{
    switch (light.light_type) {
    case LightTypeColor:
        light.brightness[0] = (stored >> 16) & 0xFF;
        light.brightness[1] = (stored >> 8) & 0xFF;
        light.brightness[2] = stored & 0xFF;
        break;
    case LightTypeTunableWhite:
        light.brightness[0] = (stored >> 8) & 0xFF;
        light.brightness[1] = stored & 0xFF;
        break;
    default:
        light.brightness[0] = stored;
        break;
    }
}
