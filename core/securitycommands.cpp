/*
 * Sends queries and orders to security modules, sensors, pumps and meters, and decodes the
 * security and sensor answers. The senders return nothing and remember no pending request; instead
 * a decoder is told what was asked and gives nothing for a packet that does not fit. The security
 * decoders compare the sender's address themselves, while decodeSensorValue looks only at opcode
 * and content, so matching the device is left to its caller. Log pages use long packets and go out
 * through sendRaw rather than sendBusCommand.
 */
#include "core/securitycommands.h"

#include "core/broadcastsocket.h"
#include "core/buscommand.h"
#include "core/busreply.h"
#include "core/opcodes.h"
#include "core/busframe.h"
#include "core/climatecommands.h"
#include "core/globals.h"
#include "core/lightcommands.h"
#include "core/securitylogentry.h"

void readSecurityMode(int subnet, int device, int area)
{
    sendBusCommand(subnet, device, Opcode::ReadSecurityMode, {area});
}

void setSecurityMode(int subnet, int device, int area, int mode)
{
    // Modes 0 and 4 travel under the panic opcode, the others under the arm opcode. Their
    // acknowledgements differ accordingly: decodeSecurityModeReply reports Panic for the first two
    // and Set for the rest.
    if (mode == 0)
        sendBusCommand(subnet, device, Opcode::SetSecurityPanic, {area, 0, 0x20, 0});
    else if (mode == 4)
        sendBusCommand(subnet, device, Opcode::SetSecurityPanic, {area, 4, 0, 0});
    else
        sendBusCommand(subnet, device, Opcode::ArmSecurity, {area, mode, 0, 0});
}

void readSensorStatus(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadSensorStatus, {});
}

void requestSecurityLogs(int subnet, int device, int page, int count)
{
    quint8 frame[BusFrame::kLongRequestSize];
    // Page and count are cut to 16 bits. The decoder compares the page with a 16-bit field, so a
    // page above 65535 would not match its answer.
    buildLongBusPacket(frame, g_broadcastSocket.sendBuffer(), quint8(g_subId.toInt()), quint8(g_devId.toInt()),
                       quint8(subnet), quint8(device), quint16(page), quint16(count));
    g_broadcastSocket.sendRaw(frame, sizeof frame);
}

void readAnalogInput(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAnalogInput, {});
}

void readVoqAnalogInput(int subnet, int device)
{
    readAnalogInput(subnet, device);
}

void readVoqTemperature(int subnet, int device)
{
    readTemperatureSensor(subnet, device);
}

void readVoqDryContact(int subnet, int device)
{
    readSensorStatus(subnet, device);
}

void readVoqRelayStatus(int subnet, int device)
{
    // The request has no content and so names no channel.
    sendBusCommand(subnet, device, Opcode::ReadChannelStatus, {});
}

void readHealthSensor(int subnet, int device)
{
    // SettingsQuery is shared by several kinds of settings; the first content byte, 0x14 here and
    // 0x60 for the tank level, tells them apart.
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x14, 0x00});
}

void readWaterTemperature(int subnet, int device)
{
    readTemperatureSensor(subnet, device);
}

void readWaterTankLevel(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x60, channel});
}

void readWaterPumpStatus(int subnet, int device, int channel)
{
    readChannelStatus(subnet, device, channel);
}

void setWaterPump(int subnet, int device, int channel, int level)
{
    setChannelLevel(subnet, device, channel, level);
}

void readMeterReading(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadMeterReading, {});
}

std::optional<SecurityModeAnswer> decodeSecurityModeReply(const BusReply &reply, int subnet, int device, int area)
{
    // Both the area and the mode byte must be present before either is used. An answer for another
    // area of the same module is ignored.
    if (!reply.isFrom(subnet, device) || reply.contentLength < 2 || reply.contentByte(0) != quint8(area))
        return std::nullopt;
    SecurityModeAnswer answer;
    switch (reply.opcode) {
    case Opcode::SecurityModeReply:
        answer.kind = SecurityModeAnswer::Read;
        break;
    case Opcode::ArmSecurityReply:
        answer.kind = SecurityModeAnswer::Set;
        break;
    case Opcode::SetSecurityPanicReply:
        answer.kind = SecurityModeAnswer::Panic;
        break;
    default:
        return std::nullopt;
    }
    answer.mode = reply.contentByte(1);
    return answer;
}

