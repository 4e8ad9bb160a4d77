// Panel switch packets reaching the main window: the answer to every press,
// alarms logged at once, service messages after their switch kept its state
// for 20 s, on a test clock.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/mainwindow.h"
#include "frame/messagebar.h"
#include "frame/mydialog.h"
#include "storage/replybatch.h"
#include "tests/support/heldreader.h"
#include "tests/support/heldwriter.h"
#include "tests/support/messagecapture.h"
#include "tests/support/messagefixture.h"

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

#include <sys/ioctl.h>

namespace {

// "T+20" and "T-3600" stand for today's noon plus or minus seconds, "Y" for yesterday's noon.
QString withTimes(QString text)
{
    const qint64 noon = MessageFixture::todayNoon();
    const QRegularExpression token(QStringLiteral("([TY])([+-]\\d+)?"));
    QRegularExpressionMatch match;
    while ((match = token.match(text)).hasMatch()) {
        const qint64 base = match.captured(1) == QLatin1String("T") ? noon : noon - 86400;
        const QString time = MessageFixture::timeText(base + match.captured(2).toLongLong());
        text.replace(match.capturedStart(), match.capturedLength(), time);
    }
    return text;
}

// Bytes the system still holds for the link's UDP sockets: none once its reading thread has read them all.
bool unreadInTheSystem()
{
    for (QUdpSocket *socket : g_broadcastSocket.findChildren<QUdpSocket *>()) {
        int next = 0;
        if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &next) == 0 && next > 0)
            return true;
    }
    return false;
}

// The bus link in the DNS-server mode, its gateway on loopback, while it lives.
struct GatewayLink
{
    FakeInstallation gateway;
    const QScopedValueRollback<int> mode{g_networkType, 2};
    const QScopedValueRollback<QString> domain{g_domainName, QStringLiteral("127.0.0.3")};
    const QScopedValueRollback<QString> mac{g_ipPortMac, QStringLiteral("01-02-03-04-05-06-07-08")};

    bool open() { return gateway.listen(QHostAddress(QStringLiteral("127.0.0.3"))) && g_broadcastSocket.openNetwork(); }

    // Sends the frames and returns once the link's reading thread has queued them. No
    // event loop runs meanwhile: none is delivered.
    void queue(const QList<QByteArray> &frames)
    {
        for (const QByteArray &frame : frames) {
            gateway.send(frame, QHostAddress::LocalHost);
            while (unreadInTheSystem())
                QThread::msleep(1);
        }
        // A hold begins once the thread has queued what it read.
        g_broadcastSocket.holdReading(true);
        g_broadcastSocket.holdReading(false);
    }
};

// Holds the GUI thread for at least `ms`, as a listener with real work does.
void spend(int ms)
{
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < ms) {
    }
}

} // namespace

class TestSwitchMessages : public QObject
{
    Q_OBJECT

private:
    MainWindow *m_window = nullptr;
    qint64 m_now = 0;
    QList<QByteArray> m_sent;
    QStringList m_announced;

    void deliver(const QByteArray &frame)
    {
        QByteArray copy = frame;
        emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(copy.data()), copy.size());
    }

    void tick()
    {
        QVERIFY(QMetaObject::invokeMethod(m_window, "slotsUniversalSwitch"));
    }

    // "<seconds> tick" or "<seconds> <panel device> <switch> on|off", separated by ';'.
    void play(const QString &events)
    {
        for (const QString &event : events.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = event.simplified().split(QLatin1Char(' '));
            m_now = MessageFixture::todayNoon() + words.at(0).toLongLong();
            if (words.at(1) == QLatin1String("tick")) {
                tick();
                continue;
            }
            const FakePanel panel(1, quint8(words.at(1).toInt()));
            deliver(panel.press(words.at(2).toInt(), words.at(3) == QLatin1String("on")));
        }
    }

