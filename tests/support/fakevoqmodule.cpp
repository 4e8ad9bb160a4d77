/*
 * Serves four kinds of channel reading from a state that tests replace as a whole with setState().
 * reply() picks the list by opcode and gives no answer when that list is empty. Requests never
 * change the state, and the base class holds the lock while it is read.
 */
#include "tests/support/fakevoqmodule.h"

#include <QMutexLocker>

namespace {

QByteArray bytesOf(const QList<int> &values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += char(quint8(value));
    return bytes;
}

bool statesOneFurther(quint16 type)
{
    return type == 0x1B80 || type == 0x1B8A || type == 0x1B94 || type == 0x1B9E;
}

} // namespace

FakeVoqModule::FakeVoqModule(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
}

void FakeVoqModule::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeVoqModule::State FakeVoqModule::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

std::optional<QByteArray> FakeVoqModule::reply(const FakeBusPacket &request)
{
    const State &s = m_state;
    switch (request.opcode) {
    case 0xEF00:
        if (s.analog.isEmpty())
            return std::nullopt;
        return fakeBytes({int(s.analog.size())}) + bytesOf(s.analog);
    case 0xE3E7:
        if (s.temperatures.isEmpty())
            return std::nullopt;
        // Each value is cut to its low byte, so -5 degrees goes out as 0xFB.
        return fakeBytes({0}) + bytesOf(s.temperatures);
    case 0x012C: {
        if (s.contacts.isEmpty())
            return std::nullopt;
        const int count = int(s.contacts.size());
        // Contacts 1 and 0 give F8 02 00 00 01 00; on the types with the extra byte the gap is 3
        // and the states start one place later, F8 02 00 00 00 01 00.
        const int gap = count + (statesOneFurther(typeCode()) ? 1 : 0);
        return fakeBytes({0xF8, count}) + QByteArray(gap, '\0') + bytesOf(s.contacts);
    }
    case 0x0033:
        if (s.levels.isEmpty())
            return std::nullopt;
        return fakeBytes({int(s.levels.size())}) + bytesOf(s.levels);
    default:
        return std::nullopt;
    }
}
