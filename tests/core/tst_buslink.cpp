// The bus link on loopback: the cloud-server mode against a fake cloud server,
// the DNS-server mode against a fake gateway, the sender filter and every
// failure the link reports.

#include "core/broadcastsocket.h"
#include "core/globals.h"

#include "tests/support/fakecloudserver.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/messagecapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <limits>
#include <memory>

#include <linux/sock_diag.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const quint8 kOwnSubnet = 1;
const quint8 kOwnDevice = 254;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

const quint8 *bytes(const QByteArray &array)
{
    return reinterpret_cast<const quint8 *>(array.constData());
}

// Copies every delivery, as a listener must.
struct Deliveries
{
    explicit Deliveries(BroadcastSocket &link)
    {
        QObject::connect(&link, &BroadcastSocket::dataIsComming, &link,
                         [this](quint8 *buffer, qlonglong length) {
                             frames.append(QByteArray(reinterpret_cast<const char *>(buffer), int(length)));
                         });
    }
    QList<QByteArray> frames;
};

// Holds the GUI thread for at least `ms`, as a listener with real work does.
void spend(int ms)
{
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < ms) {
    }
}

// What a socket of Debian holds unless it asks for more (net.core.rmem_default): some
// 500 short datagrams. A socket asked for half of it gets it, the system doubling the request.
constexpr int kDefaultReceiveBuffer = 212992;

// The link's UDP sockets back to the system's default buffer, whatever the machine lets them ask for.
void useDefaultBuffers(BroadcastSocket &link)
{
    for (QUdpSocket *socket : link.findChildren<QUdpSocket *>())
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kDefaultReceiveBuffer / 2);
}

// Bytes the system still holds for the link's UDP sockets: none once the link has read them all.
bool unreadInTheSystem(BroadcastSocket &link)
{
    for (QUdpSocket *socket : link.findChildren<QUdpSocket *>()) {
        int next = 0;
        if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &next) == 0 && next > 0)
            return true;
    }
    return false;
}

// Bytes the system holds for a socket, all its datagrams together.
quint32 systemQueued(int descriptor)
{
    quint32 memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_MEMINFO, memory, &size) == 0 ? memory[SK_MEMINFO_RMEM_ALLOC] : 0;
}

// Threads of this process named as the link's reading thread names itself.
int readingThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "bus reader")
            ++count;
    }
    return count;
}

// The loss lines of the link: "Bus link: N datagrams lost (...)".
QStringList lossLines()
{
    return MessageCapture::linesNow().filter(QRegularExpression(QStringLiteral("^Bus link: \\d+ datagrams lost")));
}

// The link in DNS-server mode with its gateway at 127.0.0.3 on loopback.
struct DnsFixture
{
    FakeInstallation gateway;
    BroadcastSocket link;
    Deliveries got{link};

    bool open()
    {
        g_networkType = 2;
        g_domainName = QStringLiteral("127.0.0.3");
        link.setLocalAddress(kOwnSubnet, kOwnDevice);
        return gateway.listen(QHostAddress(QStringLiteral("127.0.0.3"))) && link.openNetwork();
    }
};

// The link in cloud-server mode, connected to its server at 127.0.0.2.
struct CloudFixture
{
    FakeCloudServer server;
    BroadcastSocket link;
    Deliveries got{link};

    bool open()
    {
        g_networkType = 1;
        g_serverIp = QStringLiteral("127.0.0.2");
        link.setLocalAddress(kOwnSubnet, kOwnDevice);
        return server.listen(QHostAddress(g_serverIp)) && link.openNetwork() && server.waitForClient();
    }
};

// A light's level reports, one after another, for a flood of `count`.
QList<QByteArray> levelReports(int count)
{
    FakeBus names;
    FakeBusDevice light(1, 20, 0x0258);
    QList<QByteArray> reports;
    for (int i = 0; i < count; ++i)
        reports << names.packetFrom(light, 0x0032, kOwnSubnet, kOwnDevice, hex("02F8") + QByteArray(1, char(i)));
    return reports;
}

// A link that a flood reaches by one route: "datagrams" from the DNS-server mode's
// gateway, "cloud frames" over the cloud server's connection, or "relay replies" to
// the link's relay socket from where a relay frame went.
struct FloodFixture
{
    std::unique_ptr<DnsFixture> dns;
    std::unique_ptr<CloudFixture> cloud;
    QUdpSocket relayHost;
    std::function<void(const QList<QByteArray> &)> send;

    bool open(const QString &route)
    {
        if (route == QLatin1String("datagrams")) {
            dns.reset(new DnsFixture);
            send = [this](const QList<QByteArray> &messages) {
                for (const QByteArray &message : messages)
                    dns->gateway.send(message, QHostAddress::LocalHost);
            };
            return dns->open();
        }
        cloud.reset(new CloudFixture);
        if (!cloud->open())
            return false;
        if (route != QLatin1String("relay replies")) {
            send = [this](const QList<QByteArray> &messages) { cloud->server.sendToClient(messages.join()); };
            return true;
        }
        // Replies are taken from where a relay frame went, on the link's relay socket.
        if (!relayHost.bind(QHostAddress(QStringLiteral("127.0.0.5")), 6000))
            return false;
        const QByteArray relay = makeFakeCloudFrame(0x00B2, QByteArray(40, '\0'));
        cloud->link.sendRawTo(bytes(relay), relay.size(), QHostAddress(QStringLiteral("127.0.0.5")), 6000);
        if (!QTest::qWaitFor([this] { return relayHost.hasPendingDatagrams(); }))
            return false;
        const QNetworkDatagram hello = relayHost.receiveDatagram();
        send = [this, to = hello.senderAddress(), port = quint16(hello.senderPort())](const QList<QByteArray> &messages) {
            for (const QByteArray &message : messages)
                relayHost.writeDatagram(message, to, port);
        };
        return true;
    }

    BroadcastSocket &link() { return dns ? dns->link : cloud->link; }
    const Deliveries &got() const { return dns ? dns->got : cloud->got; }
};


// Frames named by a short text, for tables of what is sent and what is delivered:
// "L<n>" n level reports of the light 1/20, "a<n>" n level reports of the panel 1/30's
// own module, "A<n>" n presses of the panel 1/30's alarm switch, "B<n>" n presses of
// the panel 1/31, "F<n>" one press each of n panels 2/1, 2/2, ... (a flood of fakes).
// Each frame of a kind is numbered in sending order, so a delivery names its frame.
struct NamedFrames
{
    QHash<QByteArray, QString> names;

    static QByteArray frame(QChar kind, int number)
    {
        const quint8 ip[4] = {192, 0, 2, 2};
        const QByteArray count = QByteArray(1, char(number >> 8)) + QByteArray(1, char(number & 0xFF));
        switch (kind.toLatin1()) {
        case 'L':
            return makeFakeBusPacket(ip, 1, 20, 0x0258, 0x0032, 255, 255, hex("01F8") + count);
        case 'a':
            return makeFakeBusPacket(ip, 1, 30, 0x0258, 0x0032, 255, 255, hex("01F8") + count);
        case 'A':
            return makeFakeBusPacket(ip, 1, 30, 0x0258, 0xE01C, 255, 255, hex("05FF") + count);
        case 'B':
            return makeFakeBusPacket(ip, 1, 31, 0x0258, 0xE01C, 255, 255, hex("06FF") + count);
        default:
            return makeFakeBusPacket(ip, 2, quint8(number + 1), 0x0258, 0xE01C, 255, 255, hex("07FF") + count);
        }
    }