private slots:
    void initTestCase()
    {
        MainWindow::setSwitchClock([this] { return m_now; });
        MessageBar::setSoundOutput([] { return false; }, nullptr);
        g_broadcastSocket.setLocalAddress(1, 254);
        g_broadcastSocket.resetHeader();
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &, quint16) { m_sent << frame; });
        connect(&g_broadcastSocket, &BroadcastSocket::signalsAppendMessage, this,
                [this](universalSwitchMessage msg) {
                    m_announced << QStringLiteral("%1:%2").arg(msg.log_id).arg(msg.message_status);
                });
    }

    void init()
    {
        QVERIFY(MessageFixture::open());
        MainWindow::setPageTable({{PageId::Home, &createPage<MyDialog>}, {PageId::Rooms, &createPage<MyDialog>}});
        m_now = MessageFixture::todayNoon();
        m_window = new MainWindow;
        m_sent.clear();
        m_announced.clear();
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("answer");
        const FakePanel lounge(1, 30);
        const FakePanel stranger(1, 40);
        const quint8 ip[4] = {192, 0, 2, 2};
        QTest::newRow("switch on") << lounge.press(5, true) << QByteArray::fromHex("0501");
        QTest::newRow("switch off") << lounge.press(5, false) << QByteArray::fromHex("0500");
        QTest::newRow("any state byte but 0 is on") << lounge.pressWithContent(QByteArray::fromHex("0602"))
                                                    << QByteArray::fromHex("0601");
        QTest::newRow("panel not configured") << stranger.press(5, true) << QByteArray::fromHex("0501");
        QTest::newRow("switch without message") << lounge.press(9, true) << QByteArray::fromHex("0901");
        QTest::newRow("addressed to this application")
            << makeFakeBusPacket(ip, 1, 30, 0x0100, 0xE01C, 1, 254, QByteArray::fromHex("05FF"))
            << QByteArray::fromHex("0501");
        // The bytes after a one-byte content are the CRC, not a state.
        QTest::newRow("switch number only") << lounge.pressWithContent(QByteArray::fromHex("05"))
                                            << QByteArray::fromHex("0500");
        QTest::newRow("no content") << lounge.pressWithContent(QByteArray()) << QByteArray();
        QTest::newRow("another device's packet")
            << makeFakeBusPacket(ip, 1, 30, 0x0100, 0xE01C, 1, 99, QByteArray::fromHex("05FF")) << QByteArray();
        QTest::newRow("another opcode")
            << makeFakeBusPacket(ip, 1, 30, 0x0100, 0x0031, 255, 255, QByteArray::fromHex("05FF")) << QByteArray();
    }

    // Every accepted press is answered at once to all devices, configured or not; nothing else is.
    void answers()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, answer);
        deliver(packet);
        if (answer.isEmpty()) {
            QCOMPARE(m_sent.size(), 0);
            return;
        }
        QCOMPARE(m_sent.size(), 1);
        const auto sent = parseFakeBusPacket(m_sent.first());
        QVERIFY2(sent, m_sent.first().toHex().constData());
        QCOMPARE(quint8(sent->frame.at(16)), quint8(13));
        QCOMPARE(sent->opcode, quint16(0xE01D));
        QCOMPARE(int(sent->sourceSubnet), 1);
        QCOMPARE(int(sent->sourceDevice), 254);
        QCOMPARE(int(sent->targetSubnet), 255);
        QCOMPARE(int(sent->targetDevice), 255);
        QCOMPARE(sent->content.toHex(), answer.toHex());
    }

    void logging_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("announced");
        const QString pendingRow = QStringLiteral("insert into tbl_message_log(message_id,message_type,"
                                                  "message_status,panel_id,room_id,recv_time) values(2,0,%1,1,1,'%2');");
        QTest::newRow("service on, left on") << QString() << "0 30 6 on; 19 tick; 20 tick; 21 tick"
                                             << "1 2 0 0 1 1 T+0"
                                             << "1:0";
        QTest::newRow("service on and off within 20 s") << QString() << "0 30 6 on; 10 30 6 off; 29 tick; 30 tick"
                                                        << "" << "";
        QTest::newRow("service off later the same day") << pendingRow.arg(0).arg(withTimes("T-3600"))
                                                        << "0 30 6 off; 20 tick"
                                                        << "1 2 0 1 1 1 T+0"
                                                        << "1:1";
        QTest::newRow("user-cancelled row taken up again") << pendingRow.arg(1).arg(withTimes("T-3600"))
                                                           << "0 30 6 on; 20 tick"
                                                           << "1 2 0 0 1 1 T+0"
                                                           << "1:0";
        QTest::newRow("processed row: on adds a second row") << pendingRow.arg(3).arg(withTimes("T-3600"))
                                                             << "0 30 6 on; 20 tick"
                                                             << "1 2 0 3 1 1 T-3600\n2 2 0 0 1 1 T+0"
                                                             << "2:0";
        QTest::newRow("processed row: off writes nothing") << pendingRow.arg(3).arg(withTimes("T-3600"))
                                                           << "0 30 6 off; 20 tick"
                                                           << "1 2 0 3 1 1 T-3600"
                                                           << "";
        // The day's newest row decides, so an earlier processed row cannot hide a pending one.
        QTest::newRow("processed earlier, pending later")
            << pendingRow.arg(3).arg(withTimes("T-7200")) + pendingRow.arg(0).arg(withTimes("T-3600"))
            << "0 30 6 off; 20 tick"
            << "1 2 0 3 1 1 T-7200\n2 2 0 1 1 1 T+0"
            << "2:1";
        QTest::newRow("yesterday's pending row is not today's") << pendingRow.arg(0).arg(withTimes("Y"))
                                                                << "0 30 6 on; 20 tick"
                                                                << "1 2 0 0 1 1 Y\n2 2 0 0 1 1 T+0"
                                                                << "2:0";
        QTest::newRow("a repeated on keeps its window") << QString() << "0 30 6 on; 15 30 6 on; 20 tick"
                                                        << "1 2 0 0 1 1 T+0"
                                                        << "1:0";
        QTest::newRow("a changed state starts a new window")
            << QString() << "0 30 6 on; 15 30 6 off; 16 30 6 on; 20 tick; 35 tick; 36 tick"
            << "1 2 0 0 1 1 T+16"
            << "1:0";
        QTest::newRow("two panels, one switch number, apart") << QString() << "0 30 6 on; 5 31 6 on; 20 tick; 25 tick"
                                                              << "1 2 0 0 1 1 T+0\n2 2 0 0 2 2 T+5"
                                                              << "1:0 2:0";
        QTest::newRow("old records in queue order, one tick") << QString() << "0 30 7 on; 1 30 6 on; 25 tick"
                                                              << "1 3 0 0 1 1 T+0\n2 2 0 0 1 1 T+1"
                                                              << "1:0 2:0";
        QTest::newRow("panel not configured") << QString() << "0 40 6 on; 20 tick" << "" << "";
        QTest::newRow("switch without message") << QString() << "0 30 9 on; 20 tick" << "" << "";
        // Each alarm is its own row with its own id, even two equal ones in one second.
        QTest::newRow("alarm twice in one second") << QString() << "0 30 5 on; 0 30 5 on"
                                                   << "1 1 1 0 1 1 T+0\n2 1 1 0 1 1 T+0"
                                                   << "1:0 2:0";
        QTest::newRow("alarm on, then off") << QString() << "0 30 5 on; 3 30 5 off"
                                            << "1 1 1 0 1 1 T+0\n2 1 1 0 1 1 T+3"
                                            << "1:0 2:0";
    }

    // What reaches tbl_message_log and the announcements, press by press and tick by tick.
    void logging()
    {
        QFETCH(QString, before);
        QFETCH(QString, events);
        QFETCH(QString, rows);
        QFETCH(QString, announced);
        if (!before.isEmpty())
            QVERIFY(MessageFixture::run(before));
        play(events);
        QCOMPARE(MessageFixture::logRows(), withTimes(rows));
        QCOMPARE(m_announced.join(QLatin1Char(' ')), announced);
        QVERIFY(m_window->pendingSwitchMessages().isEmpty());
    }

    // A row the database refuses is not announced, and is written once the database takes it.
    void refusedRowIsKept()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "create trigger refuse before insert on tbl_message_log begin select raise(abort, 'full'); end;")));
        play(QStringLiteral("0 30 5 on; 1 30 6 on; 21 tick"));
        QCOMPARE(m_announced, QStringList());
        QCOMPARE(m_window->unwrittenSwitchMessages().size(), 2);
        QCOMPARE(MessageFixture::logRows(), QString());

        QVERIFY(MessageFixture::run(QStringLiteral("drop trigger refuse;")));
        play(QStringLiteral("22 tick"));
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 1 1 0 1 1 T+0\n2 2 0 0 1 1 T+1")));
        QCOMPARE(m_announced.join(QLatin1Char(' ')), QStringLiteral("1:0 2:0"));
        QVERIFY(m_window->unwrittenSwitchMessages().isEmpty());
    }

    // A read-only project: the user hears once that it cannot be saved, and every alarm that
    // could not be logged is named once, however often it is tried again; a window built after
    // start-up met the refusal says it too.
    void unwritableProjectIsTold()
    {
        QSignalSpy told(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        // The connection's own read-only switch refuses writes as a read-only folder does.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("pragma query_only = 1")));
        play(QStringLiteral("0 30 5 on; 1 30 6 on; 2 31 5 on; 21 tick; 22 tick; 23 tick"));
        QStringList texts;
        for (const QList<QVariant> &arguments : qAsConst(told))
            texts << arguments.at(0).toString();
        QCOMPARE(texts, (QStringList{QStringLiteral("The project cannot be saved: its folder was moved or removed, is read-only, or its disk is full!"),
                                     QStringLiteral("Alarm Fire in Villa-Ground-Lounge could not be logged!"),
                                     QStringLiteral("Alarm Fire in Villa-Ground-Kitchen could not be logged!")}));
        QCOMPARE(m_window->unwrittenSwitchMessages().size(), 3);
        QCOMPARE(m_announced, QStringList());

        delete m_window;
        told.clear();
        m_window = new MainWindow;
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toString(),
                 QStringLiteral("The project cannot be saved: its folder was moved or removed, is read-only, or its disk is full!"));
    }

    void alarmAnnouncedOnceStored_data()
    {
        QTest::addColumn<bool>("commitFails");
        QTest::newRow("the batch commits") << false;
        QTest::newRow("the batch's commit fails") << true;
    }

    // An alarm a read batch brings is in the file only once the batch commits: it was
    // announced at its insert, and a commit that failed left the bar and the alarm
    // dialog showing a row that was never stored. Now it is announced once committed,
    // and one whose commit failed is tried again like a refused row.
    void alarmAnnouncedOnceStored()
    {
        QFETCH(bool, commitFails);
        std::unique_ptr<HeldReader> reader;
        if (commitFails) {
            // A commit that finds the file held gives up after 100 ms instead of the driver's 5 s.
            g_cppSQLite3DB.setBusyWait(100, nullptr);
            g_cppSQLite3DB.open();
            reader = std::make_unique<HeldReader>(MessageFixture::path());
            QVERIFY(reader->isHolding());
        }
        {
            const ReplyBatch batch;
            play(QStringLiteral("0 30 5 on"));
            QCOMPARE(m_announced, QStringList());
        }
        reader.reset();
        g_cppSQLite3DB.setBusyWait(5000, nullptr);
        if (commitFails) {
            QCOMPARE(m_announced, QStringList());
            QCOMPARE(MessageFixture::logRows(), QString());
            QCOMPARE(m_window->unwrittenSwitchMessages().size(), 1);
            play(QStringLiteral("1 tick"));
        }
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 1 1 0 1 1 T+0")));
        QCOMPARE(m_announced.join(QLatin1Char(' ')), QStringLiteral("1:0"));
        QVERIFY(m_window->unwrittenSwitchMessages().isEmpty());
    }

    void messagesWaitForAPiece_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("during");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("announced");
        // The panel and switch are looked up before the insert, in the batch's transaction.
        QTest::newRow("an alarm in a read batch") << "" << "batch: 0 30 5 on" << "1 1 1 0 1 1 T+0" << "1:0";
        // The day's newest row is read before the service message is written.
        QTest::newRow("a service message at its tick") << "0 30 6 on" << "20 tick" << "1 2 0 0 1 1 T+0" << "1:0";
        QTest::newRow("a service message cancelled at its tick")
            << "0 30 6 on; 20 tick" << "30 30 6 off; 50 tick" << "1 2 0 1 1 1 T+30" << "1:0 1:1";
    }

    // A deletion's piece holds the file's write lock: a panel's message waits for the
    // piece to give way and is logged and announced, never refused at once (which told
    // the user "could not be logged" and held it back from the bar for a second or more).
    void messagesWaitForAPiece()
    {
        QFETCH(QString, before);
        QFETCH(QString, during);
        QFETCH(QString, rows);
        QFETCH(QString, announced);
        // Open, as start-up leaves it in the application.
        g_cppSQLite3DB.open();
        play(before);
        const QSignalSpy told(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        HeldWriter piece(MessageFixture::path());
        QVERIFY(piece.isHeld());
        if (during.startsWith(QLatin1String("batch: "))) {
            const ReplyBatch batch;
            play(during.mid(7));
        } else {
            play(during);
        }
        QVERIFY(piece.sawWaiter());
        piece.release();
        QCOMPARE(MessageFixture::logRows(), withTimes(rows));
        QCOMPARE(m_announced.join(QLatin1Char(' ')), announced);
        QVERIFY(m_window->unwrittenSwitchMessages().isEmpty());
        QCOMPARE(told.count(), 0);
    }

    // The second tick runs only while a message waits (its 20 s, or a refused write),
    // so an idle screen does not wake every second.
    void tickOnlyWhileWaiting()
    {
        QVERIFY(!m_window->isSwitchTimerActive());
        play(QStringLiteral("0 30 6 on"));
        QVERIFY(m_window->isSwitchTimerActive());
        play(QStringLiteral("10 tick"));
        QVERIFY(m_window->isSwitchTimerActive());
        play(QStringLiteral("21 tick"));
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 2 0 0 1 1 T+0")));
        QVERIFY(!m_window->isSwitchTimerActive());

        QVERIFY(MessageFixture::run(QStringLiteral(
            "create trigger refuse before insert on tbl_message_log begin select raise(abort, 'full'); end;")));
        play(QStringLiteral("30 30 5 on"));
        QCOMPARE(m_window->unwrittenSwitchMessages().size(), 1);
        QVERIFY(m_window->isSwitchTimerActive());
        QVERIFY(MessageFixture::run(QStringLiteral("drop trigger refuse;")));
        play(QStringLiteral("31 tick"));
        QVERIFY(m_window->unwrittenSwitchMessages().isEmpty());
        QVERIFY(!m_window->isSwitchTimerActive());
    }

    // A press still waiting for its 20 s is written when the application closes, not lost.
    void closingWritesWaitingMessages()
    {
        play(QStringLiteral("0 30 6 on; 5 31 6 on; 6 31 6 off"));
        QCOMPARE(MessageFixture::logRows(), QString());
        m_now += 2;
        m_window->close();
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 2 0 0 1 1 T+0")));
        QCOMPARE(m_announced.join(QLatin1Char(' ')), QStringLiteral("1:0"));
        delete m_window;
        m_window = nullptr;
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 2 0 0 1 1 T+0")));
    }

    // Exit and a stop signal dropped the presses the bus link had read and not yet
    // delivered, alarms among them, with the replies that waited: the presses are now
    // stored as the window closes (an alarm at once, a service message as it waits).
    void closingStoresReadPresses()
    {
        GatewayLink link;
        QVERIFY(link.open());
        const quint8 ip[4] = {192, 0, 2, 2};
        QList<QByteArray> frames;
        for (int i = 0; i < 300; ++i)
            frames << makeFakeBusPacket(ip, 1, 20, 0x0258, 0x0032, 255, 255, QByteArray::fromHex("01F8") + char(i));
        frames << FakePanel(1, 30).press(5, true) << FakePanel(1, 31).press(6, true);
        link.queue(frames);
        const auto answers = [this] {
            int count = 0;
            for (const QByteArray &frame : qAsConst(m_sent))
                count += frame.mid(21, 2) == QByteArray::fromHex("E01D") ? 1 : 0;
            return count;
        };
        QCOMPARE(answers(), 0);

        emit g_broadcastSocket.signalsClosed();
        m_window->close();
        QCOMPARE(MessageFixture::logRows(), withTimes(QStringLiteral("1 1 1 0 1 1 T+0\n2 2 0 0 2 2 T+0")));
        // Both presses answered, as every press is.
        QCOMPARE(answers(), 2);
    }

    // A faulty panel's flood of presses, read before the stop, held the end for seconds:
    // each press was announced to the closing window, a row of the bar, the alarm dialog
    // and a sound each. The presses are stored in their order for as long as the closing
    // delivery's time allows, none announced; the rest are counted in one line.
    void closingStoresPressesInItsTime()
    {
        GatewayLink link;
        QVERIFY(link.open());
        // Alarms of the two panels in an order that shows in the log: 1 and 2 are their panel ids.
        QStringList panels;
        QList<QByteArray> presses;
        for (int i = 0; i < 100; ++i) {
            const bool kitchen = (i * 7) % 5 < 2;
            panels << QString::number(kitchen ? 2 : 1);
            presses << FakePanel(1, kitchen ? 31 : 30).press(5, true);
        }
        link.queue(presses);
        const int budgetMs = 100;
        const int spendMs = 10;  // each delivery, at least
        g_broadcastSocket.setClosingDeliveryMs(budgetMs);
        const auto restore = qScopeGuard([] { g_broadcastSocket.setClosingDeliveryMs(BroadcastSocket::kClosingDeliveryMs); });
        QObject listener;
        connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, &listener, [&] { spend(spendMs); });
        MessageCapture capture;

        emit g_broadcastSocket.signalsClosed();
        m_window->close();
        const QString stored = MessageFixture::logRows(QStringLiteral("panel_id"));
        const QStringList rows = stored.isEmpty() ? QStringList() : stored.split(QLatin1Char('\n'));
        // None begins once the time is over: at most one more than fit in it.
        QVERIFY2(rows.size() <= budgetMs / spendMs + 1, qPrintable(stored));
        QCOMPARE(rows, panels.mid(0, rows.size()));
        QCOMPARE(m_announced, QStringList());
        QCOMPARE(MessageCapture::linesNow().filter(QStringLiteral("panel frames read at the stop")),
                 QStringList{QStringLiteral("Bus link: %1 panel frames read at the stop were not delivered")
                                 .arg(panels.size() - rows.size())});
    }

    // The bar is shown exactly while Home is the requested page, and keeps working while hidden.
    void messageBarOnHomeOnly()
    {
        MessageBar *bar = m_window->messageBar();
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QVERIFY(!bar->isVisible());
        play(QStringLiteral("0 30 5 on"));
        QCOMPARE(bar->rows().size(), 1);
        emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("Home"), QStringLiteral("Home"));
        QVERIFY(bar->isVisible());
    }
};

QTEST_MAIN(TestSwitchMessages)
#include "tst_switchmessages.moc"
