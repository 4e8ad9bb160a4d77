/*
 * Checks, measures and builds the bus frames, and turns address, id and password text into the
 * bytes they carry. The checks test size, then marker, then length, then CRC, so that each read is
 * covered by the step before it. For a byte stream busStreamFrameSize gives only the extent, from
 * the length field and not the CRC, so its result does not vouch for the frame. The builders zero
 * the buffer, fill in the fields and put the CRC on last.
 */
#include "core/busframe.h"

#include "core/crc16.h"

#include <cstring>

const char BusFrame::kProtocolTag[10] = {'Z', 'I', 'D', 'U', 'V', 'I', 'R', 'A', 'D', 'U'};

bool isBusPacket(const quint8 *buffer, qint64 length)
{
    if (!buffer || length <= 26)
        return false;
    if (buffer[14] != 0xAA || buffer[15] != 0xAA)
        return false;
    // The length byte counts from itself through the CRC. With the value 11 the frame is 16 + 11 =
    // 27 bytes and the CRC covers the 9 bytes from 16 to 24; the head before them is not covered.
    const int lengthByte = buffer[16];
    if (lengthByte < 2 || BusFrame::kHeadSize + lengthByte > length)
        return false;
    return crc16Check(buffer + BusFrame::kHeadSize, quint16(lengthByte - 2));
}

bool isBusPacketFor(const quint8 *buffer, qint64 length, quint8 subnet, quint8 device)
{
    if (!isBusPacket(buffer, length))
        return false;
    // Both bytes lie in the buffer because isBusPacket refuses 26 bytes or fewer, even where a
    // small length byte ends the frame before them.
    return (buffer[23] == subnet && buffer[24] == device) || (buffer[23] == 255 && buffer[24] == 255);
}

bool isLongBusPacket(const quint8 *buffer, qint64 length)
{
    if (!buffer || length <= BusFrame::kLongRequestSize)
        return false;
    if (buffer[14] != 0xBB || buffer[15] != 0xBB)
        return false;
    const int lengthField = BusFrame::readU16(buffer + 16);
    if (lengthField < 2 || BusFrame::kHeadSize + lengthField > length)
        return false;
    return crc16Check(buffer + BusFrame::kHeadSize, quint16(lengthField - 2));
}

bool isCloudFrame(const quint8 *buffer, qint64 length)
{
    // The upper bound keeps length - 2 within the 16-bit count passed to the CRC check. The
    // frame's own length field at byte 2 is not compared with length here.
    if (!buffer || length <= 8 || length - 2 > 0xFFFF)
        return false;
    if (buffer[0] != 0xCC || buffer[1] != 0xCC)
        return false;
    return crc16Check(buffer, quint16(length - 2));
}

qint64 busStreamFrameSize(const quint8 *data, qint64 available)
{
    if (available <= 0)
        return 0;
    // The protocol tag makes a bus head whatever the bytes before it: a sender
    // 204.204.x.y begins with CC CC too. Until the tag is in, or has failed,
    // the kind of frame is not known.
    const size_t tagBytes = size_t(qBound<qint64>(0, available - 4, sizeof BusFrame::kProtocolTag));
    // With 4 bytes or fewer there is no tag byte to compare, and the branch returns 0 for want of
    // a full head. With 6 bytes two tag bytes are compared, so a mismatch shows before the head is
    // complete.
    if (tagBytes == 0 || std::memcmp(data + 4, BusFrame::kProtocolTag, tagBytes) == 0) {
        if (available < BusFrame::kHeadSize)
            return 0;
        // Stays -1 when neither marker follows the tag, so the check below refuses the frame.
        qint64 extent = -1;
        if (data[14] == 0xAA && data[15] == 0xAA) {
            if (available < BusFrame::kHeadSize + 1)
                return 0;
            extent = data[16];
        } else if (data[14] == 0xBB && data[15] == 0xBB) {
            if (available < BusFrame::kHeadSize + 2)
                return 0;
            extent = BusFrame::readU16(data + 16);
        }
        if (extent < 2 || BusFrame::kHeadSize + extent > BusFrame::kBufferSize)
            return -1;
        return BusFrame::kHeadSize + extent;
    }
    // The tag failed within the bytes there, so at least five are.
    if (data[0] == 0xCC && data[1] == 0xCC) {
        // This length field counts the whole frame, CC CC included, where the bus formats count
        // from byte 16.
        const qint64 total = BusFrame::readU16(data + 2);
        return (total <= 8 || total > BusFrame::kBufferSize) ? -1 : total;
    }
    return -1;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One "%d" of scanf: optional white space and sign, then digits.
bool scanDecimal(const QByteArray &text, int &pos, qint64 &value)
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const int start = pos;
    qint64 magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Stops the number growing once it reaches 2^40, so that a long run of digits cannot
        // overflow, while the loop still steps over the rest of them.
        if (magnitude < (qint64(1) << 40))
            magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    value = negative ? -magnitude : magnitude;
    return pos > start;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void dottedQuadBytes(const QString &text, quint8 out[4])
{
    std::memset(out, 0, 4);
    const QByteArray bytes = text.toLatin1();
    int pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= bytes.size() || bytes[pos] != '.')
                return;
            ++pos;
        }
        qint64 value = 0;
        if (!scanDecimal(bytes, pos, value))
            return;
        // 300 becomes 44 and -1 becomes 255.
        out[i] = quint8(value & 0xFF);
    }
}

