/*
 * Builds and reads long bus frames and makes the security log content they carry. The entry
 * functions share one helper that gives every entry the same 16-byte shape; fakeSecurityLogBody()
 * joins entries behind a page header, and the result can serve as the body for
 * makeFakeLongPacket(). Parsing reverses the framing and rejects a frame before copying any field
 * from it.
 */
#include "tests/support/fakelongpacket.h"

#include "core/busframe.h"
#include "core/crc16.h"

#include <algorithm>
#include <cstring>

namespace {

void appendU32(QByteArray &bytes, quint32 value)
{
    bytes += char(value >> 24);
    bytes += char(value >> 16);
    bytes += char(value >> 8);
    bytes += char(value);
}

QByteArray entry(quint8 first, const QByteArray &middle, quint32 time)
{
    QByteArray bytes(1, char(first));
    bytes += middle.left(11);
    // One byte, 11 middle bytes and 4 time bytes make 16. A short middle is zero-filled and a long
    // one cut, so the time stays at bytes 12 to 15.
    bytes += QByteArray(11 - std::min(11, int(middle.size())), '\0');
    appendU32(bytes, time);
    return bytes;
}

} // namespace

QByteArray makeFakeLongPacket(const quint8 senderIp[4], quint8 sourceSubnet, quint8 sourceDevice,
                              quint16 sourceType, quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                              const QByteArray &body)
{
    QByteArray frame(reinterpret_cast<const char *>(senderIp), 4);
    frame += "ZIDUVIRADU";
    frame += "\xBB\xBB";
    // The 10 counts the length field itself and the addresses, type and opcode; the 2 is the CRC.
    // A 3-byte body gives 15 and a frame of 31 bytes.
    const int length = 10 + body.size() + 2;
    frame += char(length >> 8);
    frame += char(length & 0xFF);
    frame += char(sourceSubnet);
    frame += char(sourceDevice);
    frame += char(sourceType >> 8);
    frame += char(sourceType & 0xFF);
    frame += char(opcode >> 8);
    frame += char(opcode & 0xFF);
    frame += char(targetSubnet);
    frame += char(targetDevice);
    frame += body;
    // Makes room for the CRC, which is written in place behind the length - 2 bytes it covers.
    frame += QByteArray(2, '\0');
    crc16Append(reinterpret_cast<quint8 *>(frame.data()) + 16, quint16(length - 2));
    return frame;
}

std::optional<FakeBusPacket> parseFakeLongPacket(const QByteArray &frame)
{
    const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
    // 28 is the 16 bytes before the length field plus the smallest length, 12; it also keeps the
    // fixed offsets read below inside the frame.
    if (frame.size() < 28 || data[14] != 0xBB || data[15] != 0xBB)
        return std::nullopt;
    const int length = BusFrame::readU16(data + 16);
    // The length must fit the received bytes before the CRC is computed over them.
    if (length < 12 || 16 + length > frame.size() || !crc16Check(data + 16, quint16(length - 2)))
        return std::nullopt;
    FakeBusPacket packet;
    std::memcpy(packet.senderIp, data, 4);
    packet.sourceSubnet = data[18];
    packet.sourceDevice = data[19];
    packet.sourceType = BusFrame::readU16(data + 20);
    packet.opcode = BusFrame::readU16(data + 22);
    packet.targetSubnet = data[24];
    packet.targetDevice = data[25];
    packet.content = frame.mid(26, length - 12);
    // Bytes after the stated length are tolerated and left out of the kept frame.
    packet.frame = frame.left(16 + length);
    packet.isLong = true;
    return packet;
}

QByteArray fakeSecurityLogBody(int page, int pageCount, const QList<QByteArray> &entries)
{
    // Page 1 of 3 starts 0, 0, 0, 1, 0, 3, 0, 0, followed directly by the entries.
    QByteArray body(2, '\0');
    body += char(page >> 8);
    body += char(page & 0xFF);
    body += char(pageCount >> 8);
    body += char(pageCount & 0xFF);
    body += QByteArray(2, '\0');
    for (const QByteArray &e : entries)
        body += e;
    return body;
}

QByteArray fakeZoneEntry(int status, const QByteArray &name, quint32 time)
{
    // The zero fills entry byte 1, so the name starts at byte 2.
    QByteArray middle(1, '\0');
    middle += name.left(10);
    middle += QByteArray(10 - std::min(10, int(name.size())), '\0');
    // Status 3 gives 0x13; the mask keeps a larger status from changing the kind.
    return entry(quint8(0x10 | (status & 0x0F)), middle, time);
}

QByteArray fakeModeEntry(int subnet, int device, int mode, quint32 time)
{
    QByteArray middle;
    middle += char(subnet);
    middle += char(device);
    middle += char(mode);
    return entry(0x20, middle, time);
}

QByteArray fakeOtherEntry(int kind, quint32 time)
{
    // Kind 3 gives 0x30. Kinds 1 and 2 would produce the zone and mode values.
    return entry(quint8(kind << 4), QByteArray(), time);
}
