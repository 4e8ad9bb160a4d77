/*
 * Simulates an air-conditioner controller by keeping the state of each unit and building replies
 * from it. Tests set units, sensor and temperature unit through the locking setters; reply() then
 * picks the answer by opcode, and a control command writes into the same units that later status
 * requests read. Energy and schedule requests share one opcode and are handed on to the two
 * stores.
 */
#include "tests/support/fakeairconditioner.h"

#include <QMutexLocker>

#include <chrono>

namespace {

// Steady time does not jump when the system clock is set, so the gaps between two recorded
// switches stay meaningful.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

FakeAirConditioner::FakeAirConditioner(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
}

void FakeAirConditioner::setTemperatureUnit(int unit)
{
    QMutexLocker lock(&m_mutex);
    m_temperatureUnit = unit;
}

void FakeAirConditioner::setSensorTemperature(int celsius)
{
    QMutexLocker lock(&m_mutex);
    m_sensor = celsius;
}

void FakeAirConditioner::setUnit(int index, const Unit &unit)
{
    QMutexLocker lock(&m_mutex);
    m_units[index] = unit;
}

FakeAirConditioner::Unit FakeAirConditioner::unit(int index) const
{
    QMutexLocker lock(&m_mutex);
    return m_units.value(index);
}

QList<FakeAirConditioner::Switch> FakeAirConditioner::switches() const
{
    QMutexLocker lock(&m_mutex);
    return m_switches;
}

QByteArray FakeAirConditioner::state(int index, bool channelForm, bool acknowledgement) const
{
    // An index that was never set reads as a default Unit (status 1, cool 26) and is not added to
    // the map.
    const Unit u = m_units.value(index);
    // Mode and speed share one byte, mode in the upper four bits: mode 3 with speed 2 gives 3 * 16
    // + 2 = 50, or 0x32.
    const QByteArray fields = fakeBytes({u.status, u.cool, u.mode * 16 + u.speed, 0, u.room, u.heat, 0,
                                         u.autoTemperature, u.dry, 0});
    if (channelForm)
        return fakeBytes({0xF8, index}) + fields;
    // The plain acknowledgement starts with the success mark.
    return acknowledgement ? fakeBytes({0xF8}) + fields : fields;
}

std::optional<QByteArray> FakeAirConditioner::reply(const FakeBusPacket &request)
{
    const QByteArray &c = request.content;
    const bool channelForm = !c.isEmpty();
    const int index = channelForm ? fakeByte(c, 0) : 0;
    switch (request.opcode) {
    case 0xE120:
        return fakeBytes({m_temperatureUnit});
    case 0xE124: {
        const Unit u = m_units.value(index);
        if (channelForm) {
            // One flag byte per code, four for fan and five for mode: fanCodes {0, 2} becomes 1,
            // 0, 1, 0.
            QByteArray flags = fakeBytes({0xF8, index});
            for (int code = 0; code < 4; ++code)
                flags += char(u.fanCodes.contains(code) ? 1 : 0);
            for (int code = 0; code < 5; ++code)
                flags += char(u.modeCodes.contains(code) ? 1 : 0);
            return flags + fakeBytes({0});
        }
        // The plain form lists the codes behind their count, in slots of fixed number. Slots past
        // the end of the list read as 0, so fanCodes {0, 2} becomes 2, 0, 2, 0, 0.
        QByteArray lists = fakeBytes({int(u.fanCodes.size())});
        for (int i = 0; i < 4; ++i)
            lists += char(quint8(u.fanCodes.value(i)));
        lists += char(quint8(u.modeCodes.size()));
        for (int i = 0; i < 5; ++i)
            lists += char(quint8(u.modeCodes.value(i)));
        return lists;
    }
    case 0x1900: {
        const Unit u = m_units.value(index);
        // Low and high alternate for cool, heat and auto; the defaults give 16, 30, 17, 31, 18,
        // 32.
        const QByteArray limits = fakeBytes({u.lows[0], u.highs[0], u.lows[1], u.highs[1], u.lows[2], u.highs[2]});
        return channelForm ? fakeBytes({0xF8, index}) + limits + fakeBytes({0, 0}) : limits + fakeBytes({0, 0, 0});
    }
    case 0xE0EC:
        return state(index, channelForm, false);
    case 0xE0EE: {
        // Here the plain form has content as well, so the length decides: nine bytes start with
        // the index, and the fields then begin at byte 1 instead of 0.
        const bool indexed = c.size() == 9;
        // In the plain form the first byte is the status, so index must not be used to choose the
        // unit.
        const int i = indexed ? index : 0;
        const int o = indexed ? 1 : 0;
        // Creates a unit with default values when the index is new; the room temperature is not
        // part of the command and stays as it was.
        Unit &u = m_units[i];
        u.status = fakeByte(c, o);
        u.cool = fakeByte(c, o + 1);
        u.mode = fakeByte(c, o + 2) >> 4;
        u.speed = fakeByte(c, o + 2) & 0x0F;
        u.heat = fakeByte(c, o + 4);
        u.autoTemperature = fakeByte(c, o + 5);
        u.dry = fakeByte(c, o + 6);
        return state(i, indexed, true);
    }
    case 0xE3E7:
        return fakeBytes({0, m_sensor});
    case 0xE01C:
        m_switches.append({fakeByte(c, 0), nowMs()});
        return std::nullopt;
    case 0x2024:
        // The schedule store is asked only when the energy store gives no answer.
        if (const auto energy = m_energy.reply(c))
            return energy;
        return m_schedules.reply(c);
    default:
        return std::nullopt;
    }
}
