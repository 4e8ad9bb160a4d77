/*
 * Splits a received buffer into bus packets and hands each one meant for this program to a
 * callback as a BusReply. The reply points into the buffer rather than copying it, so it can be
 * read only while that buffer lives. Its accessors clip to the received bytes.
 */
#include "core/busreply.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/conversions.h"

#include <algorithm>

namespace {

constexpr int kContentStart = 25;

} // namespace

quint8 BusReply::contentByte(int k) const
{
    // The length byte may promise more content than arrived, so both bounds are needed; a byte
    // outside either reads as 0.
    if (!frame || k < 0 || k >= contentLength || kContentStart + qint64(k) >= size)
        return 0;
    return frame[kContentStart + k];
}

bool BusReply::isFrom(int subnet, int device) const
{
    return sourceSubnet == quint8(subnet) && sourceDevice == quint8(device);
}

QByteArray BusReply::deviceText(int maxBytes) const
{
    const int length = int(std::min<qint64>({qint64(contentLength), qint64(maxBytes), size - kContentStart}));
    if (length <= 0)
        return QByteArray();
    // Printable bytes are never 0, so the copy ends at its first zero byte.
    QByteArray text(length, '\0');
    copyDeviceText(reinterpret_cast<quint8 *>(text.data()), frame + kContentStart, length, true);
    return QByteArray(text.constData(), int(qstrnlen(text.constData(), size_t(length))));
}

bool readBusReply(const quint8 *frame, qint64 size, BusReply &reply)
{
    if (!frame || size < BusFrame::kPacketOverhead)
        return false;
    reply.frame = frame;
    reply.size = std::min<qint64>(size, BusFrame::kHeadSize + frame[16]);
    reply.sourceSubnet = frame[17];
    reply.sourceDevice = frame[18];
    reply.sourceType = BusFrame::readU16(frame + 19);
    reply.opcode = BusFrame::readU16(frame + 21);
    // The 11 are the 9 bytes from 16 to 24 and the CRC: a length byte of 13 leaves 2 content
    // bytes, at 25 and 26.
    reply.contentLength = std::max(0, int(frame[16]) - 11);
    return true;
}

void forEachPacketForMe(const quint8 *buffer, qint64 length, const std::function<void(const BusReply &)> &handle)
{
    qint64 offset = 0;
    while (buffer && length - offset >= BusFrame::kPacketOverhead) {
        const quint8 *frame = buffer + offset;
        const qint64 rest = length - offset;
        qint64 size = rest;
        if (frame[14] == 0xAA && frame[15] == 0xAA) {
            const qint64 extent = BusFrame::kHeadSize + frame[16];
            // An extent that is too short or runs past the buffer leaves size at the whole rest,
            // which ends the loop after this round. Either way size is at least 27, so the offset
            // moves on.
            if (extent >= BusFrame::kPacketOverhead && extent <= rest)
                size = extent;
        }
        BusReply reply;
        if (BroadcastSocket::isPacketForMe(frame, size) && readBusReply(frame, size, reply))
            handle(reply);
        offset += size;
    }
}
