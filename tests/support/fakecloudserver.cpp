/*
 * Turns TCP bytes and relayed UDP datagrams from a client into bus frames, hands them to the
 * shared dispatch and sends the device replies back the way they came. On TCP, readClient() cuts
 * frames out of m_stream and lets m_login try each one first. On UDP, readRelay() unwraps the
 * inner packet and wraps each reply again. Both run from socket signals, so nothing moves until
 * listen() has been called and the event loop runs.
 */
#include "tests/support/fakecloudserver.h"

#include "core/busframe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

FakeCloudServer::FakeCloudServer(QObject *parent)
    : FakeBus(parent)
{
}

FakeCloudServer::~FakeCloudServer() = default;

bool FakeCloudServer::listen(const QHostAddress &address, quint16 tcpPort, quint16 relayPort)
{
    setOwnAddress(address);
    m_server = new QTcpServer(this);
    if (!m_server->listen(address, tcpPort))
        return false;
    connect(m_server, &QTcpServer::newConnection, this, &FakeCloudServer::acceptClient);
    m_relay = new QUdpSocket(this);
    if (!m_relay->bind(address, relayPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    connect(m_relay, &QUdpSocket::readyRead, this, &FakeCloudServer::readRelay);
    return true;
}

bool FakeCloudServer::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

// Pumps events while it waits, as acceptClient() needs the event loop to run before m_client can
// be set.
bool FakeCloudServer::waitForClient(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!hasClient() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return hasClient();
}

void FakeCloudServer::sendToClient(const QByteArray &bytes)
{
    if (m_client) {
        m_client->write(bytes);
        m_client->flush();
    }
}

void FakeCloudServer::closeClient()
{
    if (m_client)
        m_client->disconnectFromHost();
}

void FakeCloudServer::acceptClient()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_client)
            m_client->deleteLater();
        m_client = socket;
        // Half a frame left by the former client would otherwise be joined to the new one's first
        // bytes.
        m_stream.clear();
        connect(socket, &QTcpSocket::readyRead, this, &FakeCloudServer::readClient);
    }
}

void FakeCloudServer::readClient()
{
    if (!m_client)
        return;
    m_stream.append(m_client->readAll());
    for (;;) {
        const qint64 size = busStreamFrameSize(reinterpret_cast<const quint8 *>(m_stream.constData()),
                                               m_stream.size());
        if (size < 0) {
            // No frame starts here: one byte is dropped and the search goes on from the next.
            m_stream.remove(0, 1);
            continue;
        }
        // The frame is not complete yet, so the bytes stay for the next readyRead. With 40 bytes
        // held and a size of 30, one frame is cut and 10 bytes wait.
        if (size == 0 || size > m_stream.size())
            return;
        const QByteArray frame = m_stream.left(int(size));
        m_stream.remove(0, int(size));
        record(frame);
        if (const std::optional<QByteArray> answer = m_login.answer(frame)) {
            sendToClient(*answer);
            continue;
        }
        const QList<Reply> replies = dispatch(frame);
        for (const Reply &reply : replies)
            schedule(reply, [this](const QByteArray &bytes) { sendToClient(bytes); });
    }
}

void FakeCloudServer::readRelay()
{
    while (m_relay->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_relay->receiveDatagram();
        const QByteArray frame = datagram.data();
        const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
        // The size test comes before the opcode is read, and leaves room for the head and the two
        // closing bytes cut off below.
        if (!isCloudFrame(data, frame.size()) || frame.size() < BusFrame::kRelayHeadSize + 2
            || BusFrame::readU16(data + 4) != BusFrame::kRelayCommand)
            continue;
        // Kept before the relay result is looked at, so refused frames are listed too; their inner
        // packet is neither recorded nor dispatched.
        m_relayFrames.append(frame);
        emit relayFrameReceived(frame);

        const QByteArray gatewayId = frame.mid(11, 8);
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        // Captures copies, as a scheduled reply may go out after this datagram is gone.
        auto answer = [this, gatewayId, sender, senderPort](int result, const QByteArray &inner) {
            const QByteArray body = QByteArray(1, '\0') + gatewayId + QByteArray(1, char(result)) + inner;
            m_relay->writeDatagram(makeFakeCloudFrame(BusFrame::kRelayReplyCommand, body), sender, senderPort);
        };
        if (m_relayResult != 0) {
            // No packet to carry: one byte in its place, as a relay reply has at least 19 bytes.
            answer(m_relayResult, QByteArray(1, '\0'));
            continue;
        }
        const QByteArray inner = frame.mid(BusFrame::kRelayHeadSize, frame.size() - BusFrame::kRelayHeadSize - 2);
        record(inner);
        const QList<Reply> replies = dispatch(inner);
        for (const Reply &reply : replies)
            schedule(reply, [answer](const QByteArray &bytes) { answer(0, bytes); });
    }
}
