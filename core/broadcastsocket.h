#pragma once

// The one bus link and application-wide signal bus.
//
// The link opens in the connection mode of g_networkType (0 local network: UDP
// broadcasts on port 6000; 1 cloud server: TCP to port 6010; 2 DNS server: UDP
// to the gateway's resolved address), frames and sends bus packets, and hands
// every accepted received frame to the application as dataIsComming.
// The UDP sockets are read as datagrams arrive, on a thread of their own, into
// a bounded queue (BusReader); the TCP connection is read on the GUI thread,
// its stream waiting in the server meanwhile. Delivery takes a bounded batch
// per turn of the event loop and goes on at the next, so that however fast the
// bus talks the window, its input and a stop signal are served between
// batches. A panel's switch frame (an alarm, a service message) overtakes the
// replies that wait; otherwise frames keep their order, and one device's always.

#include "core/busframe.h"
#include "core/busreader.h"
#include "core/busstreamframer.h"
#include "core/messagerecord.h"
#include "core/schedule.h"
#include "core/universalswitchmessage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <deque>
#include <functional>
#include <vector>

class QHostInfo;
class QSocketNotifier;
class QTcpSocket;
class QUdpSocket;

class BroadcastSocket : public QObject
{
    Q_OBJECT

public:
    explicit BroadcastSocket(QObject *parent = nullptr);
    ~BroadcastSocket() override;

    // One turn of the event loop delivers at most this many datagrams or frames,
    // and stops sooner once their delivery has taken this long.
    static constexpr int kReadBatch = 64;
    static constexpr int kReadBatchMs = 5;
    // What the cloud server's connection holds for the link; more waits in the system's
    // buffers, and the server waits, until the link has read on.
    static constexpr qint64 kTcpReadBuffer = 8 * BusFrame::kBufferSize;
    // What the system may hold for a UDP socket of the link while the reading
    // thread waits for a processor: a scene switching a large building answers
    // with thousands of replies at once, and the system's default holds a few
    // hundred. The system caps it at its own limit (net.core.rmem_max).
    static constexpr int kUdpReceiveBuffer = 4 * 1024 * 1024;

    // (Re)opens the link for the current mode; failures are reported by
    // signalsNetworkConnectState(false, text). Blocks for the host lookup of
    // the server or domain and for up to 3000 ms waiting for the TCP connection.
    bool openNetwork();
    // Looks the text up for the current mode (1 server, 2 domain), blocking.
    bool resolveHost(const QString &host);
    // Ends the reading thread, drops what the link has read and not delivered,
    // and closes the sockets.
    void closeSockets();
    // Exit and a stop signal end the reading and keep the panel frames already read
    // (alarms, service messages); this delivers them, in their order, in one read
    // batch, once. The window calls it as it closes, after the pages' own work has
    // ended. What is still undelivered kClosingDeliveryMs after the stop is dropped,
    // counted and logged: a faulty panel's flood must not hold the end.
    void deliverReadPanelFrames();
    // The closing delivery's share of the 3 s in which Exit or a stop signal ends the
    // application; the rest is for the batch's commit, the project file's last close
    // (which waits up to a second for another program that holds the file) and the
    // window's end.
    static constexpr int kClosingDeliveryMs = 1500;

    // The application's own bus address, carried by every packet it builds.
    void setLocalAddress(quint8 subnet, quint8 device);
    void localAddress(quint8 &subnet, quint8 &device) const;
    quint8 localSubnet() const { return m_localSubnet; }
    quint8 localDevice() const { return m_localDevice; }

    // The single entry of every command sender: build the packet, send it.
    void sendCommand(quint8 lengthByte, quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                     const quint8 *content, int contentLength);
    // Appends the CRC to the packet in the send buffer and sends it.
    void sendPacket();
    // Sends ready-made bytes unchanged by the current mode.
    void sendRaw(const quint8 *bytes, qint64 length);
    // Sends ready-made bytes as one UDP datagram to address:port.
    void sendRawTo(const quint8 *bytes, qint64 length, const QHostAddress &address, quint16 port);
    // Wraps a command for a device behind the cloud server in a relay frame and
    // sends it by UDP to port 6000 of serverHost. The host is looked up without
    // blocking: a frame for a name still being looked up goes out when the answer comes.
    void sendRelayedCommand(const QString &serverHost, const QByteArray &password,
                            const QByteArray &gatewayId, quint8 lengthByte, quint16 opcode,
                            quint8 targetSubnet, quint8 targetDevice, const quint8 *content,
                            int contentLength);

