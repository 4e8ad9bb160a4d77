/*
 * Answers level, temperature, output, clock and history reads from one state, which setState()
 * replaces as a whole. Only the 0x0031 request changes that state: the new level is stored, so
 * later 0x0033 reads and state() show it. The base class holds the lock throughout reply(), which
 * is why it can work on the state by reference.
 */
#include "tests/support/fakewatermanager.h"

#include <QMutexLocker>

FakeWaterManager::FakeWaterManager(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
}

void FakeWaterManager::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeWaterManager::State FakeWaterManager::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

namespace {

QByteArray counted(const QVector<int> &values)
{
    QByteArray content;
    content += char(quint8(values.size()));
    for (int value : values)
        content += char(quint8(value));
    return content;
}

} // namespace

std::optional<QByteArray> FakeWaterManager::reply(const FakeBusPacket &request)
{
    const QByteArray &c = request.content;
    State &s = m_state;
    switch (request.opcode) {
    case 0xEF00:
        return counted(s.inputs);
    case 0xE3E7: {
        QByteArray content = fakeBytes({0});
        for (int t : s.temperatures)
            content += char(qint8(t));
        return content;
    }
    case 0x0033:
        return counted(s.levels);
    case 0x0031: {
        const int channel = fakeByte(c, 0);
        // Channels count from 1, and one beyond the list gets no answer rather than an index out
        // of range.
        if (channel < 1 || channel > s.levels.size())
            return std::nullopt;
        s.levels[channel - 1] = fakeByte(c, 1);
        return fakeBytes({channel, 0xF8, s.levels[channel - 1]});
    }
    case 0xDA00:
        return fakeBytes({0xF8, s.clock[0], s.clock[1], s.clock[2], s.clock[3], s.clock[4], s.clock[5]});
    case 0x2024: {
        if (fakeByte(c, 0) != 0x60 || fakeByte(c, 1) != s.historyChannel)
            return std::nullopt;
        QByteArray content = fakeBytes({0x60, s.historyChannel, s.historyStatus});
        for (const Entry &e : s.entries) {
            // Unsigned, so the shifts bring in no sign bits; fakeBytes() keeps the low 8 bits of
            // each. 12345 is 0x3039 and goes out as 00 00 30 39.
            const quint32 v = quint32(e.hundredths);
            content += fakeBytes({e.yearByte, e.month, int(v >> 24), int(v >> 16), int(v >> 8), int(v)});
        }
        // The full reply is 3 + 14 x 6 = 87 bytes; a cut of 6 leaves 13 whole entries, a cut of 7
        // breaks one off midway. The bound keeps the cut between nothing and the whole reply.
        content.chop(qBound(0, s.historyShortBy, content.size()));
        return content;
    }
    default:
        return std::nullopt;
    }
}
