/*
 * Reads and builds the short bus packets and the cloud frames, and answers requests from a table
 * of handlers by opcode. The parser and the packet builder share one layout: 16 bytes of head,
 * then a length byte from which the rest is measured. A device records each request before it
 * looks for a handler, so tests can also check requests that got no answer.
 */
#include "tests/support/fakebusdevice.h"

#include "core/busframe.h"
#include "core/crc16.h"

#include <cstring>

std::optional<FakeBusPacket> parseFakeBusPacket(const QByteArray &frame)
{
    const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
    // The size test has to come first, since the marker bytes are read straight from the buffer.
    if (frame.size() < BusFrame::kPacketOverhead || data[14] != 0xAA || data[15] != 0xAA)
        return std::nullopt;
    const int lengthByte = data[16];
    // The length byte counts itself, source, type, opcode, target and the two CRC bytes, which
    // makes 11 without content. With three content bytes it is 14, and the frame needs at least 16
    // + 14 = 30 bytes.
    if (lengthByte < 11 || 16 + lengthByte > frame.size() || !crc16Check(data + 16, quint16(lengthByte - 2)))
        return std::nullopt;
    FakeBusPacket packet;
    std::memcpy(packet.senderIp, data, 4);
    packet.sourceSubnet = data[17];
    packet.sourceDevice = data[18];
    packet.sourceType = BusFrame::readU16(data + 19);
    packet.opcode = BusFrame::readU16(data + 21);
    packet.targetSubnet = data[23];
    packet.targetDevice = data[24];
    packet.content = frame.mid(25, lengthByte - 11);
    // Bytes behind the length the packet states are cut off.
    packet.frame = frame.left(16 + lengthByte);
    return packet;
}

QByteArray makeFakeBusPacket(const quint8 senderIp[4], quint8 sourceSubnet, quint8 sourceDevice,
                             quint16 sourceType, quint16 opcode, quint8 targetSubnet,
                             quint8 targetDevice, const QByteArray &content)
{
    QByteArray frame(reinterpret_cast<const char *>(senderIp), 4);
    frame += "ZIDUVIRADU";
    frame += "\xAA\xAA";
    // One byte holds the length, so content may have at most 244 bytes: 11 + 244 = 255.
    frame += char(11 + content.size());
    frame += char(sourceSubnet);
    frame += char(sourceDevice);
    frame += char(sourceType >> 8);
    frame += char(sourceType & 0xFF);
    frame += char(opcode >> 8);
    frame += char(opcode & 0xFF);
    frame += char(targetSubnet);
    frame += char(targetDevice);
    frame += content;
    // Room for the CRC, which covers the bytes from the length byte to the end of the content.
    frame += QByteArray(2, '\0');
    crc16Append(reinterpret_cast<quint8 *>(frame.data()) + 16, quint16(9 + content.size()));
    return frame;
}

QByteArray makeFakeCloudFrame(quint16 command, const QByteArray &body)
{
    QByteArray frame(6 + body.size() + 2, '\0');
    auto *data = reinterpret_cast<quint8 *>(frame.data());
    data[0] = 0xCC;
    data[1] = 0xCC;
    // The length counts the whole frame, markers and CRC included: a body of four bytes gives 6 +
    // 4 + 2 = 12.
    BusFrame::writeU16(data + 2, quint16(frame.size()));
    BusFrame::writeU16(data + 4, command);
    std::memcpy(data + 6, body.constData(), size_t(body.size()));
    crc16Append(data, quint16(frame.size() - 2));
    return frame;
}

FakeBusDevice::FakeBusDevice(quint8 subnet, quint8 device, quint16 typeCode)
    : m_subnet(subnet)
    , m_device(device)
    , m_typeCode(typeCode)
{
}

FakeBusDevice::~FakeBusDevice() = default;

void FakeBusDevice::on(quint16 opcode, Handler handler)
{
    // A second handler for the same opcode replaces the first.
    m_handlers.insert(opcode, std::move(handler));
}

void FakeBusDevice::setFault(Fault fault, int lateMs)
{
    m_fault = fault;
    m_lateMs = lateMs;
}

std::optional<QByteArray> FakeBusDevice::answer(const FakeBusPacket &request)
{
    m_requests.append(request);
    const auto handler = m_handlers.constFind(request.opcode);
    if (handler == m_handlers.constEnd())
        return std::nullopt;
    return (*handler)(request);
}
