#pragma once

// Command senders for lights, scenes, light schedules and output channels.
// Each sends one packet to subnet/device and returns at once; the reply (the
// opcode + 1) arrives by dataIsComming. The decoders below read the replies
// that tell a device's state: each takes one packet and gives the state only
// when the packet is that reply in its own form (the caller checks the source).

#include <QByteArray>
#include <QtGlobal>

#include <optional>

struct BusReply;

void readDeviceVersion(int subnet, int device);
void readChannelStatus(int subnet, int device, int channel);
void setChannelLevel(int subnet, int device, int channel, int level);
void readColorLight(int subnet, int device, int channel);
void setColorLight(int subnet, int device, int channel, int level1, int level2, int level3);
void callScene(int subnet, int device, int area, int scene);
// Steps a scene light up (up non-zero) or down.
void stepSceneLight(int subnet, int device, int channel, int up);
void readLightSchedule(int subnet, int device, int page);
// content: 0x23, 0x00, 0x01, 0x01, channel - 1, schedule number, the entry's fields.
void writeLightSchedule(int subnet, int device, const quint8 *content, int n);

// The model and firmware of a device (reply to readDeviceVersion): its type
// code is the packet's source type, its firmware the printable start of the
// content.
struct DeviceVersion
{
    quint16 type = 0;
    QByteArray text;
};
std::optional<DeviceVersion> decodeVersionReply(const BusReply &reply);

// One channel's level, acknowledged by setChannelLevel's reply (channel,
// success mark, level).
struct LightLevelState
{
    int channel = 0;
    int level = 0;
};
std::optional<LightLevelState> decodeLevelReply(const BusReply &reply);

// The level of `channel` in readChannelStatus's reply (the channel count, then
// one level per channel); none when the reply counts fewer channels.
std::optional<int> decodeChannelStatusReply(const BusReply &reply, int channel);

// The three levels of a colour light on one device, from the reply of
// readColorLight or setColorLight (success mark, channel, three bytes not
// read, levels 1 to 3).
struct ColorLightState
{
    int channel = 0;
    int levels[3] = {};
};
std::optional<ColorLightState> decodeColorLightReply(const BusReply &reply);

// The area and scene of callScene's reply.
struct SceneState
{
    int area = 0;
    int scene = 0;
};
std::optional<SceneState> decodeSceneReply(const BusReply &reply);
