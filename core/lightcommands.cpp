/*
 * Builds the packets for lights, scenes and schedules and picks the state out of the replies. The
 * senders lay their arguments out in content order without checking ranges; the decoders test the
 * opcode, and where the reply has one the success mark, before reading bytes by position. Nothing
 * is remembered between a request and its reply, so matching the two is left to the caller.
 */
#include "core/lightcommands.h"

#include "core/buscommand.h"
#include "core/busreply.h"
#include "core/opcodes.h"

namespace {

// Its position differs by reply: byte 1 after the channel in the level reply, byte 0 in the colour
// light replies.
constexpr quint8 kSuccess = 0xF8;
// The widest version field of the records holds 127 characters.
constexpr int kVersionChars = 127;

} // namespace

void readDeviceVersion(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadDeviceVersion, {});
}

void readChannelStatus(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::ReadChannelStatus, {channel});
}

void setChannelLevel(int subnet, int device, int channel, int level)
{
    sendBusCommand(subnet, device, Opcode::SetChannelLevel, {channel, level, 0, 0});
}

void readColorLight(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::ReadColorLight, {channel});
}

void setColorLight(int subnet, int device, int channel, int level1, int level2, int level3)
{
    // A zero byte stands between level2 and level3, so level3 is content byte 4, whereas the
    // replies carry the three levels side by side.
    sendBusCommand(subnet, device, Opcode::SetColorLight, {channel, level1, level2, 0, level3});
}

void callScene(int subnet, int device, int area, int scene)
{
    sendBusCommand(subnet, device, Opcode::CallScene, {area, scene});
}

void stepSceneLight(int subnet, int device, int channel, int up)
{
    // Any non-zero up counts as up; the two codes differ only in bit 7.
    sendBusCommand(subnet, device, Opcode::StepSceneLight, {channel, up != 0 ? 0x87 : 0x07});
}

void readLightSchedule(int subnet, int device, int page)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x22, 0xFF, page});
}

void writeLightSchedule(int subnet, int device, const quint8 *content, int n)
{
    // Shares its opcode with readLightSchedule, so the first content byte alone tells a write from
    // a read.
    sendBusCommand(subnet, device, Opcode::SettingsQuery, content, n);
}

std::optional<DeviceVersion> decodeVersionReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::DeviceVersionReply)
        return std::nullopt;
    return DeviceVersion{reply.sourceType, reply.deviceText(kVersionChars)};
}

std::optional<LightLevelState> decodeLevelReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::ChannelLevelReply || reply.contentByte(1) != kSuccess)
        return std::nullopt;
    return LightLevelState{reply.contentByte(0), reply.contentByte(2)};
}

std::optional<int> decodeChannelStatusReply(const BusReply &reply, int channel)
{
    // Byte 0 is the channel count, so channels start at 1 and channel n is byte n. With a count of
    // 4, channel 4 reads byte 4 and channel 5 gives nothing.
    if (reply.opcode != Opcode::ChannelStatusReply || channel > reply.contentByte(0))
        return std::nullopt;
    return reply.contentByte(channel);
}

std::optional<ColorLightState> decodeColorLightReply(const BusReply &reply)
{
    // Both replies have the same layout, so one decoder serves a read and a set alike.
    if ((reply.opcode != Opcode::SetColorLightReply && reply.opcode != Opcode::ReadColorLightReply)
        || reply.contentByte(0) != kSuccess)
        return std::nullopt;
    ColorLightState state;
    state.channel = reply.contentByte(1);
    // Levels 1 to 3 are content bytes 5, 6 and 7.
    for (int i = 0; i < 3; ++i)
        state.levels[i] = reply.contentByte(5 + i);
    return state;
}

std::optional<SceneState> decodeSceneReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::SceneReply)
        return std::nullopt;
    return SceneState{reply.contentByte(0), reply.contentByte(1)};
}
