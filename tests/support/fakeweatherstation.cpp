/*
 * Answers the unit read and the weather read of opcode 0x2020 from a state set by the test. The
 * sub-command and the exact request length decide which reply is built, and other requests go
 * unanswered.
 */
#include "tests/support/fakeweatherstation.h"

#include <QMutexLocker>

#include <cstring>

namespace {

QByteArray floatBytes(float value)
{
    // Copies the bit pattern rather than converting the number, then sends the high byte first:
    // 21.5 is 0x41AC0000 and becomes 41 AC 00 00.
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return fakeBytes({int(bits >> 24), int(bits >> 16), int(bits >> 8), int(bits)});
}

} // namespace

FakeWeatherStation::FakeWeatherStation(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
}

void FakeWeatherStation::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeWeatherStation::State FakeWeatherStation::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

std::optional<QByteArray> FakeWeatherStation::reply(const FakeBusPacket &request)
{
    if (request.opcode != 0x2020)
        return std::nullopt;
    const State &s = m_state;
    const QByteArray &c = request.content;
    if (c.size() == 1 && fakeByte(c, 0) == 0x10)
        return fakeBytes({0x10, 0xF8, s.unit});
    // The length must be checked too, as fakeByte() reads a missing second byte as 0. The reply is
    // 24 bytes; a rain level of 300 travels as 1 and 44.
    if (c.size() == 2 && fakeByte(c, 0) == 0x04 && fakeByte(c, 1) == 0x00) {
        return fakeBytes({0x04, 0x00, 0xF8, s.windBits}) + floatBytes(s.temperature) + fakeBytes({s.humidity})
            + floatBytes(s.windSpeed) + QByteArray(4, '\0') + fakeBytes({s.rainLevel >> 8, s.rainLevel})
            + QByteArray(4, '\0') + fakeBytes({s.uvIndex});
    }
    return std::nullopt;
}