bool sensorTypeAnswers(int sensorType)
{
    // These are the types decodeSensorValue has a branch for; a new type has to be added in both
    // places.
    return sensorType >= 1 && sensorType <= 3;
}

namespace {

// Content byte k when the reply holds it.
std::optional<int> contentAt(const BusReply &reply, int k)
{
    // Nothing is returned instead of 0, because 0 is a valid sensor value.
    if (k < 0 || k >= reply.contentLength)
        return std::nullopt;
    return reply.contentByte(k);
}

} // namespace

std::optional<int> decodeSensorValue(const BusReply &reply, int sensorType, int channel)
{
    if (sensorType == 1 || sensorType == 2) {
        if (reply.opcode == Opcode::SensorStatusReply) {
            if (reply.contentLength < 2 || reply.contentByte(0) != 0xF8)
                return std::nullopt;
            const int count = reply.contentByte(1);
            if (channel > count)
                return std::nullopt;
            // Channels count from 1. Behind the mark and the count, one run of count bytes is
            // skipped and the value taken from the next: with 4 channels, channel 2 is content
            // byte 1 + 4 + 2 = 7.
            return contentAt(reply, 1 + count + channel);
        }
        if (reply.opcode == Opcode::SensorChannelStatus) {
            if (reply.contentLength < 1)
                return std::nullopt;
            const int count = reply.contentByte(0);
            if (channel > count)
                return std::nullopt;
            // The same layout without the leading mark, so each index is one lower: channel 2 of 4
            // is content byte 6.
            return contentAt(reply, count + channel);
        }
        return std::nullopt;
    }
    if (sensorType == 3 && reply.opcode == Opcode::ZigbeeSensorStatus) {
        // The pair count is content byte 2 and the pairs follow from byte 3, so the second pair
        // has its channel in byte 5 and its value in byte 6.
        const int pairs = reply.contentLength >= 3 ? reply.contentByte(2) : 0;
        for (int k = 0; k < pairs; ++k) {
            const std::optional<int> pairChannel = contentAt(reply, 3 + 2 * k);
            const std::optional<int> value = contentAt(reply, 4 + 2 * k);
            // A pair cut off by the end of the content ends the search, whatever count was
            // announced.
            if (!pairChannel || !value)
                return std::nullopt;
            if (*pairChannel == channel)
                return value;
        }
    }
    return std::nullopt;
}

int sensorStateOf(int sensorType, int value, int condition)
{
    // The condition plays no part for type 3; only the value decides.
    if (sensorType == 3)
        return value == 0 ? 1 : 2;
    // Both are compared as zero or nonzero, not as numbers: value 5 with condition 1 gives 1,
    // value 0 with condition 1 gives 2.
    return (value != 0) == (condition != 0) ? 1 : 2;
}

std::optional<SecurityLogPage> decodeSecurityLogReply(const quint8 *buffer, qint64 length, int subnet, int device,
                                                      int ownSubnet, int ownDevice, int page)
{
    // Checks the length field against the bytes received, so nothing below
    // reads past them.
    if (!BroadcastSocket::isLongPacketValid(buffer, length))
        return std::nullopt;
    using BusFrame::readU16;
    if (readU16(buffer + 22) != Opcode::SecurityLogReply || buffer[18] != quint8(subnet)
        || buffer[19] != quint8(device) || buffer[24] != quint8(ownSubnet) || buffer[25] != quint8(ownDevice)
        || readU16(buffer + 28) != page)
        return std::nullopt;
    SecurityLogPage result;
    result.pageCount = readU16(buffer + 30);
    const int lengthField = readU16(buffer + 16);
    if (lengthField <= 20)
        return result;
    // Set from the length field alone, so a page can be marked not empty and still return no
    // records.
    result.empty = false;
    const int entries = (lengthField - 20) / SecurityLogEntry::kSize;
    for (int k = 0; k < entries; ++k) {
        const SecurityLogEntry entry = SecurityLogEntry::read(buffer + 34 + k * SecurityLogEntry::kSize);
        // An unknown kind ends the page, while a known entry that yields no record is merely
        // skipped and reading goes on.
        if (!entry.isKnownKind())
            break;
        if (const std::optional<SecurityLogRecord> record = entry.toRecord())
            result.records << *record;
    }
    return result;
}
