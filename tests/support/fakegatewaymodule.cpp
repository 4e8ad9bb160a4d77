/*
 * Plays a gateway's settings memory: byte 0 of a 0x2024 request picks a read or write of the
 * server settings or the domain. Writes change the same members that the test setters fill, so
 * either side sees what the other stored. Two sets of sub-commands, silent and refused, are
 * consulted before the request is carried out. Text is stored without padding and filled with
 * zeros to its fixed width when sent.
 */
#include "tests/support/fakegatewaymodule.h"

#include <QMutexLocker>

namespace {

constexpr int kDomainBytes = 48;
constexpr int kSuccess = 0xF8;
constexpr int kRefusal = 0xF5;

QByteArray upToZero(const QByteArray &bytes)
{
    // Without a zero byte, indexOf gives -1 and the text fills its whole field, so it is kept
    // entire.
    const int end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

} // namespace

FakeGatewayModule::FakeGatewayModule(quint8 subnet, quint8 device, const QByteArray &mac, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
    , m_mac(mac.left(8))
{
}

void FakeGatewayModule::setSettings(const Settings &settings)
{
    QMutexLocker lock(&m_mutex);
    m_settings = settings;
}

FakeGatewayModule::Settings FakeGatewayModule::settings() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings;
}

void FakeGatewayModule::setDomain(const QByteArray &domain)
{
    QMutexLocker lock(&m_mutex);
    // The cut to 48 bytes keeps the padding length in the ReadDomain reply from going negative.
    m_domain = domain.left(kDomainBytes);
}

QByteArray FakeGatewayModule::domain() const
{
    QMutexLocker lock(&m_mutex);
    return m_domain;
}

void FakeGatewayModule::setRefused(Request request, bool refused)
{
    QMutexLocker lock(&m_mutex);
    if (refused)
        m_refused.insert(request);
    else
        m_refused.remove(request);
}

void FakeGatewayModule::setSilent(Request request, bool silent)
{
    QMutexLocker lock(&m_mutex);
    if (silent)
        m_silent.insert(request);
    else
        m_silent.remove(request);
}

void FakeGatewayModule::setDomainReplyWithoutMark(bool without)
{
    QMutexLocker lock(&m_mutex);
    m_domainWithoutMark = without;
}

QByteArray FakeGatewayModule::announcementContent() const
{
    QByteArray content(25, '\0');
    content[20] = char(0xFB);
    // A 6-byte MAC is followed by two zeros, so the content is 33 bytes whatever the MAC's length.
    // The constructor cut m_mac to 8 bytes and nothing changes it later, so no lock is taken.
    return content + m_mac + QByteArray(8 - m_mac.size(), '\0');
}

std::optional<QByteArray> FakeGatewayModule::reply(const FakeBusPacket &request)
{
    const QByteArray &c = request.content;
    if (request.opcode != 0x2024 || c.isEmpty())
        return std::nullopt;
    const int sub = fakeByte(c, 0);
    // Silence is tested before refusal and before the switch, so a silent write also stores
    // nothing.
    if (m_silent.contains(sub))
        return std::nullopt;
    const bool refused = m_refused.contains(sub);
    const int mark = refused ? kRefusal : kSuccess;
    switch (sub) {
    case ReadServer: {
        if (refused)
            return fakeBytes({sub, mark});
        const Settings &s = m_settings;
        // The password field is exactly 4 bytes: "ab" is sent as a, b, 0, 0 and a longer one is
        // cut, which keeps the kind at byte 12.
        QByteArray password = s.password.left(4);
        password += QByteArray(4 - password.size(), '\0');
        return fakeBytes({sub, mark, s.server[0], s.server[1], s.server[2], s.server[3], s.port >> 8, s.port})
            + password + fakeBytes({s.kind});
    }
    case WriteServer:
        // Sub-command, 4 address bytes, 2 port bytes, 4 password bytes and the kind make 12; a
        // shorter write is ignored whole.
        if (c.size() < 12)
            return std::nullopt;
        if (!refused) {
            for (int i = 0; i < 4; ++i)
                m_settings.server[i] = quint8(fakeByte(c, 1 + i));
            // High byte first: 0x17 and 0x70 give 0x1770, which is 6000.
            m_settings.port = quint16((fakeByte(c, 5) << 8) | fakeByte(c, 6));
            m_settings.password = upToZero(c.mid(7, 4));
            m_settings.kind = fakeByte(c, 11);
        }
        return fakeBytes({sub, mark});
    case ReadDomain: {
        if (fakeByte(c, 1) != 0x01)
            return std::nullopt;
        QByteArray text = m_domain + QByteArray(kDomainBytes - m_domain.size(), '\0');
        return m_domainWithoutMark ? fakeBytes({sub, 0x01}) + text : fakeBytes({sub, 0x01, kSuccess}) + text;
    }
    case WriteDomain:
        if (fakeByte(c, 1) != 0x01)
            return std::nullopt;
        if (!refused)
            m_domain = upToZero(c.mid(2, kDomainBytes));
        return fakeBytes({sub, 0x01, mark});
    default:
        return std::nullopt;
    }
}
