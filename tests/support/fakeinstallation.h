#pragma once

// Bus devices on UDP port 6000, as on a LAN (bound to the any-address, replies
// by broadcast and/or unicast per device) or as a gateway at one address
// (bound to it, replies by unicast).

#include "tests/support/fakebus.h"
#include "tests/support/fakeloginanswer.h"

class QUdpSocket;

class FakeInstallation : public FakeBus
{
    Q_OBJECT

public:
    explicit FakeInstallation(QObject *parent = nullptr);
    ~FakeInstallation() override;

    // With a broadcast address: a LAN host at `address`. Without: a gateway
    // bound to `address` only.
    bool listen(const QHostAddress &address, const QHostAddress &broadcast = QHostAddress(),
                quint16 port = 6000);

    // Sends bytes as one datagram, as they are (unsolicited packets, malformed data).
    void send(const QByteArray &bytes, const QHostAddress &to, quint16 port = 6000);
    void broadcast(const QByteArray &bytes);

    // As a DNS-server gateway: answers login frames (success until told otherwise).
    FakeLoginAnswer &login() { return m_login; }

private:
    void readPending();

    QUdpSocket *m_socket = nullptr;
    QHostAddress m_broadcast;
    FakeLoginAnswer m_login;
};
