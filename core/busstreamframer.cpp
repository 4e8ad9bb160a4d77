#include "core/busstreamframer.h"

#include "core/busframe.h"

#include <cstring>
#include <iterator>

namespace {

bool hasProtocolTag(const quint8 *data)
{
    return std::memcmp(data + 4, BusFrame::kProtocolTag, sizeof BusFrame::kProtocolTag) == 0;
}

} // namespace

void BusStreamFramer::append(const char *data, qint64 length)
{
    if (!data || length <= 0)
        return;
    m_bytes.append(data, int(length));
    classify();
}

void BusStreamFramer::clear()
{
    m_bytes.clear();
    m_base = 0;
    m_head = 0;
    m_classified = 0;
    m_claims.clear();
    m_claimEnds.clear();
    m_frames.clear();
}

const quint8 *BusStreamFramer::at(qint64 offset) const
{
    return reinterpret_cast<const quint8 *>(m_bytes.constData()) + (offset - m_base);
}

// Tells every start whose kind and length the bytes now decide, and checks
// each claim whose last byte has come.
void BusStreamFramer::classify()
{
    const qint64 end = streamEnd();
    while (!m_claimEnds.empty() && m_claimEnds.begin()->first <= end) {
        const qint64 claimEnd = m_claimEnds.begin()->first;
        const qint64 start = m_claimEnds.begin()->second;
        m_claimEnds.erase(m_claimEnds.begin());
        // Starts before the head were dropped with their bytes.
        if (m_claims.erase(start) > 0)
            settle(start, claimEnd);
    }
    // A start still undecided lies in the last bytes, too few to hold a frame
    // behind it: the ones after it wait for it.
    while (m_classified < end) {
        const qint64 size = busStreamFrameSize(at(m_classified), end - m_classified);
        if (size == 0)
            break;
        if (size > 0) {
            const qint64 claimEnd = m_classified + size;
            if (claimEnd <= end) {
                settle(m_classified, claimEnd);
            } else {
                m_claims.emplace(m_classified, claimEnd);
                m_claimEnds.emplace(claimEnd, m_classified);
            }
        }
        ++m_classified;
    }
}

// A claim that has come in whole: kept when it passes the accept test of its kind.
void BusStreamFramer::settle(qint64 start, qint64 end)
{
    const quint8 *data = at(start);
    const qint64 size = end - start;
    qint64 knownAt = end;
    bool passes = false;
    if (hasProtocolTag(data)) {
        passes = data[14] == 0xAA ? isBusPacket(data, size) : isLongBusPacket(data, size);
    } else {
        passes = isCloudFrame(data, size);
        // A short cloud frame is one only once the bytes that rule out a bus
        // head have come, and they may lie past its end.
        qint64 mismatch = 4;
        while (mismatch < BusFrame::kHeadSize - 2
               && data[mismatch] == quint8(BusFrame::kProtocolTag[mismatch - 4]))
            ++mismatch;
        knownAt = qMax(end, start + mismatch + 1);
    }
    if (passes)
        m_frames.emplace(start, Frame{end, knownAt});
}

void BusStreamFramer::drop(qint64 count)
{
    m_head += count;
    const qint64 head = m_base + m_head;
    m_frames.erase(m_frames.begin(), m_frames.lower_bound(head));
    m_claims.erase(m_claims.begin(), m_claims.lower_bound(head));
    m_classified = qMax(m_classified, head);
    // Moved down only now and then, so that a burst is not copied once per frame.
    if (m_head >= BusFrame::kBufferSize && m_head * 2 >= m_bytes.size()) {
        m_bytes.remove(0, int(m_head));
        m_base += m_head;
        m_head = 0;
    }
}

qint64 BusStreamFramer::takeFrame(quint8 *out)
{
    for (;;) {
        const qint64 start = m_base + m_head;
        if (start >= streamEnd())
            return 0;
        const auto frame = m_frames.find(start);
        if (frame != m_frames.end()) {
            // A complete frame within it shows that its length field lied.
            const Frame whole = frame->second;
            bool holdsFrame = false;
            for (auto inner = std::next(frame); !holdsFrame && inner != m_frames.end() && inner->first < whole.end; ++inner)
                holdsFrame = inner->second.knownAt <= whole.end;
            if (!holdsFrame) {
                const qint64 size = whole.end - start;
                std::memcpy(out, at(start), size_t(size));
                drop(size);
                return size;
            }
            drop(1);
            continue;
        }
        if (m_claims.count(start) > 0) {
            // Every frame behind it lies within its claim, as it is still arriving.
            if (m_frames.upper_bound(start) == m_frames.end())
                return 0;
            drop(1);
            continue;
        }
        if (start < m_classified) {
            drop(1); // no frame starts here, or its check failed
            continue;
        }
        return 0; // too few bytes yet to tell
    }
}
