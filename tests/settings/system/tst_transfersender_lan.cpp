// The sending side of the hand-over on a two-namespace LAN: which requests
// from the devices' side make the upload dialog post its projects, and where.
// Receivers are HTTP servers on the devices' side; the dialog's bus link and
// its posts live on the application's side.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "settings/system/projectuploaddlg.h"
#include "storage/httpserver.h"
#include "tests/settings/system/dialogclose.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/fakebusdevice.h"
#include "tests/support/virtuallan.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

const QString kReceiver = QStringLiteral("192.0.2.2");

QByteArray requestContent(int code, const QHostAddress &address, quint16 port)
{
    const quint32 ip = address.toIPv4Address();
    QByteArray content;
    content += char(0x38);
    content += char(code >> 8);
    content += char(code & 0xFF);
    content += char(ip >> 24);
    content += char(ip >> 16);
    content += char(ip >> 8);
    content += char(ip);
    content += char(port >> 8);
    content += char(port & 0xFF);
    return content;
}

} // namespace

class TestTransferSenderLan : public QObject
{
    Q_OBJECT

private:
    VirtualLan m_lan;
    std::unique_ptr<QUdpSocket> m_devices;  // the receivers' bus side
    std::unique_ptr<ProjectUploadDlg> m_dialog;
    std::unique_ptr<QSignalSpy> m_notices;
    qint64 m_now = 1000;
    int m_delivered = 0;

    // Makes something on the devices' side; the test goes on on the application's.
    template <class Make>
    auto onDevicesSide(Make make)
    {
        [&] { QVERIFY(m_lan.enter(VirtualLan::Devices)); }();
        auto made = make();
        [&] { QVERIFY(m_lan.enter(VirtualLan::App)); }();
        return made;
    }

    // A receiver's request as the devices' side broadcasts it (content cut to `bytes`).
    void send(int code, quint16 port, const QString &announced = kReceiver, int bytes = 9)
    {
        const quint8 head[4] = {192, 0, 2, 2};
        const QByteArray content = requestContent(code, QHostAddress(announced), port).left(bytes);
        const QByteArray packet = makeFakeBusPacket(head, 1, 200, 0xFFFE, 0x2025, 255, 255, content);
        m_devices->writeDatagram(packet, QHostAddress(QStringLiteral("192.0.2.1")), 6000);
    }

