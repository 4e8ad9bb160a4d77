#pragma once

// Bus packets sent from a plain socket at a steady rate, as a busy installation
// sends them: the n-th leaves n/rate seconds after the first, whatever the
// sending costs.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The bus port (UDP 6000) of a host or a broadcast address.
inline sockaddr_in busPortOf(const QHostAddress &host)
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(6000);
    to.sin_addr.s_addr = htonl(host.toIPv4Address());
    return to;
}

class PacedSender
{
public:
    PacedSender(int socket, const sockaddr_in &to, int rate)
        : m_socket(socket), m_to(to), m_rate(rate)
    {
        m_clock.start();
    }

    // Waits for the packet's moment, then sends it.
    void send(const QByteArray &packet)
    {
        while (m_clock.nsecsElapsed() < m_sent * 1000000000 / m_rate)
            QThread::usleep(50);
        ::sendto(m_socket, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr *>(&m_to),
                 sizeof m_to);
        ++m_sent;
    }

private:
    int m_socket;
    sockaddr_in m_to;
    qint64 m_rate;
    qint64 m_sent = 0;
    QElapsedTimer m_clock;
};
