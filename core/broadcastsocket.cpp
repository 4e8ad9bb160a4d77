#include "core/broadcastsocket.h"

#include "core/crc16.h"
#include "core/globals.h"
#include "core/hostaddress.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>

#include <cstring>

namespace {

constexpr int kSafetyCheckMs = 1000;
constexpr int kConnectWaitMs = 3000;
constexpr int kRelayFrameCapacity = 256;

enum NetStyle { LocalNetwork = 0, CloudServer = 1, DnsServer = 2 };

// The first IPv4 address of a lookup, else its first address: the UDP sockets
// of the link speak IPv4 only.
QHostAddress preferredAddress(const QList<QHostAddress> &addresses)
{
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

// Replies that come while the reading thread waits for a processor wait in the system's buffer, not lost.
void holdBursts(QUdpSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, BroadcastSocket::kUdpReceiveBuffer);
}

// The batch hooks around the frames one read delivers: `begins` at its first
// delivery, `ends` when the read returns. The end is the one taken at the
// begin, so the two pair even if the hooks change meanwhile.
class ReadBatchScope
{
public:
    ReadBatchScope(const BroadcastSocket::BatchHook &begins, const BroadcastSocket::BatchHook &ends)
        : m_begins(begins)
        , m_ends(ends)
    {
    }
    ~ReadBatchScope()
    {
        if (m_began)
            m_endsTaken();
    }
    ReadBatchScope(const ReadBatchScope &) = delete;
    ReadBatchScope &operator=(const ReadBatchScope &) = delete;