    // Sends and waits until the dialog has handled it (a pack and a post included).
    QStringList request(int code, quint16 port, const QString &announced = kReceiver, int bytes = 9)
    {
        const int before = m_notices->size();
        const int delivered = m_delivered;
        send(code, port, announced, bytes);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_delivered > delivered, 20000); }();
        // A served request is packed first and posted after: its outcome comes once the dialog is free.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->busy(), 60000); }();
        QStringList said;
        for (int i = before; i < m_notices->size(); ++i)
            said << m_notices->at(i).first().toString();
        return said;
    }

    // A receiver as the download dialog runs it: one archive, admitted by the code.
    HttpServer *receiver(quint16 port)
    {
        return onDevicesSide([&] {
            auto *server = new HttpServer(m_dialog.get());
            server->setTransferToken("42");
            server->listen(QHostAddress(kReceiver), port);
            // As the download dialog does: letting go of the server ends the sender's post.
            connect(server, &HttpServer::signalsReplyFinished, server, &QObject::deleteLater);
            return server;
        });
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("network namespaces need root");
        QVERIFY(freshInstallation());
        QString error;
        QVERIFY2(m_lan.up(&error), qPrintable(error));
        m_devices.reset(onDevicesSide([] {
            auto *socket = new QUdpSocket;
            socket->bind(QHostAddress(kReceiver), 0);
            return socket;
        }));
        QVERIFY(m_devices->state() == QAbstractSocket::BoundState);
        g_networkType = 0;
        g_hostIp = QStringLiteral("192.0.2.1");
        QVERIFY(g_broadcastSocket.openNetwork());
    }

    void cleanupTestCase()
    {
        g_broadcastSocket.closeSockets();
        m_devices.reset();
        m_lan.leave();
        m_lan.down();
    }

    void init()
    {
        m_now = 1000;
        m_dialog = std::make_unique<ProjectUploadDlg>();
        m_dialog->selectedProjects = QStringList{QStringLiteral("Home")};
        m_dialog->setCodeSource([] { return QStringLiteral("0042"); });
        m_dialog->setClock([this] { return m_now; });
        m_dialog->httpClient().setTimeout(5000);
        m_notices = std::make_unique<QSignalSpy>(m_dialog.get(), &MyDialog::signalsInformation);
        // Connected after the dialog: counts a datagram once the dialog is done with it.
        connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, m_dialog.get(), [this] { ++m_delivered; });
        m_dialog->show();
    }

    void cleanup()
    {
        m_notices.reset();
        m_dialog.reset();
    }

    // Until Send To Other Device shows a code, no request is served, code 0 included.
    void nothingBeforeTheCodeIsShown()
    {
        HttpServer *target = receiver(8080);
        QSignalSpy connections(target, &QTcpServer::newConnection);
        QCOMPARE(request(0, 8080), QStringList());
        QCOMPARE(request(42, 8080), QStringList());
        QCOMPARE(connections.size(), 0);
        QVERIFY(!m_dialog->busy());
    }

    void requestsAfterTheCodeIsShown()
    {
        m_dialog->pushButtonSendToOtherDevice_clicked();
        QCOMPARE(m_dialog->transferCode(), QStringLiteral("0042"));
        HttpServer *first = receiver(8080);
        QSignalSpy firstConnections(first, &QTcpServer::newConnection);
        HttpServer *second = receiver(8081);
        QSignalSpy secondConnections(second, &QTcpServer::newConnection);

        // A frame without a datagram's source (as the cloud connection brings them) names no sender.
        const quint8 head[4] = {192, 0, 2, 2};
        QByteArray relayed = makeFakeBusPacket(head, 1, 200, 0xFFFE, 0x2025, 255, 255,
                                               requestContent(42, QHostAddress(kReceiver), 8080));
        emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(relayed.data()), relayed.size());
        QVERIFY(!m_dialog->busy());
        QCOMPARE(m_notices->size(), 0);
        // Another code.
        QCOMPARE(request(43, 8080), QStringList());
        // A request cut before its port names no receiver (port 0 is no one's).
        QCOMPARE(request(42, 8080, kReceiver, 7), QStringList());
        // The right code, but announcing another address than the datagram came from:
        // this PC's own, where a post would be refused at once.
        QCOMPARE(request(42, 8080, QStringLiteral("192.0.2.1")), QStringList());
        QCOMPARE(firstConnections.size(), 0);

        // A receiver whose server is not up yet: the post fails.
        const QStringList failed = request(42, 8082);
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first() != QStringLiteral("success."));
        QVERIFY(!m_dialog->busy());
        HttpServer *late = receiver(8082);
        QSignalSpy lateDone(late, &HttpServer::signalsReplyFinished);
        // The same receiver 9 s after: still not served; 10 s after: served, and now it works.
        m_now = 1009;
        QCOMPARE(request(42, 8082), QStringList());
        QCOMPARE(lateDone.size(), 0);
        m_now = 1010;
        QCOMPARE(request(42, 8082), QStringList{"success."});
        QCOMPARE(lateDone.size(), 1);
        QCOMPARE(transferLeftovers(), QStringList());

        // The code is spent: nobody else gets the projects with it.
        m_now = 1030;
        QCOMPARE(request(42, 8081), QStringList());
        QCOMPARE(request(42, 8080), QStringList());
        QCOMPARE(firstConnections.size(), 0);
        QCOMPARE(secondConnections.size(), 0);
    }

    // While a post runs, requests of the same and of another receiver are dropped, not recorded.
    void requestsDuringAPost()
    {
        m_dialog->pushButtonSendToOtherDevice_clicked();
        HttpServer *other = receiver(8081);
        QSignalSpy otherConnections(other, &QTcpServer::newConnection);
        QTcpServer *stalling = onDevicesSide([this] {
            auto *server = new QTcpServer(m_dialog.get());
            server->listen(QHostAddress(kReceiver), 8083);
            return server;
        });
        bool busyDuringPost = false;
        int deliveredDuringPost = 0;
        connect(stalling, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *held = stalling->nextPendingConnection();
            busyDuringPost = m_dialog->busy();
            const int before = m_delivered;
            send(42, 8083);
            send(42, 8081);
            // Let go of the post once both were handled inside it.
            auto *watch = new QTimer(held);
            connect(watch, &QTimer::timeout, held, [=, &deliveredDuringPost] {
                if (m_delivered < before + 2)
                    return;
                watch->stop();
                deliveredDuringPost = m_delivered - before;
                held->abort();
            });
            watch->start(20);
        });

        const QStringList said = request(42, 8083);
        QVERIFY(busyDuringPost);
        QCOMPARE(deliveredDuringPost, 2);
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first() != QStringLiteral("success."));
        QCOMPARE(otherConnections.size(), 0);
        QVERIFY(!m_dialog->busy());
        // The receiver dropped during the post was not recorded: it is served at once.
        QCOMPARE(request(42, 8081), QStringList{"success."});
        QCOMPARE(otherConnections.size(), 1);
    }

    // Closing the dialog while the projects go to another PC ends the post on the wire:
    // the receiver finds the connection closed long before the archive is through, and
    // nothing is said. (The post used to run to its end behind the closed dialog.)
    void closedWhileSending()
    {
        constexpr qint64 kPicture = 30LL * 1000 * 1000;
        QVERIFY(addIncompressiblePicture(projectFolderPath(QStringLiteral("Home")), kPicture));
        m_dialog->pushButtonSendToOtherDevice_clicked();
        // A receiver that reads 3 MB a second, until it is told to read what is left.
        QTcpServer *slow = onDevicesSide([this] {
            auto *server = new QTcpServer(m_dialog.get());
            server->listen(QHostAddress(kReceiver), 8084);
            return server;
        });
        QPointer<QTcpSocket> connection;
        qint64 received = 0;
        bool ended = false;
        QTimer pace;
        pace.setInterval(10);
        // The local timer is the context of what reads locals: nothing calls in once it is gone.
        connect(&pace, &QTimer::timeout, &pace, [&] {
            if (connection)
                received += connection->read(30 * 1000).size();
        });
        connect(slow, &QTcpServer::newConnection, &pace, [&] {
            connection = slow->nextPendingConnection();
            connection->setReadBufferSize(64 * 1024);
            connect(connection, &QAbstractSocket::disconnected, &pace, [&ended] { ended = true; });
            pace.start();
        });
        bool sending = false;
        const CloseWhenReady close(
            *m_dialog, CloseBy::Button, [&] { return received >= 1024 * 1024; },
            [&] { sending = m_dialog->busy() && !m_dialog->packing(); });

        QCOMPARE(request(42, 8084), QStringList());
        QVERIFY(sending);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(transferLeftovers(), QStringList());
        // What the connection still held is read; then the receiver finds it closed.
        pace.stop();
        connection->setReadBufferSize(0);
        connect(connection, &QIODevice::readyRead, &pace, [&] { received += connection->readAll().size(); });
        received += connection->readAll().size();
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        QVERIFY2(received < kPicture / 2, qPrintable(QString::number(received)));
        QVERIFY(QFile::remove(projectFolderPath(QStringLiteral("Home")) + QStringLiteral("/photo_Room_9.png")));
    }
};

QTEST_MAIN(TestTransferSenderLan)
#include "tst_transfersender_lan.moc"
