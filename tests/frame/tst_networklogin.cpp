// The main window's connection: opening the link for the project's kind, the
// login against a fake cloud server (TCP, 127.0.0.2) and a fake DNS-server
// gateway (UDP, 127.0.0.3), the answers and their texts, the ten tries, answers
// from anyone else, and the network style picker.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/logthrottle.h"
#include "frame/mainwindow.h"
#include "frame/menubar.h"
#include "frame/networkstyledlg.h"
#include "frame/networkstyleitem.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "tests/support/modaldialog.h"
#include "tests/support/nofilegrowth.h"
#include "storage/projectlist.h"
#include "tests/support/fakecloudserver.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakeloginanswer.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

constexpr int kTick = 50;
const char kPassword[] = "Pw9z";
const QString kServer = QStringLiteral("127.0.0.2");
const QString kGateway = QStringLiteral("127.0.0.3");

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Every debug line of the run, to show that the password never gets there.
QStringList g_log;
QtMessageHandler g_nextHandler = nullptr;
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_log << text;
    if (g_nextHandler)
        g_nextHandler(type, context, text);
}

struct SentFrame
{
    qint64 at;
    QByteArray bytes;
};

} // namespace

class TestNetworkLogin : public QObject
{
    Q_OBJECT

private:
    MainWindow *m_window = nullptr;
    FakeCloudServer *m_server = nullptr;
    FakeInstallation *m_gateway = nullptr;
    QElapsedTimer m_clock;
    QList<SentFrame> m_sent;
    QSignalSpy *m_states = nullptr;     // signalsNetworkConnectState
    QSignalSpy *m_icon = nullptr;       // signalsNetworkStateChanged
    QSignalSpy *m_shown = nullptr;      // signalsInformation
    QSignalSpy *m_opens = nullptr;      // signalsNetworkOpen

    void clearRecords()
    {
        m_sent.clear();
        m_states->clear();
        m_icon->clear();
        m_shown->clear();
        m_opens->clear();
        m_clock.restart();
    }

    // Opens the link in a kind, as a project switch or a new style does.
    void openLink(int kind)
    {
        g_networkType = kind;
        clearRecords();
        emit g_broadcastSocket.signalsNetworkStateChanged(false);
        emit g_broadcastSocket.signalsNetworkOpen();
    }

    FakeLoginAnswer &answering(int kind) { return kind == 1 ? m_server->login() : m_gateway->login(); }

    int loginFramesSent() const
    {
        int n = 0;
        for (const SentFrame &frame : m_sent)
            n += frame.bytes.startsWith(hex("cccc")) ? 1 : 0;
        return n;
    }