    void delivering()
    {
        if (m_began || !m_begins || !m_ends)
            return;
        m_began = true;
        m_endsTaken = m_ends;
        m_begins();
    }

private:
    const BroadcastSocket::BatchHook &m_begins;
    const BroadcastSocket::BatchHook &m_ends;
    BroadcastSocket::BatchHook m_endsTaken;
    bool m_began = false;
};

void dropSocket(QAbstractSocket *&socket, QObject *owner)
{
    if (!socket)
        return;
    // Detached first: closing must neither report a disconnection nor read.
    socket->disconnect(owner);
    if (socket->isOpen())
        socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

} // namespace

BroadcastSocket::BroadcastSocket(QObject *parent)
    : QObject(parent)
{
    connect(&m_safetyTimer, &QTimer::timeout, this, &BroadcastSocket::slotsSafetyCheck);
    // Exit and a stop signal end the application: nothing more is read, and of
    // what was read only the panel frames are still delivered.
    connect(this, &BroadcastSocket::signalsClosed, this, &BroadcastSocket::finishReading);
}

BroadcastSocket::~BroadcastSocket()
{
    closeSockets();
}

void BroadcastSocket::setLocalAddress(quint8 subnet, quint8 device)
{
    m_localSubnet = subnet;
    m_localDevice = device;
}

void BroadcastSocket::localAddress(quint8 &subnet, quint8 &device) const
{
    subnet = m_localSubnet;
    device = m_localDevice;
}

void BroadcastSocket::setReadBatchHooks(BatchHook begins, BatchHook ends)
{
    m_batchBegins = std::move(begins);
    m_batchEnds = std::move(ends);
}

void BroadcastSocket::report(const QString &text)
{
    emit signalsNetworkConnectState(false, text);
}

void BroadcastSocket::closeSockets()
{
    // The thread ends before the sockets it reads close; what the old link read is
    // dropped, so none of it reaches the next link's listeners: the panel frames kept
    // at a stop too, should a project switch that the stop interrupted reopen the link.
    stopReading();
    logUndeliveredPanelFrames(m_closingFrames.size());
    m_closingFrames.clear();
    m_sinceStop.invalidate();
    ++m_closes;
    QAbstractSocket *udp = m_udpSocket;
    QAbstractSocket *tcp = m_tcpSocket;
    QAbstractSocket *relay = m_relaySocket;
    dropSocket(udp, this);
    dropSocket(tcp, this);
    dropSocket(relay, this);
    m_udpSocket = nullptr;
    m_tcpSocket = nullptr;
    m_relaySocket = nullptr;
    m_stream.clear();
    m_queuedReads.clear();
}

void BroadcastSocket::stopReading()
{
    m_reader.stop();
    m_queuedReads.remove(m_readerNotifier);
}

void BroadcastSocket::finishReading()
{
    // The first stop starts the time: Exit followed by a stop signal ends no later.
    if (!m_sinceStop.isValid())
        m_sinceStop.start();
    for (BusReader::Datagram &datagram : m_reader.stopKeepingPanelFrames())
        m_closingFrames.push_back(std::move(datagram));
    m_queuedReads.remove(m_readerNotifier);
}

void BroadcastSocket::deliverReadPanelFrames()
{
    // Taken first: a listener's event loop may call this again meanwhile.
    std::deque<BusReader::Datagram> frames;
    frames.swap(m_closingFrames);
    const QElapsedTimer sinceStop = m_sinceStop;
    m_sinceStop.invalidate();
    ReadBatchScope batch(m_batchBegins, m_batchEnds);
    bool fromGateway = false;
    for (size_t taken = 0; taken < frames.size(); ++taken) {
        // A flood's presses must not hold the end: what the stop's time leaves is dropped.
        if (sinceStop.hasExpired(m_closingDeliveryMs)) {
            logUndeliveredPanelFrames(frames.size() - taken);
            return;
        }
        const BusReader::Datagram &datagram = frames[taken];
        quint8 *buffer = receiveBuffer();
        if (!acceptQueued(datagram, buffer, fromGateway))
            continue;
        batch.delivering();
        deliver(buffer, datagram.bytes.size(), fromGateway, QHostAddress(datagram.sender), datagram.senderPort);
    }
}

void BroadcastSocket::logUndeliveredPanelFrames(size_t count)
{
    if (count > 0)
        qWarning().noquote() << QStringLiteral("Bus link: %1 panel frames read at the stop were not delivered").arg(count);
}

void BroadcastSocket::watch(QUdpSocket *socket, BusReader::Socket which)
{
    if (!m_readerNotifier) {
        m_readerNotifier = new QSocketNotifier(m_reader.readyDescriptor(), QSocketNotifier::Read, this);
        connect(m_readerNotifier, &QSocketNotifier::activated, this, [this] {
            m_reader.clearReady();
            readQueue();
        });
    }
    m_reader.watch(int(socket->socketDescriptor()), which);
}

bool BroadcastSocket::openNetwork()
{
    using BusFrame::kBusPort;
    m_connected = false;
    closeSockets();
    for (auto it = m_relayLookups.cbegin(); it != m_relayLookups.cend(); ++it)
        QHostInfo::abortHostLookup(it.key());
    m_relayLookups.clear();
    m_relayHosts.clear();
    m_heldRelayFrames.clear();
    m_relayPeers.clear();

    const int mode = g_networkType;
    switch (mode) {
    case CloudServer:
        if (g_serverIp.isEmpty()) {
            report(tr("invalid server ip or domain name!"));
            return false;
        }
        if (g_ipPortMac.isEmpty()) {
            report(tr("invalid mac address!"));
            return false;
        }
        if (!resolveHost(g_serverIp)) {
            report(QStringLiteral("failed to parse host name %1!").arg(g_serverIp));
            return false;
        }
        m_tcpSocket = new QTcpSocket(this);
        // Frames are read a batch per turn: unbounded, a flood would pile up in this buffer.
        m_tcpSocket->setReadBufferSize(kTcpReadBuffer);
        connect(m_tcpSocket, &QTcpSocket::readyRead, this, &BroadcastSocket::readTcp);
        connect(m_tcpSocket, &QTcpSocket::disconnected, this, &BroadcastSocket::disconnected);
        m_tcpSocket->connectToHost(m_serverAddress, BusFrame::kCloudPort, QIODevice::ReadWrite,
                                   QAbstractSocket::AnyIPProtocol);
        if (!m_tcpSocket->waitForConnected(kConnectWaitMs)) {
            report(QStringLiteral("failed to connect to %1!").arg(m_serverAddress));
            return false;
        }
        m_targetAddress = QHostAddress(m_serverAddress);
        m_connected = true;
        finishOpen();
        return true;

    case DnsServer:
        if (g_domainName.isEmpty()) {
            report(tr("invalid domain name by router!"));
            return false;
        }
        if (g_ipPortMac.isEmpty()) {
            report(tr("invalid mac address!"));
            return false;
        }
        if (!resolveHost(g_domainName)) {
            report(QStringLiteral("failed to parse host name %1!").arg(g_domainName));
            return false;
        }
        if (!bindUdp(QHostAddress::AnyIPv4)) {
            report(QStringLiteral("failed to bind %1!").arg(kBusPort));
            return false;
        }
        m_targetAddress = QHostAddress(m_domainAddress);
        finishOpen();
        return true;

    case LocalNetwork: {
        m_targetAddress = broadcastAddressOf();
        // Bound to the any-address so that the LAN's broadcasts arrive as well
        // (a socket bound to one unicast address does not get them on Linux).
        // The host address must still be one of this machine's, as a bind to it would.
        const QHostAddress host(g_hostIp);
        const bool foreignHost = !host.isNull() && !QNetworkInterface::allAddresses().contains(host);
        // Only the addresses of interfaces that are up count as this machine's; one that is
        // down keeps its address, and no bind was tried.
        if (foreignHost && isOnInterfaceNotUp(host)) {
            report(QStringLiteral("the network interface of %1 is not up!").arg(g_hostIp));
            return false;
        }
        if (foreignHost || !bindUdp(QHostAddress::AnyIPv4)) {
            report(QStringLiteral("failed to bind %1:%2!").arg(g_hostIp, QString::number(kBusPort)));
            return false;
        }
        finishOpen();
        return true;
    }

    default:
        qWarning() << "network type" << mode << "is not a connection mode";
        report(tr("invalid network type %1!").arg(mode));
        return false;
    }
}

bool BroadcastSocket::bindUdp(const QHostAddress &address)
{
    m_udpSocket = new QUdpSocket(this);
    if (m_udpSocket->bind(address, BusFrame::kBusPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        holdBursts(m_udpSocket);
        watch(m_udpSocket, BusReader::Socket::Link);
        return true;
    }
    qDebug() << "bind failed:" << m_udpSocket->errorString();
    QAbstractSocket *socket = m_udpSocket;
    dropSocket(socket, this);
    m_udpSocket = nullptr;
    return false;
}

void BroadcastSocket::finishOpen()
{
    m_stream.clear();
    resetHeader();
    m_safetyTimer.stop();
    m_safetyTimer.start(kSafetyCheckMs);
}

bool BroadcastSocket::resolveHost(const QString &host)
{
    QString *resolved = nullptr;
    if (g_networkType == CloudServer)
        resolved = &m_serverAddress;
    else if (g_networkType == DnsServer)
        resolved = &m_domainAddress;
    else
        return false;
    resolved->clear();

    QHostAddress address;
    if (!address.setAddress(host))
        address = preferredAddress(QHostInfo::fromName(host).addresses());
    if (address.isNull())
        return false;
    *resolved = address.toString();
    return true;
}

// ---- send buffer ----------------------------------------------------------

void BroadcastSocket::resetHeader()
{
    dottedQuadBytes(g_hostIp, m_sendBuffer);
    std::memcpy(m_sendBuffer + 4, BusFrame::kProtocolTag, sizeof BusFrame::kProtocolTag);
    m_sendBuffer[14] = 0xAA;
    m_sendBuffer[15] = 0xAA;
    m_count = BusFrame::kHeadSize;
}

void BroadcastSocket::buildPacket(quint8 lengthByte, quint16 opcode, quint8 targetSubnet,
                                  quint8 targetDevice, const quint8 *content, int contentLength)
{
    std::memset(m_sendBuffer + BusFrame::kHeadSize, 0, sizeof m_sendBuffer - BusFrame::kHeadSize);
    m_sendBuffer[16] = lengthByte;
    m_sendBuffer[17] = m_localSubnet;
    m_sendBuffer[18] = m_localDevice;
    BusFrame::writeU16(m_sendBuffer + 19, BusFrame::kOwnDeviceType);
    BusFrame::writeU16(m_sendBuffer + 21, opcode);
    m_sendBuffer[23] = targetSubnet;
    m_sendBuffer[24] = targetDevice;
    m_count = 25;
    for (int i = 0; content && i < contentLength; ++i)
        appendByte(content[i]);
}

void BroadcastSocket::clearPacket()
{
    std::memset(m_sendBuffer + BusFrame::kHeadSize, 0, sizeof m_sendBuffer - BusFrame::kHeadSize);
    m_count = BusFrame::kHeadSize;
}

bool BroadcastSocket::appendByte(quint8 byte)
{
    if (m_count > BusFrame::kBufferSize - 2)
        return false;
    m_sendBuffer[m_count++] = byte;
    return true;
}

bool BroadcastSocket::appendRelayedPacket(const quint8 *data, int n)
{
    if (!data || n < 5 || m_count + n > BusFrame::kBufferSize - 4)
        return false;
    m_sendBuffer[m_count++] = data[0];
    m_sendBuffer[m_count++] = m_localSubnet;
    m_sendBuffer[m_count++] = m_localDevice;
    m_sendBuffer[m_count++] = 0xFF;
    m_sendBuffer[m_count++] = 0xFE;
    std::memcpy(m_sendBuffer + m_count, data + 1, size_t(n - 1));
    m_count += n - 1;
    return true;
}

// ---- sending ----------------------------------------------------------------

void BroadcastSocket::sendCommand(quint8 lengthByte, quint16 opcode, quint8 targetSubnet,
                                  quint8 targetDevice, const quint8 *content, int contentLength)
{
    buildPacket(lengthByte, opcode, targetSubnet, targetDevice, content, contentLength);
    sendPacket();
}

void BroadcastSocket::sendPacket()
{
    const int lengthByte = m_sendBuffer[16];
    // The CRC's extent comes from the length byte; below 2 it would run off the buffer.
    if (lengthByte < 2) {
        qWarning() << "packet with length byte" << lengthByte << "not sent";
        return;
    }
    crc16Append(m_sendBuffer + BusFrame::kHeadSize, quint16(lengthByte - 2));
    sendFrame(m_sendBuffer, qMin<qint64>(m_count + 2, BusFrame::kBufferSize));
}

void BroadcastSocket::sendRaw(const quint8 *bytes, qint64 length)
{
    if (bytes && length > 0)
        sendFrame(bytes, length);
}

void BroadcastSocket::tap(const quint8 *bytes, qint64 length, const QString &address, quint16 port)
{
    if (m_sendTap)
        m_sendTap(QByteArray(reinterpret_cast<const char *>(bytes), int(length)), address, port);
}

void BroadcastSocket::sendFrame(const quint8 *bytes, qint64 length)
{
    if (g_networkType != CloudServer) {
        tap(bytes, length, m_targetAddress.toString(), BusFrame::kBusPort);
        sendDatagram(m_udpSocket, bytes, length, m_targetAddress, BusFrame::kBusPort);
        return;
    }
    tap(bytes, length, m_serverAddress, BusFrame::kCloudPort);
    if (!m_tcpSocket || !m_tcpSocket->isValid() || !m_tcpSocket->isOpen())
        return;
    if (!m_tcpSocket->isWritable() || m_tcpSocket->state() != QAbstractSocket::ConnectedState) {
        report(QStringLiteral("disconnect from %1,can not write data!").arg(m_serverAddress));
        return;
    }
    qint64 written = 0;
    while (written < length) {
        const qint64 n = m_tcpSocket->write(reinterpret_cast<const char *>(bytes) + written, length - written);
        if (n <= 0)
            break;
        written += n;
    }
    m_tcpSocket->flush();
    if (written < length)
        qDebug() << QStringLiteral("failed to send data to %1:%2 [%3]")
                        .arg(m_targetAddress.toString()).arg(BusFrame::kCloudPort).arg(written);
}

bool BroadcastSocket::sendDatagram(QUdpSocket *socket, const quint8 *bytes, qint64 length,
                                   const QHostAddress &address, quint16 port)
{
    if (!socket || !socket->isValid())
        return false;
    const qint64 sent = socket->writeDatagram(reinterpret_cast<const char *>(bytes), length, address, port);
    if (sent < length) {
        qDebug() << QStringLiteral("failed to send data to %1:%2 [%3]")
                        .arg(address.toString()).arg(port).arg(sent);
        return false;
    }
    return true;
}

void BroadcastSocket::sendRawTo(const quint8 *bytes, qint64 length, const QHostAddress &address, quint16 port)
{
    if (!bytes || length <= 0)
        return;
    tap(bytes, length, address.toString(), port);
    // The cloud-server mode has no UDP socket of its own: relay frames then
    // leave by the link's relay socket, which takes replies from their addresses only.
    QUdpSocket *socket = (m_udpSocket && m_udpSocket->isValid()) ? m_udpSocket : relaySocket();
    // Relay replies are taken from the addresses relay frames went to, and from no other.
    m_relayPeers.insert(address.toString());
    sendDatagram(socket, bytes, length, address, port);
}

QUdpSocket *BroadcastSocket::relaySocket()
{
    if (m_relaySocket)
        return m_relaySocket;
    m_relaySocket = new QUdpSocket(this);
    if (!m_relaySocket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        qDebug() << "relay socket bind failed:" << m_relaySocket->errorString();
        QAbstractSocket *socket = m_relaySocket;
        dropSocket(socket, this);
        m_relaySocket = nullptr;
    } else {
        holdBursts(m_relaySocket);
        watch(m_relaySocket, BusReader::Socket::Relay);
    }
    return m_relaySocket;
}

void BroadcastSocket::sendRelayedCommand(const QString &serverHost, const QByteArray &password,
                                         const QByteArray &gatewayId, quint8 lengthByte, quint16 opcode,
                                         quint8 targetSubnet, quint8 targetDevice,
                                         const quint8 *content, int contentLength)
{
    if (serverHost.trimmed().isEmpty())
        return;
    buildPacket(lengthByte, opcode, targetSubnet, targetDevice, content, contentLength);
    if (lengthByte < 2)
        return;
    crc16Append(m_sendBuffer + BusFrame::kHeadSize, quint16(lengthByte - 2));
    quint8 frame[kRelayFrameCapacity];
    const int size = buildCloudRelayFrame(frame, sizeof frame, m_sendBuffer, m_count + 2, password, gatewayId);
    if (size == 0)
        return;

    // The poll timer calls this every second: a host name is looked up once,
    // without blocking, and the answer is kept until the link reopens.
    QHostAddress address;
    if (!address.setAddress(serverHost))
        address = m_relayHosts.value(serverHost);
    if (!address.isNull()) {
        sendRawTo(frame, size, address, BusFrame::kBusPort);
        return;
    }
    m_heldRelayFrames.insert(serverHost, QByteArray(reinterpret_cast<const char *>(frame), size));
    for (const QString &pending : qAsConst(m_relayLookups)) {
        if (pending == serverHost)
            return;
    }
    const int id = QHostInfo::lookupHost(serverHost, this, [this](const QHostInfo &info) {
        relayLookedUp(info);
    });
    m_relayLookups.insert(id, serverHost);
}

void BroadcastSocket::relayLookedUp(const QHostInfo &info)
{
    const QString host = m_relayLookups.take(info.lookupId());
    if (host.isEmpty())
        return;
    const QHostAddress address = preferredAddress(info.addresses());
    const QByteArray frame = m_heldRelayFrames.take(host);
    if (address.isNull()) {
        qDebug() << "relay host" << host << "not found";
        return;
    }
    m_relayHosts.insert(host, address);
    if (!frame.isEmpty())
        sendRawTo(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), address, BusFrame::kBusPort);
}

// ---- receiving --------------------------------------------------------------

bool BroadcastSocket::acceptDatagram(const QHostAddress &sender, const quint8 *buffer, qint64 length) const
{
    const QString from = sender.toString();
    switch (g_networkType) {
    case CloudServer:
        return from == g_hostIp || from == m_serverAddress;
    case DnsServer:
        if (from == g_hostIp || from == m_domainAddress)
            return true;
        // The relay's answers come from the server the weather station is read through.
        return isCloudFrame(buffer, length) && m_relayPeers.contains(from);
    default:
        // Cloud frames in this mode can only be relay replies.
        if (isCloudFrame(buffer, length))
            return m_relayPeers.contains(from);
        // The last servers' own datagrams stay out after a switch to the local network.
        if (!m_serverAddress.isEmpty() && from == m_serverAddress)
            return false;
        if (!m_domainAddress.isEmpty() && from == m_domainAddress)
            return false;
        return true;
    }
}

quint8 *BroadcastSocket::receiveBuffer()
{
    if (m_deliveryDepth == 0)
        return m_receiveBuffer;
    const size_t index = size_t(m_deliveryDepth - 1);
    if (m_nestedBuffers.size() <= index)
        m_nestedBuffers.resize(index + 1, QByteArray(BusFrame::kBufferSize, '\0'));
    return reinterpret_cast<quint8 *>(m_nestedBuffers[index].data());
}

void BroadcastSocket::deliver(quint8 *buffer, qint64 length, bool fromPeer, const QHostAddress &sender,
                              quint16 senderPort)
{
    // Kept per delivery: a listener's nested event loop may deliver others meanwhile.
    const bool outer = m_deliveringFromPeer;
    const QHostAddress outerSender = m_deliverySender;
    const quint16 outerPort = m_deliverySenderPort;
    m_deliveringFromPeer = fromPeer;
    m_deliverySender = sender;
    m_deliverySenderPort = senderPort;
    ++m_deliveryDepth;
    emit dataIsComming(buffer, length);
    --m_deliveryDepth;
    m_deliveringFromPeer = outer;
    m_deliverySender = outerSender;
    m_deliverySenderPort = outerPort;
}

bool BroadcastSocket::deliveringFromRelayHost(const QString &serverHost) const
{
    if (m_deliverySender.isNull())
        return false;
    QHostAddress address;
    if (!address.setAddress(serverHost))
        address = m_relayHosts.value(serverHost);
    if (address.isNull())
        return false;
    // An IPv4 sender may be seen as its IPv6-mapped form.
    return m_deliverySender.isEqual(address, QHostAddress::TolerantConversion);
}

void BroadcastSocket::readTcp()
{
    QPointer<QTcpSocket> socket = m_tcpSocket;
    if (!socket || m_queuedReads.contains(socket.data()))
        return;
    // A listener may reopen the link: stop once this socket is no longer the link's.
    auto stillCurrent = [&] { return socket && socket == m_tcpSocket; };
    ReadBatchScope batch(m_batchBegins, m_batchEnds);
    QElapsedTimer spent;
    spent.start();
    int frames = 0;
    while (stillCurrent()) {
        if (frames >= kReadBatch || (frames > 0 && spent.hasExpired(m_readBatchMs))) {
            if (socket->bytesAvailable() > 0 || m_stream.pendingBytes() > 0)
                continueReading(socket);
            return;
        }
        quint8 *buffer = receiveBuffer();
        std::memset(buffer, 0, BusFrame::kBufferSize);
        const qint64 size = m_stream.takeFrame(buffer);
        if (size > 0) {
            ++frames;
            batch.delivering();
            // Only the cloud-server mode has a connection, and it goes to the server.
            deliver(buffer, size, true, QHostAddress(), 0);
            continue;
        }
        // Read a buffer's worth at a time, and only once the frames before it are out:
        // every complete frame of a burst of any size is delivered, and only the start
        // of a frame still arriving is kept.
        char chunk[BusFrame::kBufferSize];
        const qint64 n = socket->bytesAvailable() > 0 ? socket->read(chunk, sizeof chunk) : 0;
        if (n <= 0)
            return;
        m_stream.append(chunk, n);
    }
}

void BroadcastSocket::readQueue()
{
    if (!m_readerNotifier || m_queuedReads.contains(m_readerNotifier))
        return;
    // A listener may reopen the link: stop once the link this batch reads for has gone.
    const quint64 closes = m_closes;
    ReadBatchScope batch(m_batchBegins, m_batchEnds);
    QElapsedTimer spent;
    spent.start();
    BusReader::Datagram datagram;
    for (int read = 0; closes == m_closes; ++read) {
        if (read >= kReadBatch || (read > 0 && spent.hasExpired(m_readBatchMs))) {
            if (m_reader.hasQueued())
                continueReading(m_readerNotifier);
            return;
        }
        if (!m_reader.take(datagram))
            return;
        quint8 *buffer = receiveBuffer();
        bool fromGateway = false;
        if (acceptQueued(datagram, buffer, fromGateway)) {
            batch.delivering();
            deliver(buffer, datagram.bytes.size(), fromGateway, QHostAddress(datagram.sender), datagram.senderPort);
        }
    }
}

bool BroadcastSocket::acceptQueued(const BusReader::Datagram &datagram, quint8 *buffer, bool &fromGateway) const
{
    const qint64 n = datagram.bytes.size();
    std::memcpy(buffer, datagram.bytes.constData(), size_t(n));
    std::memset(buffer + n, 0, size_t(BusFrame::kBufferSize - n));
    const QHostAddress from(datagram.sender);
    const bool relay = datagram.socket == BusReader::Socket::Relay;
    const QString sender = from.toString();
    fromGateway = !relay && g_networkType == DnsServer && sender == m_domainAddress;
    return relay ? m_relayPeers.contains(sender) : acceptDatagram(from, buffer, n);
}

void BroadcastSocket::continueReading(QObject *source)
{
    if (m_queuedReads.contains(source))
        return;
    m_queuedReads.insert(source);
    const QPointer<QObject> alive = source;
    QMetaObject::invokeMethod(
        this,
        [this, alive, source] {
            // Once deleted, its address may be a newer socket's, whose own turn this is not.
            if (!alive)
                return;
            m_queuedReads.remove(source);
            // A socket the link has dropped meanwhile is not read.
            if (source == m_readerNotifier)
                readQueue();
            else if (source == m_tcpSocket)
                readTcp();
        },
        Qt::QueuedConnection);
}

void BroadcastSocket::slotsSafetyCheck()
{
    // What the reading thread queued and no wake-up announced is delivered all the same.
    if (m_readerNotifier && m_reader.hasQueued())
        readQueue();
}

void BroadcastSocket::disconnected()
{
    if (m_connected)
        report(QStringLiteral("disconnect from %1!").arg(m_serverAddress));
}

// ---- accept tests -------------------------------------------------------------

bool BroadcastSocket::isPacketForMe(const quint8 *buffer, qint64 length)
{
    return isBusPacketFor(buffer, length, g_broadcastSocket.m_localSubnet, g_broadcastSocket.m_localDevice);
}

bool BroadcastSocket::isLongPacketValid(const quint8 *buffer, qint64 length)
{
    return isLongBusPacket(buffer, length);
}

bool BroadcastSocket::isCloudFrameValid(const quint8 *buffer, qint64 length)
{
    return isCloudFrame(buffer, length);
}
