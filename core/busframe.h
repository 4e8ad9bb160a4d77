#pragma once

// Layouts of the three bus frame formats: BusPacket (marker AA AA at 14),
// LongBusPacket (marker BB BB at 14, 16-bit length) and the CC CC cloud frames.
// Multi-byte numbers are big-endian; every frame ends with its CRC-16.
//
// The checks here never read past the `length` bytes they are given.

#include "core/opcodes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace BusFrame {

constexpr quint16 kBusPort = 6000;      // UDP: LAN broadcast, DNS-server gateway, cloud relay
constexpr quint16 kCloudPort = 6010;    // TCP: cloud server
constexpr int kBufferSize = 8192;       // send buffer, receive buffer, largest datagram
constexpr int kHeadSize = 16;           // sender IPv4, "ZIDUVIRADU", marker
constexpr int kPacketOverhead = 27;     // a BusPacket without content
constexpr int kLongRequestSize = 35;    // the security-log request
constexpr int kRelayHeadSize = 19;      // CloudRelayFrame bytes before the inner packet
constexpr quint16 kOwnDeviceType = 0xCCC3;
constexpr quint16 kLongDeviceType = 0xFDFB;
constexpr quint16 kRelayCommand = Opcode::Relay;
constexpr quint16 kRelayReplyCommand = Opcode::RelayReply;
extern const char kProtocolTag[10];      // "ZIDUVIRADU", no terminator on the wire

inline quint16 readU16(const quint8 *data) { return quint16((data[0] << 8) | data[1]); }
inline void writeU16(quint8 *data, quint16 value)
{
    data[0] = quint8(value >> 8);
    data[1] = quint8(value & 0xFF);
}

} // namespace BusFrame

// A well-formed BusPacket, whatever its target. Refused: 26 bytes or fewer,
// no AA AA, a length byte below 2 or past the received bytes, a wrong CRC.
bool isBusPacket(const quint8 *buffer, qint64 length);

// A well-formed BusPacket whose target (bytes 23 and 24) is subnet/device or 255/255.
bool isBusPacketFor(const quint8 *buffer, qint64 length, quint8 subnet, quint8 device);

// A LongBusPacket reply: more than 35 bytes, BB BB, and a good CRC over the
// extent its own 16-bit length gives (below 2 or past the received bytes: refused).
bool isLongBusPacket(const quint8 *buffer, qint64 length);

// A CC CC frame of more than 8 bytes whose last two bytes are the CRC of the rest.
bool isCloudFrame(const quint8 *buffer, qint64 length);

// Size of the frame that starts at `data` in a TCP byte stream, from its own
// length field: > 0 the frame's size (it may not have arrived in full yet),
// 0 more bytes are needed to tell, -1 no frame starts here. The protocol tag
// at offset 4 makes it a BusPacket or LongBusPacket even when it begins with
// CC CC, so a cloud frame is told only once its bytes rule the tag out.
qint64 busStreamFrameSize(const quint8 *data, qint64 available);

// The four numbers of a dotted IPv4 text, read like "%d.%d.%d.%d": each cut
// to one byte, 0 from the first number that cannot be read on.
void dottedQuadBytes(const QString &text, quint8 out[4]);

// The eight bytes of a gateway id text read like eight "%02x" groups joined
// by "-"; 0 from the first group that cannot be read on.
void gatewayIdBytes(const QByteArray &text, quint8 out[8]);

// The password bytes of the CC CC frames: the first four bytes of the text, up
// to its end or a zero byte, as "%c%c%c%c" reads them; the rest stay 0.
void passwordBytes(const QByteArray &password, quint8 out[4]);

// The 35-byte security-log request. `head` holds the first 14 bytes of the
// link's packet head (sender IPv4 and protocol tag).
void buildLongBusPacket(quint8 out[35], const quint8 *head, quint8 sourceSubnet, quint8 sourceDevice,
                        quint8 targetSubnet, quint8 targetDevice, quint16 first, quint16 second);

// Wraps a complete BusPacket (`packetSize` bytes, CRC included) in a cloud relay
// frame written to `frame`. Returns the frame's size, or 0 when it does not fit
// in `frameCapacity`. Password: its first four bytes, gateway id: see gatewayIdBytes.
int buildCloudRelayFrame(quint8 *frame, int frameCapacity, const quint8 *packet, qint64 packetSize,
                         const QByteArray &password, const QByteArray &gatewayId);
