/*
 * Connects the fake bus to a UDP socket. Each datagram from another host is recorded, offered to
 * the login answerer and, if that gives no answer, dispatched to the devices, whose replies are
 * scheduled and sent back. Whether listen() was given a broadcast address decides both the binding
 * and how replies travel, so it has to come before any traffic.
 */
#include "tests/support/fakeinstallation.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

FakeInstallation::FakeInstallation(QObject *parent)
    : FakeBus(parent)
{
}

FakeInstallation::~FakeInstallation() = default;

bool FakeInstallation::listen(const QHostAddress &address, const QHostAddress &broadcast, quint16 port)
{
    // Dropping the former socket lets listen() be called again with another address or port.
    delete m_socket;
    m_socket = new QUdpSocket(this);
    setOwnAddress(address);
    m_broadcast = broadcast;
    // A LAN host binds to any IPv4 address so that it also receives broadcasts; a gateway hears
    // only its own address.
    const QHostAddress bindAddress = broadcast.isNull() ? address : QHostAddress(QHostAddress::AnyIPv4);
    if (!m_socket->bind(bindAddress, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    connect(m_socket, &QUdpSocket::readyRead, this, &FakeInstallation::readPending);
    return true;
}

void FakeInstallation::send(const QByteArray &bytes, const QHostAddress &to, quint16 port)
{
    if (m_socket)
        m_socket->writeDatagram(bytes, to, port);
}

void FakeInstallation::broadcast(const QByteArray &bytes)
{
    send(bytes, m_broadcast.isNull() ? QHostAddress(QHostAddress::Broadcast) : m_broadcast);
}

void FakeInstallation::readPending()
{
    // Drains the queue, because QUdpSocket does not emit readyRead again while an earlier datagram
    // is left unread.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        // Its own broadcasts come back to it.
        if (datagram.senderAddress().toIPv4Address() == ownAddress().toIPv4Address())
            continue;
        record(datagram.data());
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        // A silenced login yields no answer here, so its frame still goes on to dispatch().
        if (const std::optional<QByteArray> answer = m_login.answer(datagram.data())) {
            send(*answer, sender, senderPort);
            continue;
        }
        const QList<Reply> replies = dispatch(datagram.data());
        for (const Reply &reply : replies) {
            // Without a broadcast address the device's own route is overridden and replies go to
            // the sender alone.
            const FakeBusDevice::Route route = m_broadcast.isNull() ? FakeBusDevice::Route::Unicast
                                                                    : reply.device->route();
            // Route and sender are captured by value because they are locals of this loop. A route
            // that is neither Unicast nor Broadcast passes both tests and sends the frame twice,
            // once each way.
            schedule(reply, [this, route, sender, senderPort](const QByteArray &frame) {
                if (route != FakeBusDevice::Route::Unicast)
                    broadcast(frame);
                if (route != FakeBusDevice::Route::Broadcast)
                    send(frame, sender, senderPort);
            });
        }
    }
}
