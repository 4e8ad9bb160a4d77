#pragma once

// The cloud server of a fake installation: the link's TCP connection on port
// 6010 (packets in, device replies out) and the relay of CC CC 00 B2 frames on
// UDP port 6000 at the same address, answered by 00 B3 frames carrying the
// relay result and, on success, the device's reply (else a zero byte).

#include "tests/support/fakebus.h"
#include "tests/support/fakeloginanswer.h"

#include <QPointer>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

class FakeCloudServer : public FakeBus
{
    Q_OBJECT

public:
    explicit FakeCloudServer(QObject *parent = nullptr);
    ~FakeCloudServer() override;

    bool listen(const QHostAddress &address, quint16 tcpPort = 6010, quint16 relayPort = 6000);

    bool hasClient() const;
    bool waitForClient(int ms = 3000);
    // Written to the connection in one write, exactly as given.
    void sendToClient(const QByteArray &bytes);
    void closeClient();

    // 0 relays to the devices; 1 gateway id error, 2 gateway offline,
    // 3 password error, 4 gateway firmware too old, others as the server sends them.
    void setRelayResult(int result) { m_relayResult = result; }
    // Every relay frame received, whole.
    const QList<QByteArray> &relayFrames() const { return m_relayFrames; }

    // Answers the login frames of the connection (success until told otherwise).
    FakeLoginAnswer &login() { return m_login; }

signals:
    void relayFrameReceived(const QByteArray &frame);

private:
    void acceptClient();
    void readClient();
    void readRelay();

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QUdpSocket *m_relay = nullptr;
    QByteArray m_stream;
    int m_relayResult = 0;
    QList<QByteArray> m_relayFrames;
    FakeLoginAnswer m_login;
};