    QString networkPicture() const
    {
        return m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("network"))
            ->property("picture").toString();
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        g_appDirPath = QCoreApplication::applicationDirPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        MainWindow::setLoginInterval(kTick);
        g_hostIp = QStringLiteral("127.0.0.1");
        g_broadcastSocket.setLocalAddress(1, 254);
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &, quint16) {
            m_sent.append({m_clock.elapsed(), frame});
        });
        g_nextHandler = qInstallMessageHandler(captureMessage);
    }

    void init()
    {
        g_subId = QStringLiteral("1");
        g_devId = QStringLiteral("254");
        g_serverIp = kServer;
        g_domainName = kGateway;
        g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
        g_networkPassword = QLatin1String(kPassword);
        setRegistryValue(QStringLiteral("machineUniqueId"), QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}"));
        // The window opens the project's kind at start: the local network, logged in after one tick.
        QVERIFY(setProjectValue(currentProjectName(), QStringLiteral("network_type"), QStringLiteral("0")));

        m_server = new FakeCloudServer;
        QVERIFY(m_server->listen(QHostAddress(kServer)));
        m_gateway = new FakeInstallation;
        QVERIFY(m_gateway->listen(QHostAddress(kGateway)));

        m_states = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState);
        m_icon = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged);
        m_shown = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        m_opens = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen);
        m_window = new MainWindow;
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_COMPARE(m_states->size(), 1);
        g_log.clear();
    }

    void cleanup()
    {
        QStringList shown;
        for (const QList<QVariant> &signal : qAsConst(*m_shown))
            shown << signal.at(0).toString();
        delete m_window;
        delete m_states;
        delete m_icon;
        delete m_shown;
        delete m_opens;
        delete m_server;
        delete m_gateway;
        m_window = nullptr;

        // The gateway password reaches the wire only: no debug line and no user text carries it.
        const QString password = QLatin1String(kPassword);
        const QByteArray hexPassword = QByteArray(kPassword).toHex();
        for (QString line : qAsConst(g_log)) {
            QVERIFY2(!line.contains(password), qPrintable(line));
            QVERIFY2(!line.remove(QLatin1Char(' ')).contains(QLatin1String(hexPassword), Qt::CaseInsensitive),
                     qPrintable(line));
        }
        for (const QString &text : qAsConst(shown))
            QVERIFY(!text.contains(password));
    }

    void goldenFrames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("cloud server")
            << 1
            << hex("cc cc 00 38 00 a2 01 00 61 62 00 00 01 02 03 04 05 06 07 08 01 fe 31 42 34 45 32 38 42 41 32 46"
                   " 41 31 31 31 44 32 38 38 33 46 30 30 31 36 44 33 43 43 41 34 32 37 9d 13");
        QTest::newRow("DNS server") << 2 << hex("cc cc 00 17 00 a5 00 61 62 00 00 01 02 03 04 05 06 07 08 00 00 bb fb");
    }

    // The frame a server receives is the protocol's, byte for byte (a short password, a GUID-form machine id).
    void goldenFrames()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, frame);
        g_networkPassword = QStringLiteral("ab");
        openLink(kind);
        QTRY_COMPARE(m_states->size(), 1);
        // The 50 ms tick may resend before a loaded machine delivers the answer: every frame sent is the golden one.
        const QList<QByteArray> received = answering(kind).frames();
        QVERIFY(!received.isEmpty());
        for (const QByteArray &sent : received)
            QCOMPARE(sent, frame);
        QCOMPARE(m_states->at(0).at(0).toBool(), true);
    }

    void resultTables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text");
        QTest::newRow("cloud 0") << 1 << 0 << true << "Success";
        QTest::newRow("cloud 1") << 1 << 1 << false << "MAC Error";
        QTest::newRow("cloud 2") << 1 << 2 << false << "IPPORT Offline";
        QTest::newRow("cloud 3") << 1 << 3 << false << "Password Error";
        QTest::newRow("cloud 4") << 1 << 4 << false << "Firmware Version Too Low";
        QTest::newRow("cloud 5") << 1 << 5 << false << "Failed To Connect Server";
        QTest::newRow("cloud 255") << 1 << 255 << false << "Failed To Connect Server";
        QTest::newRow("gateway 0") << 2 << 0 << false << "Failed To Connect IPPORT";
        QTest::newRow("gateway 1") << 2 << 1 << true << "Success";
        QTest::newRow("gateway 2") << 2 << 2 << false << "A2 trigger A4";
        QTest::newRow("gateway 3") << 2 << 3 << false << "Password Error";
        QTest::newRow("gateway 4") << 2 << 4 << false << "MAC Error";
        QTest::newRow("gateway 5") << 2 << 5 << false << "MAC And Password Error";
        QTest::newRow("gateway 6") << 2 << 6 << false << "Full";
        QTest::newRow("gateway 7") << 2 << 7 << false << "Failed To Connect IPPORT";
    }

    // Each result code gives its outcome and text; a failure is shown, a success is not, and either ends the tries.
    void resultTables()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(bool, success);
        QFETCH(QString, text);
        answering(kind).setResult(result);
        openLink(kind);
        QTRY_COMPARE(m_states->size(), 1);
        QCOMPARE(m_states->at(0).at(0).toBool(), success);
        QCOMPARE(m_states->at(0).at(1).toString(), text);
        QCOMPARE(m_icon->last().at(0).toBool(), success);
        QCOMPARE(m_shown->size(), success ? 0 : 1);
        if (!success)
            QCOMPARE(m_shown->at(0).at(0).toString(), text);
        const QString picture = QStringLiteral(":/myImages/png/network/icon-connection-%1%2.png")
                                    .arg(kind == 1 ? "cloudserver" : "dnsserver", success ? "-active" : "");
        QCOMPARE(networkPicture(), picture);

        // A late answer may meet a second frame (one a tick until answered); after it, none.
        const int sentByAnswer = loginFramesSent();
        QVERIFY(sentByAnswer >= 1);
        QTest::qWait(3 * kTick);
        QCOMPARE(loginFramesSent(), sentByAnswer);
        QCOMPARE(m_states->size(), 1);
    }

    void tenFramesThenFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("cloud server") << 1 << "Failed to connect cloud server";
        QTest::newRow("DNS server") << 2 << "Failed To connect dns server";
    }

    // A silent server gets one frame a tick for ten ticks, none at once; the eleventh tick reports failure
    // and nothing more goes out. A right answer that comes after that no longer counts.
    void tenFramesThenFailure()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        answering(kind).setSilent(true);
        openLink(kind);
        QTRY_COMPARE_WITH_TIMEOUT(m_shown->size(), 1, 20 * kTick + 2000);
        const qint64 failedAt = m_clock.elapsed();
        QCOMPARE(m_shown->at(0).at(0).toString(), text);
        QCOMPARE(m_states->size(), 1);
        QCOMPARE(m_states->at(0).at(0).toBool(), false);

        QCOMPARE(loginFramesSent(), 10);
        QTRY_COMPARE(answering(kind).frames().size(), 10);
        // Coarse timers may fire a little early.
        const auto notBefore = [](int ticks) { return ticks * kTick * 9 / 10; };
        for (int i = 0; i < 10; ++i)
            QVERIFY2(m_sent.at(i).at >= notBefore(i + 1), qPrintable(QString::number(i)));
        QVERIFY(failedAt >= notBefore(11));

        QTest::qWait(3 * kTick);
        QCOMPARE(loginFramesSent(), 10);
        QCOMPARE(m_shown->size(), 1);

        const QByteArray late = FakeLoginAnswer::replyFrame(kind == 1 ? 0x00A3 : 0x00A4, kind == 1 ? 0 : 1);
        if (kind == 1)
            m_server->sendToClient(late);
        else
            m_gateway->send(late, QHostAddress(g_hostIp));
        QTest::qWait(3 * kTick);
        QCOMPARE(m_states->size(), 1);
        QCOMPARE(m_icon->last().at(0).toBool(), false);
    }

    // The local network needs no login: one tick after the link opens it counts as connected, silently.
    void localNetwork()
    {
        openLink(0);
        QTRY_COMPARE(m_states->size(), 1);
        QVERIFY(m_clock.elapsed() >= kTick * 9 / 10);
        QCOMPARE(m_states->at(0).at(0).toBool(), true);
        QCOMPARE(m_icon->last().at(0).toBool(), true);
        QCOMPARE(networkPicture(), QStringLiteral(":/myImages/png/network/icon-connection-localnetwork-active.png"));
        QVERIFY(m_shown->isEmpty());
        QVERIFY(m_sent.isEmpty());
    }

    void foreignAnswers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("afterLogin");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("frame");
        const QByteArray gatewayYes = FakeLoginAnswer::replyFrame(0x00A4, 1);
        const QByteArray cloudYes = FakeLoginAnswer::replyFrame(0x00A3, 0);
        QByteArray damaged = gatewayYes;
        damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 0x01);
        QTest::newRow("DNS: gateway's success from this PC's own address") << 2 << false << "own" << gatewayYes;
        QTest::newRow("DNS: cloud server's answer from the gateway") << 2 << false << "gateway" << cloudYes;
        QTest::newRow("DNS: answer with a wrong CRC") << 2 << false << "gateway" << damaged;
        QTest::newRow("cloud: gateway's answer over the connection") << 1 << false << "connection" << gatewayYes;
        // Too short to hold the result byte, which would read as 0: the cloud server's success.
        QTest::newRow("cloud: answer cut before its result") << 1 << false << "connection"
                                                              << makeFakeCloudFrame(0x00A3, hex("0000"));
        QTest::newRow("local: a cloud failure from anyone") << 0 << false << "own"
                                                            << FakeLoginAnswer::replyFrame(0x00A3, 3);
        QTest::newRow("DNS: a failure from the gateway after the login")
            << 2 << true << "gateway" << FakeLoginAnswer::replyFrame(0x00A4, 3);
        QTest::newRow("cloud: a failure from the server after the login")
            << 1 << true << "connection" << FakeLoginAnswer::replyFrame(0x00A3, 3);
    }

    // Only the answer to the running login, of its kind, from the peer it went to, counts: any other
    // CC CC frame leaves the network state and the tries as they were.
    void foreignAnswers()
    {
        QFETCH(int, kind);
        QFETCH(bool, afterLogin);
        QFETCH(QString, from);
        QFETCH(QByteArray, frame);
        if (kind != 0)
            answering(kind).setSilent(!afterLogin);
        openLink(kind);
        if (afterLogin) {
            QTRY_COMPARE(m_states->size(), 1);
            QVERIFY(m_states->at(0).at(0).toBool());
        }
        const int statesBefore = m_states->size();

        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(g_hostIp), 0));
        if (from == QLatin1String("own")) {
            stranger.writeDatagram(frame, QHostAddress(g_hostIp), 6000);
        } else if (from == QLatin1String("gateway")) {
            m_gateway->send(frame, QHostAddress(g_hostIp));
        } else {
            QVERIFY(m_server->waitForClient());
            m_server->sendToClient(frame);
        }
        QTest::qWait(3 * kTick);

        if (kind == 0) {
            // The local login's own success (a tick after opening, later on a loaded machine), and
            // nothing from the stranger.
            QTRY_COMPARE(m_states->size(), 1);
            QVERIFY(m_states->at(0).at(0).toBool());
            QVERIFY(m_shown->isEmpty());
            return;
        }
        QCOMPARE(m_states->size(), statesBefore);
        QVERIFY(m_shown->isEmpty());
        if (afterLogin) {
            QVERIFY(m_icon->last().at(0).toBool());
        } else {
            QVERIFY(!m_icon->last().at(0).toBool());
            // The login goes on (a loaded machine may take longer than the wait above).
            QTRY_VERIFY(loginFramesSent() >= 2);
        }
    }

    // A flood of foreign login answers on the LAN once wrote a debug line each: now one line
    // a second at most, and the next one counts those held back.
    void foreignAnswerFloodSummarised()
    {
        qint64 now = 0;
        LogThrottle::setClock([&now] { return now; });
        const auto realClock = qScopeGuard([] { LogThrottle::setClock(nullptr); });
        QSignalSpy arrived(&g_broadcastSocket, &BroadcastSocket::dataIsComming);
        const auto ignoredLines = [] {
            return g_log.filter(QStringLiteral("Login answer 00a3 ignored"));
        };
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(g_hostIp), 0));
        // The local mode takes cloud frames only from where relay frames went: the
        // stranger stands for the cloud server a weather station is read through.
        const QByteArray relay = makeFakeCloudFrame(0x00B2, QByteArray(40, '\0'));
        g_broadcastSocket.sendRawTo(reinterpret_cast<const quint8 *>(relay.constData()), relay.size(),
                                    QHostAddress(g_hostIp), stranger.localPort());
        const QByteArray answer = FakeLoginAnswer::replyFrame(0x00A3, 3);
        // The line of this first one also counts what earlier tests held back.
        stranger.writeDatagram(answer, QHostAddress(g_hostIp), 6000);
        QTRY_COMPARE(arrived.size(), 1);
        g_log.clear();

        now += 1000;
        for (int i = 0; i < 20; ++i) {
            stranger.writeDatagram(answer, QHostAddress(g_hostIp), 6000);
            now += 10;
        }
        QTRY_COMPARE(arrived.size(), 21);
        QCOMPARE(ignoredLines().size(), 1);
        QVERIFY(!ignoredLines().at(0).contains(QStringLiteral("more since")));

        now += 1000;
        stranger.writeDatagram(answer, QHostAddress(g_hostIp), 6000);
        QTRY_COMPARE(arrived.size(), 22);
        QCOMPARE(ignoredLines().size(), 2);
        QVERIFY2(ignoredLines().at(1).endsWith(QStringLiteral("(19 more since the last such line)")),
                 qPrintable(ignoredLines().at(1)));
        // Only the local login's own success, whenever its tick came.
        QTRY_COMPARE(m_states->size(), 1);
    }

    // A link that cannot open says why, and no login is tried.
    void linkNotOpened()
    {
        g_serverIp = QStringLiteral("127.0.0.4");
        openLink(1);
        QCOMPARE(m_shown->size(), 1);
        QCOMPARE(m_shown->at(0).at(0).toString(), QStringLiteral("failed to connect to 127.0.0.4!"));
        QCOMPARE(m_icon->last().at(0).toBool(), false);
        QTest::qWait(3 * kTick);
        QCOMPARE(m_states->size(), 1);
        QVERIFY(m_sent.isEmpty());
    }

    void networkStyle_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("press"); // -1: the close icon
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("another style") << 0 << 2 << 2 << true;
        QTest::newRow("the style in use") << 1 << 1 << 1 << false;
        QTest::newRow("closed") << 0 << -1 << 0 << false;
    }

    // A style that project.xml cannot take is used for this run, and the person is told it is not kept.
    void unkeptStyleIsTold()
    {
        const QString project = currentProjectName();
        QVERIFY(setProjectValue(project, QStringLiteral("network_type"), QStringLiteral("0")));
        g_networkType = 0;
        clearRecords();
        whenModal<NetworkStyleDlg>([](NetworkStyleDlg *shown) {
            for (NetworkStyleItem *item : shown->findChildren<NetworkStyleItem *>()) {
                if (int(item->style()) == 2)
                    QTest::mouseClick(item, Qt::LeftButton);
            }
        });
        {
            const NoFileGrowth full;
            QTest::mouseClick(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("network")),
                              Qt::LeftButton);
        }
        QCOMPARE(g_networkType, 2);
        QCOMPARE(projectValue(project, QStringLiteral("network_type")), QStringLiteral("0"));
        QVERIFY(!m_shown->isEmpty());
        QCOMPARE(m_shown->first().first().toString(),
                 QStringLiteral("The project list could not be written: the network style is not kept for the next "
                                "start!"));
    }

    // A new style is kept in the project and reopens the link for it; the same style or a closed
    // picker changes nothing and reopens nothing.
    void networkStyle()
    {
        QFETCH(int, inUse);
        QFETCH(int, press);
        QFETCH(int, style);
        QFETCH(bool, reopened);
        const QString project = currentProjectName();
        QVERIFY(setProjectValue(project, QStringLiteral("network_type"), QString::number(inUse)));
        g_networkType = inUse;
        clearRecords();

        whenModal<NetworkStyleDlg>([press](NetworkStyleDlg *shown) {
            if (press < 0) {
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
                return;
            }
            for (NetworkStyleItem *item : shown->findChildren<NetworkStyleItem *>()) {
                if (int(item->style()) == press)
                    QTest::mouseClick(item, Qt::LeftButton);
            }
        });
        QTest::mouseClick(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("network")),
                          Qt::LeftButton);

        QCOMPARE(g_networkType, style);
        QCOMPARE(projectValue(project, QStringLiteral("network_type")), QString::number(style));
        QCOMPARE(m_opens->size(), reopened ? 1 : 0);
        if (!reopened) {
            QVERIFY(m_icon->isEmpty());
            return;
        }
        // Disconnected first, then the login of the new kind.
        QCOMPARE(m_icon->first().at(0).toBool(), false);
        QTRY_COMPARE(m_states->size(), 1);
        // One frame, or more when the answer came later than a tick.
        QVERIFY(!m_gateway->login().frames().isEmpty());
        QVERIFY(m_icon->last().at(0).toBool());
    }
};

QTEST_MAIN(TestNetworkLogin)
#include "tst_networklogin.moc"
