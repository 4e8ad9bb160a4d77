/*
 * Asks a weather station for its readings or its wind unit and decodes the answers. Both senders
 * build a short content and leave the route to sendWeatherQuery: straight onto the bus, or through
 * the cloud server for type 1. The decoders compare the opcode and the leading bytes before they
 * take a value, and readRelayReply unwraps the cloud server's frame.
 */
#include "core/weathercommands.h"

#include "core/broadcastsocket.h"
#include "core/buscommand.h"
#include "core/busframe.h"
#include "core/busreply.h"
#include "core/opcodes.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

constexpr quint16 kWeatherQuery = Opcode::WeatherQuery;

QByteArray text(const char (&field)[128])
{
    // The length is capped at the field's 128 bytes, so a text that fills it without a terminator
    // is not read past its end.
    return QByteArray(field, int(qstrnlen(field, sizeof field)));
}

void sendWeatherQuery(const WeatherRecord &record, const quint8 *content, int n)
{
    if (record.type != 1) {
        sendBusCommand(record.subnet_id, record.device_id, kWeatherQuery, content, n);
        return;
    }
    g_broadcastSocket.sendRelayedCommand(QString::fromUtf8(text(record.server_ip)), text(record.password),
                                         text(record.ip_port_mac), quint8(11 + n), kWeatherQuery,
                                         quint8(record.server_subnet_id), quint8(record.server_device_id),
                                         content, n);
}

} // namespace

void readWeatherData(const WeatherRecord &record)
{
    const quint8 content[] = {0x04, 0x00};
    sendWeatherQuery(record, content, sizeof content);
}

void readWeatherWindUnit(const WeatherRecord &record)
{
    const quint8 content[] = {0x10};
    sendWeatherQuery(record, content, sizeof content);
}

namespace {

constexpr quint8 kUnitQuery = 0x10;
constexpr quint8 kDataQuery = 0x04;
constexpr quint8 kSuccess = 0xF8;
constexpr int kRelayResultAt = 15;
constexpr int kRelayPacketAt = 16;
constexpr int kRelayReplyMinimum = 19;

// Content bytes k..k+3 as the big-endian bit pattern of a single-precision float.
float floatAt(const BusReply &reply, int k)
{
    const quint32 bits = (quint32(reply.contentByte(k)) << 24) | (quint32(reply.contentByte(k + 1)) << 16)
        | (quint32(reply.contentByte(k + 2)) << 8) | quint32(reply.contentByte(k + 3));
    float value = 0;
    // Copying the bits keeps the pattern as it is, where a cast would convert the number:
    // 0x41A40000 becomes 20.5.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

std::optional<int> decodeWeatherUnitReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::WeatherQueryReply || reply.contentByte(0) != kUnitQuery
        || reply.contentByte(1) != kSuccess)
        return std::nullopt;
    return reply.contentByte(2);
}

std::optional<WeatherReadings> decodeWeatherDataReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::WeatherQueryReply || reply.contentByte(0) != kDataQuery
        || reply.contentByte(1) != 0x00 || reply.contentByte(2) != kSuccess)
        return std::nullopt;
    WeatherReadings readings;
    readings.windBits = reply.contentByte(3);
    readings.temperature = floatAt(reply, 4);
    readings.humidity = reply.contentByte(8);
    readings.windSpeed = floatAt(reply, 9);
    // High byte first: 0x01, 0x2C reads as 300.
    readings.rainLevel = (reply.contentByte(17) << 8) | reply.contentByte(18);
    readings.uvIndex = reply.contentByte(23);
    return readings;
}

std::optional<RelayReply> readRelayReply(const quint8 *frame, qint64 length)
{
    // Null and length are tested first, because the later tests read the frame's bytes.
    if (!frame || length < kRelayReplyMinimum || !isCloudFrame(frame, length)
        || BusFrame::readU16(frame + 4) != BusFrame::kRelayReplyCommand)
        return std::nullopt;
    RelayReply reply;
    reply.result = frame[kRelayResultAt];
    // Nothing is copied: the frame must outlive the reply.
    reply.packet = frame + kRelayPacketAt;
    // Takes off the 16 bytes before the packet and the two CRC bytes after it; the shortest frame,
    // 19 bytes, leaves 1.
    reply.packetSize = length - kRelayPacketAt - 2;
    return reply;
}
