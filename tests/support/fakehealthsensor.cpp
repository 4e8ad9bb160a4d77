/*
 * Answers a single request, 0x2024 with 0x14 and 0x00, with a reading built from the State the
 * test last set.
 */
#include "tests/support/fakehealthsensor.h"

#include <QMutexLocker>

FakeHealthSensor::FakeHealthSensor(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
}

void FakeHealthSensor::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeHealthSensor::State FakeHealthSensor::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

std::optional<QByteArray> FakeHealthSensor::reply(const FakeBusPacket &request)
{
    if (request.opcode != 0x2024 || fakeByte(request.content, 0) != 0x14 || fakeByte(request.content, 1) != 0)
        return std::nullopt;
    const State &s = m_state;
    // The zero runs fix the offsets: noise is at bytes 7 and 8, temperature at 13, humidity at 14
    // and the grades at 31 to 33, 34 bytes in all. Changing a run's length moves everything after
    // it.
    QByteArray content = fakeBytes({0x14, 0x00, 0xF8}) + QByteArray(4, '\0') + fakeBytes({s.noise >> 8, s.noise})
        + QByteArray(4, '\0') + fakeBytes({s.temperature, s.humidity}) + QByteArray(16, '\0')
        + fakeBytes({s.co2Grade, s.vocGrade, s.coGrade});
    return content;
}