    // The names of the frames the text stands for, in its order; with `frames`, their bytes too.
    QStringList expand(const QString &text, QList<QByteArray> *frames = nullptr)
    {
        QHash<QChar, int> next;
        QStringList expanded;
        for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar kind = token.at(0);
            for (int i = token.mid(1).toInt(); i > 0; --i) {
                const int number = next[kind]++;
                const QString name = kind + QString::number(number);
                expanded << name;
                if (frames) {
                    *frames << frame(kind, number);
                    names.insert(frames->last(), name);
                }
            }
        }
        return expanded;
    }

    QStringList named(const QList<QByteArray> &delivered) const
    {
        QStringList list;
        for (const QByteArray &frame : delivered)
            list << names.value(frame, QStringLiteral("?"));
        return list;
    }
};

// Sends the frames from the DNS-server mode's gateway (or from `from`) while the GUI
// thread runs no event loop, and returns once the reading thread has queued them all.
bool queueUndelivered(DnsFixture &dns, const QList<QByteArray> &frames, FakeInstallation *from = nullptr)
{
    FakeInstallation &sender = from ? *from : dns.gateway;
    for (int i = 0; i < frames.size(); ++i) {
        sender.send(frames.at(i), QHostAddress::LocalHost);
        // Paced by the thread's reading, so that the system's buffer drops none.
        QElapsedTimer reading;
        reading.start();
        while ((i % 100 == 99 || i + 1 == frames.size()) && unreadInTheSystem(dns.link)) {
            if (reading.hasExpired(60000))
                return false;
            QThread::msleep(1);
        }
    }
    // A hold begins once the thread has queued what it read.
    dns.link.holdReading(true);
    dns.link.holdReading(false);
    return dns.got.frames.isEmpty();
}

// A reading thread on a loopback socket of its own, taken from by the test itself, so
// that a script can interleave what arrives with what the GUI thread takes:
// "F10 a1 A1 take5 a1 A1 take" sends those frames (NamedFrames), takes five, sends
// two more and takes the rest.
struct ReaderFixture
{
    QUdpSocket link;
    QUdpSocket sender;
    BusReader reader;
    NamedFrames names;

    // `laneHolds`: frames the panel frames' lane holds; 0 as the application bounds it.
    bool open(int laneHolds)
    {
        if (!link.bind(QHostAddress(QHostAddress::LocalHost), 0))
            return false;
        if (laneHolds > 0) {
            const qint64 frame = NamedFrames::frame(QLatin1Char('F'), 0).size() + BusReader::kEntryCost;
            reader.setQueueLimit(BusReader::kPanelLaneShare * laneHolds * frame);
        }
        reader.watch(int(link.socketDescriptor()), BusReader::Socket::Link);
        return true;
    }

    // The names of the frames taken, in their order; "?" for a script the reader did not follow.
    QStringList play(const QString &script)
    {
        QStringList steps = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<QByteArray> frames;
        names.expand(steps.filter(QRegularExpression(QStringLiteral("^[^t]"))).join(QLatin1Char(' ')), &frames);
        QStringList taken;
        for (const QString &step : qAsConst(steps)) {
            if (!step.startsWith(QLatin1String("take"))) {
                const int count = step.mid(1).toInt();
                if (!send(frames.mid(0, count)))
                    return {QStringLiteral("?")};
                frames = frames.mid(count);
                continue;
            }
            const int count = step.size() > 4 ? step.mid(4).toInt() : std::numeric_limits<int>::max();
            BusReader::Datagram datagram;
            for (int i = 0; i < count && reader.take(datagram); ++i)
                taken << names.named({datagram.bytes});
        }
        return taken;
    }

    // Returns once the reading thread has queued them all.
    bool send(const QList<QByteArray> &frames)
    {
        for (int i = 0; i < frames.size(); ++i) {
            sender.writeDatagram(frames.at(i), QHostAddress::LocalHost, link.localPort());
            // Paced by the thread's reading, so that the system's buffer drops none.
            QElapsedTimer reading;
            reading.start();
            while ((i % 100 == 99 || i + 1 == frames.size()) && unread()) {
                if (reading.hasExpired(60000))
                    return false;
                QThread::msleep(1);
            }
        }
        // A hold begins once the thread has queued what it read.
        reader.setHeld(true);
        reader.setHeld(false);
        return true;
    }

    bool unread()
    {
        int next = 0;
        return ::ioctl(int(link.socketDescriptor()), FIONREAD, &next) == 0 && next > 0;
    }
};

// The lines the link logs of what it read and did not deliver.
QStringList undeliveredLines()
{
    return MessageCapture::linesNow().filter(QRegularExpression(QStringLiteral("^Bus link: \\d+ (datagrams lost|panel frames)")));
}
} // namespace

class TestBusLink : public QObject
{
    Q_OBJECT

private:
    // A light module at 1/20 that answers a level command (0x0031) with channel, F8, level.
    static void addLight(FakeBus &bus)
    {
        FakeBusDevice *light = bus.addDevice(1, 20, 0x0258);
        light->on(0x0031, [](const FakeBusPacket &request) -> std::optional<QByteArray> {
            return request.content.left(1) + hex("F8") + request.content.mid(1, 1);
        });
    }

    static void setLevel(BroadcastSocket &link, quint8 channel, quint8 level)
    {
        const quint8 content[] = {channel, level, 0, 0};
        link.sendCommand(15, 0x0031, 1, 20, content, 4);
    }

    static QByteArray levelReply(const FakeBus &bus, quint8 channel, quint8 level)
    {
        return bus.packetFrom(*bus.device(1, 20), 0x0032, kOwnSubnet, kOwnDevice,
                              QByteArray(1, char(channel)) + hex("F8") + QByteArray(1, char(level)));
    }

private slots:
    void init()
    {
        g_hostIp = QStringLiteral("127.0.0.1");
        g_serverIp.clear();
        g_domainName.clear();
        g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
        g_networkType = 0;
        g_broadcastSocket.setLocalAddress(kOwnSubnet, kOwnDevice);
    }

