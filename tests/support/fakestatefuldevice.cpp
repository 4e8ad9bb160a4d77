/*
 * Puts a fixed order on answering: registered handlers, then the firmware read, then the
 * subclass's reply() with the mutex held. Since that mutex is not recursive, a reply() must not
 * call accessors that lock it.
 */
#include "tests/support/fakestatefuldevice.h"

#include <QMutexLocker>

FakeStatefulDevice::FakeStatefulDevice(quint8 subnet, quint8 device, quint16 typeCode)
    : FakeBusDevice(subnet, device, typeCode)
{
}

void FakeStatefulDevice::setFirmware(const QByteArray &text)
{
    QMutexLocker lock(&m_mutex);
    m_firmware = text;
}

QByteArray FakeStatefulDevice::firmware() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware;
}

std::optional<QByteArray> FakeStatefulDevice::answer(const FakeBusPacket &request)
{
    std::optional<QByteArray> handled = FakeBusDevice::answer(request);
    // Returned even when it is empty, so a handler can silence an opcode instead of falling
    // through to the state.
    if (handles(request.opcode))
        return handled;
    QMutexLocker lock(&m_mutex);
    if (request.opcode == 0xEFFD)
        return m_firmware;
    return reply(request);
}

QByteArray fakeBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += char(quint8(value));
    return bytes;
}

int fakeByte(const QByteArray &content, int i)
{
    // The cast keeps high bytes positive: 0xF8 reads as 248, not -8.
    return i >= 0 && i < content.size() ? quint8(content.at(i)) : 0;
}
