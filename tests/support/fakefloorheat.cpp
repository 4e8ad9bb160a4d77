/*
 * Answers floor-heating requests from one State and writes power and temperature changes back into
 * it, so later status requests show them. Tests copy that state in and out under the mutex. Energy
 * and schedule requests go to two separate stores.
 */
#include "tests/support/fakefloorheat.h"

#include <QMutexLocker>

FakeFloorHeat::FakeFloorHeat(quint8 subnet, quint8 device, int index, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
    , m_index(index)
{
}

void FakeFloorHeat::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeFloorHeat::State FakeFloorHeat::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

std::optional<QByteArray> FakeFloorHeat::reply(const FakeBusPacket &request)
{
    const QByteArray &c = request.content;
    State &s = m_state;
    switch (request.opcode) {
    case 0xA13E:
        // Empty content takes the plain form below; otherwise byte 0 must equal m_index, and
        // another index gets no answer.
        if (!c.isEmpty())
            return fakeByte(c, 0) == m_index ? std::optional<QByteArray>(fakeBytes({m_index, 0xF8, s.low, s.high, 0, 0}))
                                       : std::nullopt;
        return fakeBytes({0xF8, s.low, s.high, 0, 0});
    case 0x1944: {
        const QByteArray fields = fakeBytes({s.unit, s.room, s.status, s.mode, s.setTemperatures[0],
                                             s.setTemperatures[1], s.setTemperatures[2], s.setTemperatures[3]});
        if (!c.isEmpty())
            return fakeByte(c, 0) == m_index ? std::optional<QByteArray>(fakeBytes({m_index}) + fields) : std::nullopt;
        return fields;
    }
    case 0xE3D8: {
        const bool indexed = fakeByte(c, 0) == 0x23;
        const int kind = indexed ? fakeByte(c, 1) : fakeByte(c, 0);
        const int value = indexed ? fakeByte(c, 2) : fakeByte(c, 1);
        // With mode 3, kind 0x18 and value 25 change setTemperatures[2]. A mode outside 1..4
        // stores nothing and gets no answer, which keeps the array index in range.
        if (kind == 0x14)
            s.status = value;
        else if (kind == 0x18 && s.mode >= 1 && s.mode <= 4)
            s.setTemperatures[s.mode - 1] = value;
        else
            return std::nullopt;
        return indexed ? fakeBytes({0x23, kind, value}) : fakeBytes({kind, value});
    }
    case 0xE120:
        return fakeBytes({s.unit});
    case 0x2024:
        // The energy store returns nothing for other sub-commands, which lets the schedule store
        // try next.
        if (const auto energy = m_energy.reply(c))
            return energy;
        return m_schedules.reply(c);
    default:
        return std::nullopt;
    }
}
