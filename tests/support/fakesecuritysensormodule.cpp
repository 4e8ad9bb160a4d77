/*
 * Keeps one value per channel and builds the status report from them in the form chosen at
 * construction. A status request is either answered directly or, for the two forms with another
 * opcode, passed to the announcer through a zero timer. content() takes no lock, because reply()
 * already holds the mutex; statusContent() is the locking way in for tests.
 */
#include "tests/support/fakesecuritysensormodule.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

FakeSecuritySensorModule::FakeSecuritySensorModule(quint8 subnet, quint8 device, Form form, int channels,
                                                   quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
    , m_form(form)
{
    for (int i = 0; i < channels; ++i)
        m_channels << 0;
}

void FakeSecuritySensorModule::setChannel(int channel, int value)
{
    QMutexLocker lock(&m_mutex);
    // Channels count from 1; a number outside the module's range is ignored here, and reads as 0
    // in channel().
    if (channel >= 1 && channel <= m_channels.size())
        m_channels[channel - 1] = value;
}

int FakeSecuritySensorModule::channel(int channel) const
{
    QMutexLocker lock(&m_mutex);
    return m_channels.value(channel - 1);
}

void FakeSecuritySensorModule::setAnnouncer(Announcer announcer)
{
    QMutexLocker lock(&m_mutex);
    m_announcer = std::move(announcer);
}

quint16 FakeSecuritySensorModule::statusOpcode() const
{
    // Needs no lock, as the form is set only in the constructor; reply() can therefore call it
    // with the mutex held.
    return m_form == Status ? 0x012D : m_form == ChannelStatus ? 0xDC22 : 0x0040;
}

QByteArray FakeSecuritySensorModule::statusContent() const
{
    QMutexLocker lock(&m_mutex);
    return content();
}

QByteArray FakeSecuritySensorModule::content() const
{
    const int n = m_channels.size();
    QByteArray bytes;
    if (m_form == Zigbee) {
        bytes = fakeBytes({0, 0, n});
        for (int i = 0; i < n; ++i)
            bytes += fakeBytes({i + 1, m_channels.at(i)});
        return bytes;
    }
    if (m_form == Status)
        bytes += char(0xF8);
    bytes += char(n);
    // Two channels with values 1 and 0 give 02 00 00 01 00, with F8 in front in the Status form.
    // The Zigbee form above gives 00 00 02 01 01 02 00.
    bytes += QByteArray(n, '\0');
    for (int value : m_channels)
        bytes += char(quint8(value));
    return bytes;
}

std::optional<QByteArray> FakeSecuritySensorModule::reply(const FakeBusPacket &request)
{
    if (request.opcode != 0x012C)
        return std::nullopt;
    if (m_form == Status)
        return content();
    if (m_announcer) {
        // The timer gets copies, so its callback reads no guarded member once the lock is gone.
        // Without an announcer the request stays unanswered.
        const Announcer announce = m_announcer;
        const quint16 opcode = statusOpcode();
        const QByteArray bytes = content();
        // After the request has been handled, from the event loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [announce, opcode, bytes] { announce(opcode, bytes); });
    }
    return std::nullopt;
}
