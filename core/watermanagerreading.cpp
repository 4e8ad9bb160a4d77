/*
 * Turns one device reply into a value for one channel, or into nothing when the opcode, a leading
 * byte or the channel does not match. The tank and temperature decoders read a single byte. The
 * history decoder maps the status first and hands the entries to decodeWaterHistory only when that
 * status lets them count.
 */
#include "core/watermanagerreading.h"

#include "core/busreply.h"
#include "core/opcodes.h"

namespace {

constexpr quint8 kWaterHistoryQuery = 0x60;

WaterMeterStatus waterMeterStatusOf(int byte)
{
    switch (byte) {
    case 0xF8:
        return WaterMeterStatus::Success;
    case 0xF6:
    case 0xF7:
        return WaterMeterStatus::Offline;
    case 0xF4:
        return WaterMeterStatus::TimeError;
    default:
        return WaterMeterStatus::NotConfigured;
    }
}

} // namespace

std::optional<int> decodeWaterTankReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::AnalogInputReply || channel > reply.contentByte(0))
        return std::nullopt;
    // Byte 0 holds the count, so channel n sits at content byte n.
    return reply.contentByte(channel);
}

std::optional<int> decodeWaterTemperatureReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::TemperatureSensorReply || reply.contentByte(0) != 0
        || channel > reply.contentLength - 1)
        return std::nullopt;
    // The cast restores the sign: byte 0xFB gives -5, not 251.
    return int(qint8(reply.contentByte(channel)));
}

std::optional<WaterHistory> decodeWaterHistoryReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::SettingsReply || reply.contentByte(0) != kWaterHistoryQuery
        || reply.contentByte(1) != channel)
        return std::nullopt;
    WaterHistory history;
    history.status = waterMeterStatusOf(reply.contentByte(2));
    if (history.status == WaterMeterStatus::Success || history.status == WaterMeterStatus::Offline)
        decodeWaterHistory(reply, history.current, history.currentValid, history.stored);
    return history;
}