void gatewayIdBytes(const QByteArray &text, quint8 out[8])
{
    std::memset(out, 0, 8);
    int pos = 0;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '-')
                return;
            ++pos;
        }
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        int value = 0;
        int digits = 0;
        // A group of 123 gives 0x12 and leaves the 3, which is no dash, so the remaining bytes
        // stay 0.
        while (digits < 2 && pos < text.size() && hexDigit(text[pos]) >= 0) {
            value = value * 16 + hexDigit(text[pos]);
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return;
        out[i] = quint8(value);
    }
}

void passwordBytes(const QByteArray &password, quint8 out[4])
{
    std::memset(out, 0, 4);
    for (int i = 0; i < 4 && i < password.size() && password[i] != '\0'; ++i)
        out[i] = quint8(password[i]);
}

void buildLongBusPacket(quint8 out[35], const quint8 *head, quint8 sourceSubnet, quint8 sourceDevice,
                        quint8 targetSubnet, quint8 targetDevice, quint16 first, quint16 second)
{
    std::memset(out, 0, BusFrame::kLongRequestSize);
    std::memcpy(out, head, 14);
    out[14] = 0xBB;
    out[15] = 0xBB;
    // 35 - 16 = 19: the field counts its own two bytes and the CRC.
    BusFrame::writeU16(out + 16, BusFrame::kLongRequestSize - BusFrame::kHeadSize);
    out[18] = sourceSubnet;
    out[19] = sourceDevice;
    BusFrame::writeU16(out + 20, BusFrame::kLongDeviceType);
    BusFrame::writeU16(out + 22, Opcode::SecurityLogRequest);
    out[24] = targetSubnet;
    out[25] = targetDevice;
    out[26] = 0x04;
    out[27] = 0x01;
    BusFrame::writeU16(out + 28, first);
    BusFrame::writeU16(out + 30, second);
    out[32] = 0xFF;
    crc16Append(out + BusFrame::kHeadSize, BusFrame::kLongRequestSize - BusFrame::kHeadSize - 2);
}

int buildCloudRelayFrame(quint8 *frame, int frameCapacity, const quint8 *packet, qint64 packetSize,
                         const QByteArray &password, const QByteArray &gatewayId)
{
    const qint64 total = BusFrame::kRelayHeadSize + packetSize + 2;
    if (packetSize < 0 || total > frameCapacity)
        return 0;
    std::memset(frame, 0, size_t(total));
    frame[0] = 0xCC;
    frame[1] = 0xCC;
    BusFrame::writeU16(frame + 2, quint16(total));
    BusFrame::writeU16(frame + 4, BusFrame::kRelayCommand);
    passwordBytes(password, frame + 7);
    gatewayIdBytes(gatewayId, frame + 11);
    std::memcpy(frame + BusFrame::kRelayHeadSize, packet, size_t(packetSize));
    // Must run last, since the CRC covers everything from byte 0, the inner packet with its own
    // CRC included. A 27-byte packet gives 19 + 27 + 2 = 48 bytes, 46 of them covered.
    crc16Append(frame, quint16(total - 2));
    return int(total);
}