    void openFailures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<QString>("text");
        QTest::newRow("cloud, no server, no mac") << 1 << "" << "" << "" << "127.0.0.1"
                                                 << "invalid server ip or domain name!";
        QTest::newRow("cloud, no mac") << 1 << "127.0.0.2" << "" << "" << "127.0.0.1" << "invalid mac address!";
        QTest::newRow("cloud, name not found") << 1 << "voq-test.invalid" << "" << "m" << "127.0.0.1"
                                               << "failed to parse host name voq-test.invalid!";
        QTest::newRow("cloud, nobody listening") << 1 << "127.0.0.2" << "" << "m" << "127.0.0.1"
                                                 << "failed to connect to 127.0.0.2!";
        QTest::newRow("dns, no domain") << 2 << "" << "" << "m" << "127.0.0.1" << "invalid domain name by router!";
        QTest::newRow("dns, no mac") << 2 << "" << "127.0.0.3" << "" << "127.0.0.1" << "invalid mac address!";
        QTest::newRow("dns, name not found") << 2 << "" << "voq-test.invalid" << "m" << "127.0.0.1"
                                             << "failed to parse host name voq-test.invalid!";
        QTest::newRow("local, address not on this machine") << 0 << "" << "" << "" << "192.0.2.77"
                                                            << "failed to bind 192.0.2.77:6000!";
        // The stored address is text: its "%1" is not a place for the port.
        QTest::newRow("local, scoped address not on this machine") << 0 << "" << "" << "" << "fe80::1%1"
                                                                   << "failed to bind fe80::1%1:6000!";
        QTest::newRow("mode 3") << 3 << "" << "" << "" << "127.0.0.1" << "invalid network type 3!";
    }

    // Every failure is reported once with its text, and leaves no socket to send by.
    void openFailures()
    {
        QFETCH(int, mode);
        QFETCH(QString, server);
        QFETCH(QString, domain);
        QFETCH(QString, mac);
        QFETCH(QString, hostIp);
        QFETCH(QString, text);
        g_networkType = mode;
        g_serverIp = server;
        g_domainName = domain;
        g_ipPortMac = mac;
        g_hostIp = hostIp;
        BroadcastSocket link;
        QSignalSpy reports(&link, &BroadcastSocket::signalsNetworkConnectState);
        QVERIFY(!link.openNetwork());
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).toBool(), false);
        QCOMPARE(reports.at(0).at(1).toString(), text);
        QVERIFY(!link.findChild<QUdpSocket *>() || mode == 1);
    }

    void bindFailure_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("dns") << 2 << "failed to bind 6000!";
        // The host address is this machine's and its interface up: the bind itself failed.
        QTest::newRow("local") << 0 << "failed to bind 127.0.0.1:6000!";
    }
    // The UDP modes share port 6000 with nobody who refuses sharing.
    void bindFailure()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress(QHostAddress::AnyIPv4), 6000, QAbstractSocket::DontShareAddress));
        g_networkType = mode;
        g_domainName = QStringLiteral("127.0.0.3");
        BroadcastSocket link;
        QSignalSpy reports(&link, &BroadcastSocket::signalsNetworkConnectState);
        QVERIFY(!link.openNetwork());
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(1).toString(), text);
    }

    void senderFilter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("accepted");
        // Last opens resolved the server to 127.0.0.2 and the domain to 127.0.0.3;
        // relay frames went to 127.0.0.5 (a weather station read through a cloud server).
        const QByteArray packet = hex("7F000002 5A494455564952414455 AAAA 0B 0114 0258 0032 01FE 0000");
        const QByteArray cloud = makeFakeCloudFrame(0x00B3, QByteArray(12, '\0'));
        QByteArray badCloud = cloud;
        badCloud[7] = 1;
        QTest::newRow("local: any device") << 0 << "127.0.0.9" << packet << true;
        QTest::newRow("local: own broadcast") << 0 << "127.0.0.1" << packet << true;
        QTest::newRow("local: last server's packet") << 0 << "127.0.0.2" << packet << false;
        // Relay replies come only from where relay frames went, in every mode.
        QTest::newRow("local: last server's cloud frame") << 0 << "127.0.0.2" << cloud << false;
        QTest::newRow("local: relay server's cloud frame") << 0 << "127.0.0.5" << cloud << true;
        QTest::newRow("local: anyone's cloud frame") << 0 << "127.0.0.9" << cloud << false;
        QTest::newRow("dns: relay server's cloud frame") << 2 << "127.0.0.5" << cloud << true;
        QTest::newRow("dns: relay server's packet") << 2 << "127.0.0.5" << packet << false;
        QTest::newRow("dns: anyone's cloud frame") << 2 << "127.0.0.9" << cloud << false;
        QTest::newRow("local: last server's broken cloud frame") << 0 << "127.0.0.2" << badCloud << false;
        QTest::newRow("local: last domain's packet") << 0 << "127.0.0.3" << packet << false;
        QTest::newRow("cloud: own address") << 1 << "127.0.0.1" << packet << true;
        QTest::newRow("cloud: server") << 1 << "127.0.0.2" << packet << true;
        QTest::newRow("cloud: anyone else") << 1 << "127.0.0.9" << cloud << false;
        QTest::newRow("dns: own address") << 2 << "127.0.0.1" << packet << true;
        QTest::newRow("dns: domain") << 2 << "127.0.0.3" << packet << true;
        QTest::newRow("dns: third address, valid packet") << 2 << "127.0.0.9" << packet << false;
        QTest::newRow("mode 3 filters like local") << 3 << "127.0.0.2" << packet << false;
    }

    // Which UDP senders reach the application, by the mode at reception.
    void senderFilter()
    {
        QFETCH(int, mode);
        QFETCH(QString, sender);
        QFETCH(QByteArray, frame);
        QFETCH(bool, accepted);
        BroadcastSocket link;
        g_networkType = 1;
        QVERIFY(link.resolveHost(QStringLiteral("127.0.0.2")));
        g_networkType = 2;
        QVERIFY(link.resolveHost(QStringLiteral("127.0.0.3")));
        const QByteArray relay = makeFakeCloudFrame(0x00B2, QByteArray(40, '\0'));
        link.sendRawTo(bytes(relay), relay.size(), QHostAddress(QStringLiteral("127.0.0.5")), 6000);
        g_networkType = mode;
        QCOMPARE(link.acceptDatagram(QHostAddress(sender), bytes(frame), frame.size()), accepted);
    }

    // Cloud mode end to end: a command goes over TCP, the device's reply comes back.
    void cloudRoundTrip()
    {
        CloudFixture cloud;
        addLight(cloud.server);
        QVERIFY(cloud.open());
        FakeCloudServer &server = cloud.server;
        Deliveries &got = cloud.got;
        BroadcastSocket &link = cloud.link;

        setLevel(link, 2, 100);
        QTRY_COMPARE(got.frames.size(), 1);
        QCOMPARE(got.frames.at(0), levelReply(server, 2, 100));
        QCOMPARE(server.device(1, 20)->requests().value(0).content, hex("02640000"));

        // Raw frames (the login frames) go over the same connection unchanged.
        const QByteArray login = makeFakeCloudFrame(0x00A2, hex("0102030405"));
        link.sendRaw(bytes(login), login.size());
        QTRY_COMPARE(server.received().size(), 2);
        QCOMPARE(server.received().at(1), login);
    }

    void tcpFraming_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<bool>("apart");
        QTest::addColumn<int>("frames");
        FakeBus names;
        names.setOwnAddress(QHostAddress(QStringLiteral("127.0.0.2")));
        FakeBusDevice light(1, 20, 0x0258);
        const auto reply = [&](int level) {
            return names.packetFrom(light, 0x0032, kOwnSubnet, kOwnDevice, QByteArray(1, '\2') + hex("F8") + QByteArray(1, char(level)));
        };
        const QByteArray a = reply(10), b = reply(20), c = makeFakeCloudFrame(0x00A3, hex("0001"));
        QTest::newRow("two frames in one read") << QList<QByteArray>{a + b} << true << 2;
        QTest::newRow("three kinds in one read") << QList<QByteArray>{a + c + b} << true << 3;
        QTest::newRow("one frame in two pieces") << QList<QByteArray>{a.left(10), a.mid(10)} << true << 1;
        QTest::newRow("a frame and a half") << QList<QByteArray>{a + b.left(20), b.mid(20)} << true << 2;
        QTest::newRow("byte by byte") << [&] {
            QList<QByteArray> pieces;
            for (char byte : a)
                pieces.append(QByteArray(1, byte));
            return pieces;
        }() << true << 1;
        QTest::newRow("junk before a frame") << QList<QByteArray>{QByteArray(40, 'x') + a} << true << 1;
        // More than 8192 bytes of junk at once are dropped; what comes after still arrives.
        QTest::newRow("oversized junk, then a frame") << QList<QByteArray>{QByteArray(9000, '\0'), a} << true << 1;

        // A burst longer than the receive buffer still gives every frame in it.
        QByteArray burst;
        for (int i = 0; i < 400; ++i)
            burst += reply(i % 100);
        QTest::newRow("400 frames in one 12,000-byte write") << QList<QByteArray>{burst} << true << 400;
        QTest::newRow("two 6,000-byte writes read together")
            << QList<QByteArray>{burst.left(6000), burst.mid(6000)} << false << 400;

        // A length field that lies costs its claim one byte, not the frames behind it.
        QByteArray claims255 = reply(1);
        claims255[16] = char(255);
        QByteArray longHead = a.left(16) + hex("1FF0") + QByteArray(20, '\x01');
        longHead[14] = longHead[15] = char(0xBB);
        QTest::newRow("packet claiming length 255, then three") << QList<QByteArray>{claims255 + a + c + b} << true << 3;
        QTest::newRow("long frame claiming 8176, then three") << QList<QByteArray>{longHead + a + c + b} << true << 3;
        QTest::newRow("cloud frame claiming 8192, then three")
            << QList<QByteArray>{hex("cccc200000a3") + a + c + b} << true << 3;

        // A sender 204.204.x.y begins like a cloud frame: its kind waits for the protocol tag.
        names.setOwnAddress(QHostAddress(QStringLiteral("204.204.0.5")));
        const QByteArray from204 = reply(30);
        QTest::newRow("sender 204.204.0.5, first 8 bytes alone") << QList<QByteArray>{from204.left(8), from204.mid(8)} << true << 1;
    }

    // TCP reads of several frames or part of one give one whole frame per delivery.
    void tcpFraming()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(bool, apart);
        QFETCH(int, frames);
        CloudFixture cloud;
        QVERIFY(cloud.open());
        const Deliveries &got = cloud.got;
        for (const QByteArray &piece : writes) {
            cloud.server.sendToClient(piece);
            if (apart)
                QTest::qWait(writes.size() > 4 ? 1 : 30);
        }
        QTRY_COMPARE(got.frames.size(), frames);
        QTest::qWait(50);
        QCOMPARE(got.frames.size(), frames);
        for (const QByteArray &frame : qAsConst(got.frames)) {
            QVERIFY2(BroadcastSocket::isPacketForMe(bytes(frame), frame.size())
                         || BroadcastSocket::isCloudFrameValid(bytes(frame), frame.size()),
                     frame.toHex().constData());
        }
    }

    // A dropped connection is reported once; a reopen while connected reports nothing.
    void cloudDisconnection()
    {
        CloudFixture cloud;
        FakeCloudServer &server = cloud.server;
        BroadcastSocket &link = cloud.link;
        QSignalSpy reports(&link, &BroadcastSocket::signalsNetworkConnectState);
        QVERIFY(cloud.open());
        QVERIFY(link.openNetwork());
        QVERIFY(server.waitForClient());
        QTest::qWait(50);
        QCOMPARE(reports.count(), 0);

        server.closeClient();
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(1).toString(), QStringLiteral("disconnect from 127.0.0.2!"));
        // Nothing reopens by itself; a send finds the connection gone and says so.
        setLevel(link, 1, 1);
        QCOMPARE(reports.count(), 2);
        QCOMPARE(reports.at(1).at(1).toString(), QStringLiteral("disconnect from 127.0.0.2,can not write data!"));
        QTest::qWait(50);
        QVERIFY(!server.hasClient());
    }

    // DNS-server mode end to end against a gateway on loopback, with the sender filter live.
    void dnsRoundTrip()
    {
        DnsFixture dns;
        addLight(dns.gateway);
        QVERIFY(dns.open());
        FakeInstallation stranger;
        QVERIFY(stranger.listen(QHostAddress(QStringLiteral("127.0.0.4"))));
        const FakeInstallation &gateway = dns.gateway;
        const Deliveries &got = dns.got;

        // A packet from a third address is dropped, even a valid one.
        stranger.send(levelReply(gateway, 9, 9), QHostAddress::LocalHost);
        setLevel(dns.link, 3, 40);
        QTRY_COMPARE(got.frames.size(), 1);
        QCOMPARE(got.frames.at(0), levelReply(gateway, 3, 40));
        QCOMPARE(gateway.received().size(), 1);
        QTest::qWait(50);
        QCOMPARE(got.frames.size(), 1);
    }

    // Empty and oversized datagrams are dropped without blocking the ones behind them.
    void badDatagramsDropped()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        FakeInstallation &gateway = dns.gateway;
        const Deliveries &got = dns.got;
        const QByteArray good = hex("7F000003 5A494455564952414455 AAAA 0B 0114 0258 0032 01FE") + hex("0000");
        gateway.send(QByteArray(), QHostAddress::LocalHost);
        gateway.send(QByteArray(8193, '\1'), QHostAddress::LocalHost);
        gateway.send(QByteArray(8192, '\2'), QHostAddress::LocalHost);
        gateway.send(good, QHostAddress::LocalHost);
        QTRY_COMPARE(got.frames.size(), 2);
        QCOMPARE(got.frames.at(0), QByteArray(8192, '\2'));
        QCOMPARE(got.frames.at(1), good);
    }

    // A datagram the reading thread queued and whose wake-up went astray is delivered by the 1000 ms safety check.
    void safetyCheckReadsUnannounced()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        FakeInstallation &gateway = dns.gateway;
        BroadcastSocket &link = dns.link;
        const Deliveries &got = dns.got;
        // The reading thread's wake-up never comes: the 1 s check delivers what it queued.
        auto *wakeUp = link.findChild<QSocketNotifier *>();
        QVERIFY(wakeUp);
        QObject::disconnect(wakeUp, &QSocketNotifier::activated, nullptr, nullptr);
        gateway.send(hex("0102030405"), QHostAddress::LocalHost);
        QTRY_COMPARE_WITH_TIMEOUT(got.frames.size(), 1, 60000);
        QCOMPARE(got.frames.at(0), hex("0102030405"));
    }

    // A listener that runs an event loop during delivery keeps an intact buffer.
    void nestedDeliveryKeepsBuffer()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        FakeInstallation &gateway = dns.gateway;
        BroadcastSocket &link = dns.link;
        QByteArray firstAfterLoop;
        int deliveries = 0;
        connect(&link, &BroadcastSocket::dataIsComming, this, [&](quint8 *buffer, qlonglong length) {
            if (++deliveries > 1)
                return;
            gateway.send(hex("BBBBBBBBBBBB"), QHostAddress::LocalHost);
            QTRY_COMPARE(deliveries, 2);
            firstAfterLoop = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
        });
        gateway.send(hex("AAAAAAAA"), QHostAddress::LocalHost);
        QTRY_COMPARE(deliveries, 2);
        QCOMPARE(firstAfterLoop, hex("AAAAAAAA"));
    }

    void floodLeavesTurns_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("costMs");
        // Beyond two batches: the ready descriptor's turn comes after the posted calls'.
        const int many = 2 * BroadcastSocket::kReadBatch + 20;
        const int few = BroadcastSocket::kReadBatch / 2;
        for (const char *route : {"datagrams", "relay replies", "cloud frames"}) {
            // More than a batch of cheap messages: the count ends a batch.
            QTest::addRow("%s, %d cheap", route, many) << QString::fromLatin1(route) << many << 0;
            // Fewer than a batch, but each delivery costs more than the gap to the next:
            // the time ends a batch.
            QTest::addRow("%s, %d costly", route, few) << QString::fromLatin1(route) << few << 2;
        }
    }

    // A flood held the thread till the socket was empty: a posted call and a ready pipe now run between batches.
    void floodLeavesTurns()
    {
        QFETCH(QString, route);
        QFETCH(int, messages);
        QFETCH(int, costMs);
        const QList<QByteArray> sent = levelReports(messages);
        FloodFixture fixture;
        QVERIFY(fixture.open(route));
        BroadcastSocket &link = fixture.link();
        const Deliveries &got = fixture.got();

        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        QSocketNotifier ready(fds[0], QSocketNotifier::Read);
        int posted = -1;
        int notified = -1;
        connect(&ready, &QSocketNotifier::activated, this, [&] {
            notified = got.frames.size();
            ready.setEnabled(false);
        });
        connect(&link, &BroadcastSocket::dataIsComming, this, [&] {
            if (got.frames.size() == 1) {
                QMetaObject::invokeMethod(&link, [&] { posted = got.frames.size(); }, Qt::QueuedConnection);
                QCOMPARE(::write(fds[1], "x", 1), ssize_t(1));
            }
            spend(costMs);
        });
        fixture.send(sent);
        QTRY_COMPARE_WITH_TIMEOUT(got.frames.size(), messages, 60000);
        QTRY_VERIFY(posted > 0 && notified > 0);
        ::close(fds[0]);
        ::close(fds[1]);
        QCOMPARE(got.frames, sent);
        QVERIFY2(posted < messages, "the posted call waited for the whole flood");
        QVERIFY2(notified < messages, "the ready descriptor waited for the whole flood");
    }

    // A queued batch that emptied the socket left the next datagram unannounced, for the 1 s safety check to find;
    // with no safety check left, a queued batch that empties the link's queue must leave the next datagram its wake.
    void datagramAfterAQueuedBatchIsAnnounced()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        const int flood = BroadcastSocket::kReadBatch + 1;
        for (int i = 0; i < flood; ++i)
            dns.gateway.send(hex("0102") + QByteArray(1, char(i)), QHostAddress::LocalHost);
        QTRY_COMPARE(dns.got.frames.size(), flood);

        dns.gateway.send(hex("AAAA"), QHostAddress::LocalHost);
        QTRY_COMPARE(dns.got.frames.size(), flood + 1);
        QCOMPARE(dns.got.frames.last(), hex("AAAA"));
    }

    void batchHooksWrapEachRead_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"datagrams", "relay replies", "cloud frames"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }

    // What a read batch's frames cause is shared work (one commit): every frame is
    // delivered between its batch's begin and end, and a flood makes several batches.
    void batchHooksWrapEachRead()
    {
        QFETCH(QString, route);
        const int messages = 2 * BroadcastSocket::kReadBatch + 20;
        const QList<QByteArray> sent = levelReports(messages);
        FloodFixture fixture;
        QVERIFY(fixture.open(route));
        BroadcastSocket &link = fixture.link();
        const Deliveries &got = fixture.got();

        // "(" a batch begins, "." a frame, ")" the batch ends.
        QString steps;
        link.setReadBatchHooks([&] { steps += QLatin1Char('('); }, [&] { steps += QLatin1Char(')'); });
        connect(&link, &BroadcastSocket::dataIsComming, this, [&] { steps += QLatin1Char('.'); });
        fixture.send(sent);
        QTRY_COMPARE_WITH_TIMEOUT(got.frames.size(), messages, 60000);
        QTRY_VERIFY(steps.endsWith(QLatin1Char(')')));
        QCOMPARE(got.frames, sent);
        const QRegularExpression batches(QStringLiteral("^(\\(\\.+\\))+$"));
        QVERIFY2(batches.match(steps).hasMatch(), qPrintable(steps));
        QVERIFY2(steps.count(QLatin1Char('(')) >= 3, qPrintable(steps));
    }

    // A listener's event loop that delivers a later batch nests it inside the first one.
    void batchHooksNestWithAnEventLoop()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        QString steps;
        dns.link.setReadBatchHooks([&] { steps += QLatin1Char('('); }, [&] { steps += QLatin1Char(')'); });
        int deliveries = 0;
        connect(&dns.link, &BroadcastSocket::dataIsComming, this, [&] {
            steps += QLatin1Char('.');
            if (++deliveries > 1)
                return;
            dns.gateway.send(hex("BBBBBBBBBBBB"), QHostAddress::LocalHost);
            QTRY_COMPARE(deliveries, 2);
        });
        dns.gateway.send(hex("AAAAAAAA"), QHostAddress::LocalHost);
        QTRY_COMPARE(steps, QStringLiteral("(.(.))"));
    }

    // A batch queued for a socket that a reopen dropped reads nothing, and the new socket is still read.
    void reopenBetweenBatches()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        QList<QByteArray> sent;
        for (int i = 0; i < BroadcastSocket::kReadBatch + 20; ++i)
            sent << hex("0102") + QByteArray(1, char(i));
        int atReopen = -1;
        connect(&dns.link, &BroadcastSocket::dataIsComming, this, [&] {
            if (dns.got.frames.size() == 1) {
                QMetaObject::invokeMethod(&dns.link, [&] {
                    atReopen = dns.got.frames.size();
                    QVERIFY(dns.link.openNetwork());
                }, Qt::QueuedConnection);
            }
        });
        for (const QByteArray &message : qAsConst(sent))
            dns.gateway.send(message, QHostAddress::LocalHost);
        QTRY_VERIFY(atReopen > 0);
        QVERIFY(atReopen < sent.size());
        dns.gateway.send(hex("AAAA"), QHostAddress::LocalHost);
        QTRY_COMPARE(dns.got.frames.size(), atReopen + 1);
        QCOMPARE(dns.got.frames.mid(0, atReopen), sent.mid(0, atReopen));
        QCOMPARE(dns.got.frames.last(), hex("AAAA"));
    }

    // A listener reopened the link inside a batch, and the batch read on from the new
    // link's queue: what the new link reads comes in a batch of its own.
    void batchEndsWithItsLink()
    {
        DnsFixture dns;
        QVERIFY(dns.open());
        // Only the link's end may end the batch, however long the reopen takes.
        dns.link.setReadBatchMs(600000);
        QString steps;
        dns.link.setReadBatchHooks([&] { steps += QLatin1Char('('); }, [&] { steps += QLatin1Char(')'); });
        connect(&dns.link, &BroadcastSocket::dataIsComming, this, [&] {
            steps += QLatin1Char('.');
            if (dns.got.frames.size() != 1)
                return;
            QVERIFY(dns.link.openNetwork());
            dns.gateway.send(hex("BBBB"), QHostAddress::LocalHost);
            // Read by the new link's thread; no event loop runs to deliver it.
            QElapsedTimer reading;
            reading.start();
            while (unreadInTheSystem(dns.link) && !reading.hasExpired(60000))
                QThread::msleep(1);
        });
        dns.gateway.send(hex("AAAA"), QHostAddress::LocalHost);
        QTRY_COMPARE(dns.got.frames.size(), 2);
        QTRY_VERIFY(steps.endsWith(QLatin1Char(')')));
        QCOMPARE(dns.got.frames, (QList<QByteArray>{hex("AAAA"), hex("BBBB")}));
        QCOMPARE(steps, QStringLiteral("(.)(.)"));
    }

    void batchCutByItsCountGoesOn_data() { burstWhileTheThreadIsHeld_data(); }

    // A batch ended by its count left the rest of the queue to the 1 s safety check,
    // 64 a second: the next batch follows at the next turn, ahead of what was posted
    // after the first one ended.
    void batchCutByItsCountGoesOn()
    {
        QFETCH(QString, route);
        const int messages = BroadcastSocket::kReadBatch + 20;
        const QList<QByteArray> sent = levelReports(messages);
        FloodFixture fixture;
        QVERIFY(fixture.open(route));
        BroadcastSocket &link = fixture.link();
        link.setReadBatchMs(600000);
        QString steps;
        link.setReadBatchHooks([&] { steps += QLatin1Char('('); },
                               [&] {
                                   steps += QLatin1Char(')');
                                   if (steps.count(QLatin1Char(')')) == 1)
                                       QMetaObject::invokeMethod(&link, [&] { steps += QLatin1Char('p'); },
                                                                 Qt::QueuedConnection);
                               });
        connect(&link, &BroadcastSocket::dataIsComming, this, [&] { steps += QLatin1Char('.'); });
        // The whole flood is in the link's queue before the first batch: no event loop runs meanwhile.
        fixture.send(sent);
        QElapsedTimer reading;
        reading.start();
        while (unreadInTheSystem(link) && !reading.hasExpired(60000))
            QThread::msleep(1);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.got().frames.size(), messages, 60000);
        QTRY_VERIFY(steps.contains(QLatin1Char('p')));
        QCOMPARE(fixture.got().frames, sent);
        const QString firstBatch = QLatin1Char('(') + QString(BroadcastSocket::kReadBatch, QLatin1Char('.')) + QLatin1Char(')');
        QVERIFY2(steps.startsWith(firstBatch + QLatin1Char('(')), qPrintable(steps));
    }

    // A flood kept the reading thread draining its socket: Exit and a project switch
    // waited until the socket was empty. Told to stop while it drains a backlog far
    // longer than the stop takes, the thread leaves the rest of it unread.
    void stopInAFlood()
    {
        const int before = readingThreads();
        DnsFixture dns;
        QVERIFY(dns.open());
        QUdpSocket *socket = nullptr;
        for (QUdpSocket *candidate : dns.link.findChildren<QUdpSocket *>()) {
            if (candidate->localPort() == 6000)
                socket = candidate;
        }
        QVERIFY(socket);
        const int descriptor = int(socket->socketDescriptor());
        const int room = 256 * 1024 * 1024;
        if (::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) != 0)
            QSKIP("a socket buffer beyond the system's limit needs root");
        MessageCapture capture;
        dns.link.holdReading(true);
        const int backlog = 100000;
        QUdpSocket sender;
        for (int i = 0; i < backlog; ++i)
            sender.writeDatagram(QByteArray("flood"), QHostAddress::LocalHost, 6000);
        QVERIFY(systemQueued(descriptor) > 0);
        // The thread has queued the first: it drains the socket now.
        auto *wakeUp = dns.link.findChild<QSocketNotifier *>();
        QVERIFY(wakeUp);
        pollfd ready = {int(wakeUp->socket()), POLLIN, 0};
        dns.link.holdReading(false);
        QElapsedTimer patience;
        patience.start();
        while (::poll(&ready, 1, 0) == 0 && !patience.hasExpired(60000)) {
        }
        emit dns.link.signalsClosed();
        QVERIFY2(systemQueued(descriptor) > 0, "the reading thread stopped only once the socket was empty");
        QCOMPARE(readingThreads(), before);
    }

    void burstWhileTheThreadIsHeld_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"datagrams", "relay replies"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }

    // A scene's burst came while a commit held the thread: the system's default buffer
    // held a few hundred replies and dropped the rest. The GUI thread stays held for
    // the whole burst; the burst goes out in parts the default buffer holds, each once
    // the reading thread has taken the one before, however late it gets a processor.
    // How fast it takes them against the buffer is bench_scale's burst.
    void burstWhileTheThreadIsHeld()
    {
        QFETCH(QString, route);
        const int burst = 4000;
        const int part = 100;
        const QList<QByteArray> sent = levelReports(burst);
        FloodFixture fixture;
        QVERIFY(fixture.open(route));
        useDefaultBuffers(fixture.link());
        MessageCapture capture;
        QElapsedTimer patience;
        patience.start();
        for (int i = 0; i < burst; i += part) {
            fixture.send(sent.mid(i, part));
            while (unreadInTheSystem(fixture.link()) && !patience.hasExpired(60000))
                QThread::msleep(1);
            QVERIFY2(!unreadInTheSystem(fixture.link()), "the reading thread left the system's buffer unread");
        }
        QCOMPARE(fixture.got().frames.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.got().frames.size(), burst, 60000);
        QCOMPARE(fixture.got().frames, sent);
        QCOMPARE(lossLines(), QStringList());
    }

    void lossesAreLoggedOncePerBurst_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("where");
        // The reading thread held, the burst beyond what the system's default buffer takes.
        QTest::newRow("datagrams, system's buffer") << "datagrams" << "dropped by the system's full buffer";
        QTest::newRow("relay replies, system's buffer") << "relay replies" << "dropped by the system's full buffer";
        // The GUI thread held, the read queue bounded to 100 replies.
        QTest::newRow("datagrams, read queue") << "datagrams" << "by the link's full queue";
    }

    // A burst's losses went unseen: they are counted and logged in one line that tells how many.
    void lossesAreLoggedOncePerBurst()
    {
        QFETCH(QString, route);
        QFETCH(QString, where);
        const int burst = 2000;
        QList<QByteArray> sent;  // each its number, so that their order shows
        for (int i = 0; i < burst; ++i)
            sent << QByteArray::number(i).rightJustified(8, '0');
        FloodFixture fixture;
        QVERIFY(fixture.open(route));
        BroadcastSocket &link = fixture.link();
        const bool bySystem = where.startsWith(QLatin1String("dropped by the system"));
        if (bySystem) {
            useDefaultBuffers(link);
            link.holdReading(true);
        } else {
            link.setReadQueueLimit(100 * (sent.first().size() + BusReader::kEntryCost));
        }
        MessageCapture capture;
        fixture.send(sent);
        link.holdReading(false);
        QTRY_VERIFY_WITH_TIMEOUT(!lossLines().isEmpty(), 60000);
        const QRegularExpressionMatch told =
            QRegularExpression(QStringLiteral("^Bus link: (\\d+) datagrams lost \\((.*, )?(\\d+) %1")
                                   .arg(QRegularExpression::escape(where)))
                .match(lossLines().first());
        QVERIFY2(told.hasMatch(), qPrintable(lossLines().first()));
        const int lost = told.captured(1).toInt();
        QVERIFY2(lost > 0 && told.captured(3).toInt() > 0, qPrintable(lossLines().first()));
        // Whatever was not lost is delivered, in order, and the one line told all of the rest.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.got().frames.size(), burst - lost, 60000);
        QCOMPARE(lossLines().size(), 1);
        const QList<QByteArray> &got = fixture.got().frames;
        for (int i = 1; i < got.size(); ++i)
            QVERIFY2(got.at(i).toInt() > got.at(i - 1).toInt(), got.at(i).constData());
    }

    void reopenDropsWhatTheOldLinkRead_data()
    {
        QTest::addColumn<bool>("insideDelivery");
        QTest::addColumn<QString>("sent");   // what the old link reads (NamedFrames)
        QTest::addColumn<QString>("first");  // its frame delivered first, when the reopen comes inside it
        // Between batches: a project switch or a changed network setting.
        QTest::newRow("between batches") << false << "L20" << "";
        // A listener reopens the link while one of the old link's datagrams is delivered.
        QTest::newRow("while one is delivered") << true << "L20" << "L1";
        // Presses wait in a lane of their own, with the reports they took along: the old
        // project's alarms would be stored in the new project's log.
        QTest::newRow("presses, between batches") << false << "a2 A3 L10 B2 a1" << "";
        QTest::newRow("presses, while one is delivered") << true << "a2 A3 L10 B2 a1" << "a1";
    }

    // The old link's read datagrams would reach the next link's listeners, from the sender the new link calls its peer.
    void reopenDropsWhatTheOldLinkRead()
    {
        QFETCH(bool, insideDelivery);
        QFETCH(QString, sent);
        QFETCH(QString, first);
        FakeInstallation gateway;
        QVERIFY(gateway.listen(QHostAddress(QStringLiteral("127.0.0.3"))));
        BroadcastSocket link;
        link.setLocalAddress(kOwnSubnet, kOwnDevice);
        // The local network first: every sender is taken, none of them the link's peer.
        g_networkType = 0;
        QVERIFY(link.openNetwork());
        const auto reopenAtTheGateway = [&] {
            g_networkType = 2;
            g_domainName = QStringLiteral("127.0.0.3");
            QVERIFY(link.openNetwork());
        };
        QList<QPair<QByteArray, bool>> got;  // each delivery, and whether it came from the peer
        connect(&link, &BroadcastSocket::dataIsComming, this, [&](quint8 *buffer, qlonglong length) {
            got.append({QByteArray(reinterpret_cast<const char *>(buffer), int(length)), link.deliveringFromPeer()});
            if (insideDelivery && got.size() == 1)
                reopenAtTheGateway();
        });
        MessageCapture capture;
        NamedFrames names;
        QList<QByteArray> frames;
        names.expand(sent, &frames);
        // Read by the old link while no event loop runs.
        for (const QByteArray &frame : qAsConst(frames))
            gateway.send(frame, QHostAddress::LocalHost);
        QElapsedTimer reading;
        reading.start();
        while (unreadInTheSystem(link) && !reading.hasExpired(60000))
            QThread::msleep(1);
        // A hold begins once the thread has queued what it read.
        link.holdReading(true);
        link.holdReading(false);
        if (insideDelivery)
            QTRY_COMPARE(got.size(), 1);
        else
            reopenAtTheGateway();
        gateway.send(hex("AAAA"), QHostAddress::LocalHost);
        QTRY_VERIFY(!got.isEmpty() && got.last().first == hex("AAAA"));
        QList<QPair<QByteArray, bool>> expected{{hex("AAAA"), true}};
        if (insideDelivery)
            expected.prepend({frames.at(names.expand(sent).indexOf(names.expand(first).constFirst())), false});
        QCOMPARE(got, expected);
        // Dropped, and said so.
        QCOMPARE(undeliveredLines(), QStringList{QStringLiteral("Bus link: %1 datagrams lost (%1 unread when the link closed)")
                                                     .arg(frames.size() - (insideDelivery ? 1 : 0))});
    }

    // The reading thread ran on after Exit or a stop signal: it ends with them, and nothing more is read.
    void closedApplicationStopsReading()
    {
        const int before = readingThreads();
        DnsFixture dns;
        QVERIFY(dns.open());
        QCOMPARE(readingThreads(), before + 1);
        emit dns.link.signalsClosed();
        QCOMPARE(readingThreads(), before);
        dns.gateway.send(hex("AAAA"), QHostAddress::LocalHost);
        QTest::qWait(200);
        QCOMPARE(dns.got.frames.size(), 0);
    }

    void panelFramesOvertakeWaitingReplies_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<int>("laneHolds");  // presses the panel frames' lane holds; 0: as the application bounds it
        // An alarm pressed just after a scene's replies waited for all of them.
        QTest::newRow("an alarm behind a burst") << "L2000 A1" << "A1 L2000" << 0;
        QTest::newRow("presses of two panels keep their order") << "L500 A1 B1 A1 L1" << "A1 B1 A1 L501" << 0;
        // The panel module's reports sent before its press go ahead of it, the one after it stays behind.
        QTest::newRow("a panel's own reports keep their order") << "a1 L500 a1 A1 a1" << "a2 A1 L500 a1" << 0;
        // A flood of fake presses slows the replies, a reply after each 63 presses, and never stops them.
        QTest::newRow("a flood of presses lets replies through") << "L2 F200" << "F63 L1 F63 L1 F74" << 0;
        // The lane is bounded: presses beyond it wait in arrival order with the replies, not lost.
        QTest::newRow("presses beyond the lane's bound") << "L5 F30" << "F10 L5 F20" << 10;
    }

    // A panel's alarm came after every reply that waited in the read queue: seconds to
    // a minute late after a large scene's burst. Panel frames now go first, a device's
    // frames still in their order.
    void panelFramesOvertakeWaitingReplies()
    {
        QFETCH(QString, sent);
        QFETCH(QString, delivered);
        QFETCH(int, laneHolds);
        DnsFixture dns;
        QVERIFY(dns.open());
        if (laneHolds > 0) {
            const qint64 press = NamedFrames::frame(QLatin1Char('F'), 0).size() + BusReader::kEntryCost;
            dns.link.setReadQueueLimit(BusReader::kPanelLaneShare * laneHolds * press);
        }
        NamedFrames names;
        QList<QByteArray> frames;
        names.expand(sent, &frames);
        QVERIFY(queueUndelivered(dns, frames));
        QTRY_COMPARE_WITH_TIMEOUT(dns.got.frames.size(), frames.size(), 60000);
        QCOMPARE(names.named(dns.got.frames), names.expand(delivered));
    }

    void panelFramesKeepTheirDevicesOrder_data()
    {
        QTest::addColumn<int>("laneHolds");  // frames the panel frames' lane holds; 0: as the application bounds it
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("taken");
        // The 63-press run lets a waiting reply through, but not the panel's own report
        // sent after its press, while that press still waits in the lane.
        QTest::newRow("a report after its press, in a flood") << 0 << "F100 A1 a1 take" << "F100 A1 a1";
        // The report sent before its press went along with it into the lane; the run lets
        // the reply behind the report's empty place through.
        QTest::newRow("a report before its press, behind a flood") << 0 << "a1 L1 F100 A1 take" << "F63 L1 F37 a1 A1";
        // A press beyond the full lane waits with the replies; the panel's next press, once
        // the lane has room again, takes it along with the reports, all in their order.
        QTest::newRow("a press beyond the full lane") << 10 << "F10 a1 A1 take5 a1 A1 take" << "F10 a1 A1 a1 A1";
    }

    // One device's frames keep their order however a flood of presses fills the panel
    // frames' lane: a panel's report overtaking its alarm, or a press overtaking the one
    // before it, tells the log a state the panel never had.
    void panelFramesKeepTheirDevicesOrder()
    {
        QFETCH(int, laneHolds);
        QFETCH(QString, script);
        QFETCH(QString, taken);
        ReaderFixture fixture;
        QVERIFY(fixture.open(laneHolds));
        QCOMPARE(fixture.play(script), NamedFrames().expand(taken));
    }

    void closedApplicationDeliversReadPanelFrames_data()
    {
        QTest::addColumn<QString>("fromGateway");
        QTest::addColumn<QString>("fromStranger");  // then from 127.0.0.9, which the DNS-server mode refuses
        QTest::addColumn<bool>("reopened");         // the link opened again between the stop and the delivery
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<QStringList>("logged");
        const QString unread = QStringLiteral("Bus link: %1 datagrams lost (%1 unread when the link closed)");
        // The replies that waited are dropped and counted, the presses delivered.
        QTest::newRow("the gateway's presses") << "a1 L300 A1 B1 L1" << "" << false << "a1 A1 B1"
                                               << QStringList{unread.arg(301)};
        // Refused while the link ran, a stranger's presses must not be stored at the stop either.
        QTest::newRow("a stranger's presses") << "A1 L5" << "B2" << false << "A1" << QStringList{unread.arg(5)};
        // A project switch that the stop interrupted reopens the link: the old project's
        // presses must not reach the new project's log.
        QTest::newRow("a reopen after the stop")
            << "a1 L3 A1 B1" << "" << true << ""
            << QStringList{unread.arg(3), QStringLiteral("Bus link: 3 panel frames read at the stop were not delivered")};
    }

    // Exit and a stop signal dropped the alarms read and not yet delivered with the
    // replies: the panel frames are kept and delivered when the window closes, once, in
    // one read batch, as the link would have delivered them.
    void closedApplicationDeliversReadPanelFrames()
    {
        QFETCH(QString, fromGateway);
        QFETCH(QString, fromStranger);
        QFETCH(bool, reopened);
        QFETCH(QString, delivered);
        QFETCH(QStringList, logged);
        DnsFixture dns;
        QVERIFY(dns.open());
        FakeInstallation stranger;
        QVERIFY(stranger.listen(QHostAddress(QStringLiteral("127.0.0.9"))));
        NamedFrames names;
        QList<QByteArray> frames;
        names.expand(fromGateway, &frames);
        QVERIFY(queueUndelivered(dns, frames));
        frames.clear();
        names.expand(fromStranger, &frames);
        QVERIFY(queueUndelivered(dns, frames, &stranger));
        MessageCapture capture;
        QList<int> batches;  // frames delivered in each read batch
        dns.link.setReadBatchHooks([&] { batches << dns.got.frames.size(); },
                                   [&] { batches.last() = dns.got.frames.size() - batches.last(); });
        QList<bool> fromPeer;
        connect(&dns.link, &BroadcastSocket::dataIsComming, this, [&] { fromPeer << dns.link.deliveringFromPeer(); });
        emit dns.link.signalsClosed();
        QCOMPARE(dns.got.frames.size(), 0);
        if (reopened)
            QVERIFY(dns.link.openNetwork());
        dns.link.deliverReadPanelFrames();
        const QStringList expected = names.expand(delivered);
        QCOMPARE(names.named(dns.got.frames), expected);
        QCOMPARE(batches, expected.isEmpty() ? QList<int>() : QList<int>{expected.size()});
        // As the gateway's, which only the link's peer may log the link in.
        QCOMPARE(fromPeer, QVector<bool>(expected.size(), true).toList());
        QCOMPARE(undeliveredLines(), logged);
        // Once.
        dns.link.deliverReadPanelFrames();
        QCOMPARE(dns.got.frames.size(), expected.size());
    }

    // A faulty panel's flood of presses, read before the stop, held the end for seconds
    // (9 s for the 11,000 its lane kept). The closing delivery ends at its time: what
    // went is the lane's start in its order, in one read batch, the rest counted in one line.
    void closingDeliveryEndsAtItsTime()
    {
        const int budgetMs = 100;
        const int spendMs = 10;  // each delivery, at least
        DnsFixture dns;
        QVERIFY(dns.open());
        NamedFrames names;
        QList<QByteArray> frames;
        const QStringList sent = names.expand(QStringLiteral("F200"), &frames);
        QVERIFY(queueUndelivered(dns, frames));
        dns.link.setClosingDeliveryMs(budgetMs);
        connect(&dns.link, &BroadcastSocket::dataIsComming, this, [&] { spend(spendMs); });
        QList<int> batches;
        dns.link.setReadBatchHooks([&] { batches << dns.got.frames.size(); },
                                   [&] { batches.last() = dns.got.frames.size() - batches.last(); });
        MessageCapture capture;
        QElapsedTimer sinceStop;
        sinceStop.start();
        emit dns.link.signalsClosed();
        dns.link.deliverReadPanelFrames();
        const qint64 took = sinceStop.elapsed();
        const QStringList got = names.named(dns.got.frames);
        // None begins once the time is over: at most one more than fit in it.
        QVERIFY2(got.size() <= budgetMs / spendMs + 1, qPrintable(QString::number(got.size())));
        // Nor does the delivery end before.
        QVERIFY2(took >= budgetMs, qPrintable(QString::number(took)));
        QCOMPARE(got, sent.mid(0, got.size()));
        QCOMPARE(batches, got.isEmpty() ? QList<int>() : QList<int>{got.size()});
        QCOMPARE(undeliveredLines(), QStringList{QStringLiteral("Bus link: %1 panel frames read at the stop were not delivered")
                                                     .arg(sent.size() - got.size())});
    }

    // Read in batches, a cloud flood waits outside the link and loses no frame, not even at the server's close.
    void cloudFloodWaitsOutsideTheLink()
    {
        CloudFixture cloud;
        QVERIFY(cloud.open());
        FakeBusDevice light(1, 20, 0x0258);
        QByteArray flood;
        int frames = 0;
        while (flood.size() < 1024 * 1024) {
            flood += cloud.server.packetFrom(light, 0x0032, kOwnSubnet, kOwnDevice,
                                             hex("02F8") + QByteArray(1, char(frames)));
            ++frames;
        }
        const QTcpSocket *socket = cloud.link.findChild<QTcpSocket *>();
        QVERIFY(socket);
        qint64 held = 0;
        connect(&cloud.link, &BroadcastSocket::dataIsComming, this, [&] {
            held = qMax(held, socket->bytesAvailable());
        });
        cloud.server.sendToClient(flood);
        cloud.server.closeClient();
        QTRY_COMPARE_WITH_TIMEOUT(cloud.got.frames.size(), frames, 60000);
        QCOMPARE(cloud.got.frames.last(), flood.right(cloud.got.frames.last().size()));
        QVERIFY2(held <= BroadcastSocket::kTcpReadBuffer, qPrintable(QString::number(held)));
    }
};

QTEST_GUILESS_MAIN(TestBusLink)
#include "tst_buslink.moc"
