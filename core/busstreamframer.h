#pragma once

// Cuts the cloud server's TCP byte stream into whole bus frames.
//
// A frame is handed out only complete and only when it passes the accept test
// of its kind. A claimed frame whose check fails, or that has a complete frame
// inside it (its length field lied), costs one byte: the search for the next
// frame start goes on at the byte after it. Every decision rests on the
// stream's bytes alone, never on how they were split into reads, so a stream
// gives the same frames however it arrives. Bytes are kept only for a frame
// that has not come in whole, so fewer than BusFrame::kBufferSize of them.

#include <QByteArray>
#include <QtGlobal>

#include <map>

class BusStreamFramer
{
public:
    void append(const char *data, qint64 length);
    // Copies the next frame to `out`, which has room for BusFrame::kBufferSize
    // bytes, and returns its size; 0 when no further frame is complete yet.
    qint64 takeFrame(quint8 *out);
    // Received bytes not handed out or dropped yet.
    qint64 pendingBytes() const { return m_bytes.size() - m_head; }
    void clear();

private:
    struct Frame
    {
        qint64 end;     // stream offset after its last byte
        qint64 knownAt; // stream offset by which its kind and check were settled
    };

    const quint8 *at(qint64 offset) const;
    qint64 streamEnd() const { return m_base + m_bytes.size(); }
    void classify();
    void settle(qint64 start, qint64 end);
    void drop(qint64 count);

    // Stream offsets are counted from the first byte since the last clear.
    QByteArray m_bytes;
    qint64 m_base = 0;       // stream offset of m_bytes[0]
    qint64 m_head = 0;       // index in m_bytes of the next possible frame start
    qint64 m_classified = 0; // stream offset of the first start not told yet
    std::map<qint64, qint64> m_claims;        // start -> end of a claim still arriving
    std::multimap<qint64, qint64> m_claimEnds; // end -> start of the same claims
    std::map<qint64, Frame> m_frames;          // start -> complete frames that pass
};