    // The sender filter of the UDP receive path.
    bool acceptDatagram(const QHostAddress &sender, const quint8 *buffer, qint64 length) const;

    // Send buffer: bytes 0..15 hold the packet head, a packet is built from 16 on.
    void resetHeader();
    void buildPacket(quint8 lengthByte, quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                     const quint8 *content, int contentLength);
    void clearPacket();
    bool appendByte(quint8 byte);
    bool appendRelayedPacket(const quint8 *data, int n);
    const quint8 *sendBuffer() const { return m_sendBuffer; }
    qint64 byteCount() const { return m_count; }

    // Accept tests every receiver runs on what dataIsComming delivers.
    // isPacketForMe compares the target with g_broadcastSocket's own address.
    static bool isPacketForMe(const quint8 *buffer, qint64 length);
    static bool isLongPacketValid(const quint8 *buffer, qint64 length);
    static bool isCloudFrameValid(const quint8 *buffer, qint64 length);

    // While dataIsComming is delivered: whether the frame came from the link's
    // peer, that is over the cloud server's connection, or as a datagram from
    // the gateway's resolved address in the DNS-server mode. Answers meant for
    // this link alone (logins) are taken only from there.
    bool deliveringFromPeer() const { return m_deliveringFromPeer; }
    // While dataIsComming is delivered: whether the frame is a datagram from
    // the address that relay frames for serverHost were sent to.
    bool deliveringFromRelayHost(const QString &serverHost) const;
    // While dataIsComming is delivered: the address and port the datagram came
    // from; a null address for what the TCP connection brings.
    QPair<QHostAddress, quint16> deliveringSource() const { return {m_deliverySender, m_deliverySenderPort}; }

    // Around the delivery of each read batch, for a higher layer that shares work
    // among the batch's frames (the project database: one commit): `begins` before
    // the batch's first frame is delivered, `ends` once the read that delivered it
    // returns. A read that delivers nothing calls neither. Empty functions clear them.
    using BatchHook = std::function<void()>;
    void setReadBatchHooks(BatchHook begins, BatchHook ends);

    // Test seam: sees every frame the moment a send route takes it, with the
    // address and port it is meant for, whether or not a socket can carry it.
    using SendTap = std::function<void(const QByteArray &frame, const QString &address, quint16 port)>;
    void setSendTap(SendTap tap) { m_sendTap = std::move(tap); }

