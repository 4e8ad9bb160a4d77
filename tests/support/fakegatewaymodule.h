#pragma once

// The project's IP gateway module in the fake installation. It keeps its
// server settings and its domain name and answers the four requests:
//   0x2024 [0x08]                  -> 0x2025 [0x08, F8, a, b, c, d, port (2), password (4), kind]
//   0x2024 [0x09, a..d, port (2), password (4), kind]
//                                  -> 0x2025 [0x09, F8]        (settings kept)
//   0x2024 [0xBC, 0x01]            -> 0x2025 [0xBC, 0x01, F8, domain (48)]
//   0x2024 [0xBD, 0x01, domain (48)]
//                                  -> 0x2025 [0xBD, 0x01, F8]  (domain kept)
// A refused request is answered with 0xF5 in place of F8 (a write then keeps
// nothing); a silent one is not answered at all. While its PRG button is held
// the module broadcasts its join announcement (0x000F) with its MAC.

#include "tests/support/fakestatefuldevice.h"

#include <QSet>

class FakeGatewayModule : public FakeStatefulDevice
{
public:
    struct Settings
    {
        quint8 server[4] = {0, 0, 0, 0};
        quint16 port = 6000;
        QByteArray password;  // at most 4 bytes; zero bytes dropped
        int kind = 0;         // 0 disabled, 1 server address, 2 domain
    };

    // The sub-commands the switches take.
    enum Request : quint8 { ReadServer = 0x08, WriteServer = 0x09, ReadDomain = 0xBC, WriteDomain = 0xBD };

    FakeGatewayModule(quint8 subnet, quint8 device, const QByteArray &mac, quint16 typeCode = 0x0131);

    void setSettings(const Settings &settings);
    Settings settings() const;
    void setDomain(const QByteArray &domain);
    QByteArray domain() const;
    QByteArray mac() const { return m_mac; }

    // Failure switches, per request.
    void setRefused(Request request, bool refused);
    void setSilent(Request request, bool silent);
    // The domain reply without its F8 mark (the text from content byte 2).
    void setDomainReplyWithoutMark(bool without);

    // The announcement's content: mark 0xFB at byte 20, the MAC at 25 to 32.
    QByteArray announcementContent() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    QByteArray m_mac;
    Settings m_settings;
    QByteArray m_domain;
    QSet<int> m_refused;
    QSet<int> m_silent;
    bool m_domainWithoutMark = false;
};
