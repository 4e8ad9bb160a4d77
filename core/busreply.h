#pragma once

// A bus packet as its receivers read it, and the walk over what the link
// delivers. Content is read by the packet's own length field, never past it.

#include <QByteArray>
#include <QtGlobal>

#include <functional>

struct BusReply
{
    const quint8 *frame = nullptr;  // the packet; valid only while it is delivered
    qint64 size = 0;                // bytes of the packet, CRC included
    quint8 sourceSubnet = 0;
    quint8 sourceDevice = 0;
    quint16 sourceType = 0;
    quint16 opcode = 0;
    int contentLength = 0;  // content bytes: the length byte less 11 (never below 0)

    // Content byte k (packet byte 25 + k); 0 beyond the content.
    quint8 contentByte(int k) const;
    bool isFrom(int subnet, int device) const;
    // The content as a device's text: printable ASCII up to the first other
    // byte, at most maxBytes of it; empty when the content is all 0xFF.
    QByteArray deviceText(int maxBytes) const;
};

// Reads one packet; false when the bytes hold no packet head.
bool readBusReply(const quint8 *frame, qint64 size, BusReply &reply);

// Hands every packet of the buffer that BroadcastSocket::isPacketForMe accepts
// to `handle`. Packets that arrive together in one buffer are cut apart by
// their length bytes and taken one by one.
void forEachPacketForMe(const quint8 *buffer, qint64 length, const std::function<void(const BusReply &)> &handle);