    // Test seam: a read batch ends after this long (kReadBatchMs); a long time
    // leaves the count alone to end it, however slowly the machine delivers.
    void setReadBatchMs(int ms) { m_readBatchMs = ms; }
    // Test seam: the closing delivery ends this long after the stop (kClosingDeliveryMs).
    void setClosingDeliveryMs(int ms) { m_closingDeliveryMs = ms; }
    // Test seams: a smaller bound of the read queue (BusReader::kQueueBytes), and
    // a reading thread that reads nothing while held.
    void setReadQueueLimit(qint64 bytes) { m_reader.setQueueLimit(bytes); }
    void holdReading(bool held) { m_reader.setHeld(held); }

signals:
    // Every buffer the link reads; valid only while the signal is delivered.
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void signalsInformation(QString info);
    void signalsStopRefresh(bool delay);
    // The shorter forms are the full form with empty texts.
    void signalsPageIdChanged(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageCurrent(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageBack(int room_id);
    void signalsPageEnter(QString prm1 = QString(), QString prm2 = QString());
    void signalsPageLeave(QString id);
    void signalsPageRemoveMoodsInformation();
    void signalsClosed();
    void signalsProjectStateChanged(QString projectName);
    void signalsNetworkConnectState(bool loginSuccess, QString msg);
    void signalsNetworkStateChanged(bool loginSuccess);
    void signalsNetworkOpen();
    void signalsLightStatus(int brightness);
    void signalsScheduleStatus(schedule _schedule);
    void signalsScheduleChanged(int schedule_no);
    void signalsACStatus(int status);
    void signalsAppendMessage(universalSwitchMessage _msg);
    // type 1: messages of room `value`, 2: of panel `value`, 3: of message definition
    // `value`, any other: the log row whose id is `value`.
    void signalsRemoveMessage(int value, int type);
    // The log rows with these ids, in ascending order, are gone: many rows at once
    // (a piece of a deletion), told once and not row by row.
    void signalsRemoveMessages(QVector<int> logIds);
    void signalsUpdateMessage(messageRecord _messageRecord);

private slots:
    void slotsSafetyCheck();
    void disconnected();

private:
    void report(const QString &text);
    void finishOpen();
    bool bindUdp(const QHostAddress &address);
    void sendFrame(const quint8 *bytes, qint64 length);
    bool sendDatagram(QUdpSocket *socket, const quint8 *bytes, qint64 length,
                      const QHostAddress &address, quint16 port);
    void tap(const quint8 *bytes, qint64 length, const QString &address, quint16 port);
    // Reads the socket on the reading thread from now on.
    void watch(QUdpSocket *socket, BusReader::Socket which);
    // Ends the reading thread at once and drops what it has read.
    void stopReading();
    // Exit, a stop signal: as stopReading, but the panel frames read are kept to be delivered.
    void finishReading();
    static void logUndeliveredPanelFrames(size_t count);
    void readTcp();
    // Delivers a batch of what the reading thread has queued.
    void readQueue();
    // Reads the next batch of the TCP socket, or of the queue (its notifier), at the next turn of the event loop.
    void continueReading(QObject *source);
    quint8 *receiveBuffer();
    void deliver(quint8 *buffer, qint64 length, bool fromPeer, const QHostAddress &sender, quint16 senderPort);
    // Copies a queued datagram into a receive buffer; false when the sender filter refuses it.
    bool acceptQueued(const BusReader::Datagram &datagram, quint8 *buffer, bool &fromGateway) const;
    QUdpSocket *relaySocket();
    void relayLookedUp(const QHostInfo &info);

    QHostAddress m_targetAddress;
    quint8 m_localSubnet = 0;
    quint8 m_localDevice = 0;
    qint64 m_count = 0;
    quint8 m_sendBuffer[BusFrame::kBufferSize] = {};
    QUdpSocket *m_udpSocket = nullptr;
    QTcpSocket *m_tcpSocket = nullptr;
    QTimer m_safetyTimer;
    QString m_serverAddress;
    QString m_domainAddress;
    bool m_connected = false;

    quint8 m_receiveBuffer[BusFrame::kBufferSize] = {};
    // A listener that runs an event loop while a frame is being delivered gets
    // later frames in buffers of their own, so its frame stays intact.
    int m_deliveryDepth = 0;
    bool m_deliveringFromPeer = false;
    QHostAddress m_deliverySender;  // null for what the TCP connection brings
    quint16 m_deliverySenderPort = 0;
    std::vector<QByteArray> m_nestedBuffers;
    // The TCP stream cut into frames; it keeps only a frame whose rest has not arrived yet.
    BusStreamFramer m_stream;
    // Sources whose next batch is already queued: their ready-reads meanwhile leave it to that.
    QSet<QObject *> m_queuedReads;
    // The UDP sockets' datagrams, read as they arrive; the notifier wakes the GUI thread for them.
    BusReader m_reader;
    QSocketNotifier *m_readerNotifier = nullptr;
    // The panel frames read when Exit or a stop signal ended the reading, still to be
    // delivered, and the time since that stop, which bounds their delivery.
    std::deque<BusReader::Datagram> m_closingFrames;
    QElapsedTimer m_sinceStop;
    int m_closingDeliveryMs = kClosingDeliveryMs;
    // Counts the link's closes: a batch of the queue stops once the link it read for has gone.
    quint64 m_closes = 0;

    // Relay frames: where they may go when the mode has no UDP socket, the
    // looked-up relay hosts, the frame held for each host still being looked
    // up, and the addresses whose relay replies are taken.
    QUdpSocket *m_relaySocket = nullptr;
    QHash<QString, QHostAddress> m_relayHosts;
    QHash<int, QString> m_relayLookups;
    QHash<QString, QByteArray> m_heldRelayFrames;
    QSet<QString> m_relayPeers;

    SendTap m_sendTap;
    BatchHook m_batchBegins;
    BatchHook m_batchEnds;
    int m_readBatchMs = kReadBatchMs;
};

extern BroadcastSocket g_broadcastSocket;
