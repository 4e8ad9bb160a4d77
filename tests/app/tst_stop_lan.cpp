// The application told to stop by the system (logout, shutdown, `systemctl stop`,
// Ctrl+C, a closed terminal) ends as its Exit button ends it: a service message
// still waiting out its 20 s is written, and the exit code is Exit's. A wall panel
// in the devices' network namespace presses its service switch; the real
// application runs in its own namespace and is stopped before the 20 s are up.
// A hung application (its GUI thread stuck) cannot end so: a second stop signal
// ends it at once.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/messagefixture.h"

#include <QtTest>

#include <QFile>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {

// The table's stand-in for a press on the Exit button.
constexpr int kExitButton = 0;

// True once no thread of the process has the signal waiting any more: a handler
// has taken it. Only a process that never takes it runs into the bound.
bool signalTaken(pid_t pid, int signalNumber)
{
    const quint64 bit = quint64(1) << (signalNumber - 1);
    return QTest::qWaitFor([&] {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("ShdPnd:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit) == 0;
        }
        return false;
    }, 60000);
}

// Bytes waiting in the system's buffers of the process's UDP sockets bound to port
// 6000, as its own network namespace tells them; -1 when there is none.
qint64 unreadOnTheBusPort(pid_t pid)
{
    QFile udp(QStringLiteral("/proc/%1/net/udp").arg(pid));
    if (!udp.open(QIODevice::ReadOnly))
        return -1;
    qint64 unread = -1;
    for (const QByteArray &line : udp.readAll().split('\n')) {
        // "sl local_address rem_address st tx_queue:rx_queue ...", numbers in hex.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields.at(1).endsWith(":1770"))
            continue;
        unread = qMax<qint64>(unread, 0) + fields.at(4).split(':').value(1).toLongLong(nullptr, 16);
    }
    return unread;
}

} // namespace

class TestStopLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    FakeInstallation m_devices;
    FakePanel *m_panel = nullptr;
    QString m_database;
    // Started by the first test that draws on a real X server.
    QString m_display;

    QString messageRows() const
    {
        return sqliteRead(m_database, QStringLiteral(
            "select message_id||' '||message_type||' '||message_status||' '||panel_id||' '||room_id "
            "from tbl_message_log order by id"));
    }

    // Presses a switch until the running application has answered it.
    bool pressSwitch(int switchNo)
    {
        const int before = m_panel->answers().size();
        for (int i = 0; i < 40 && m_run.app.process().state() == QProcess::Running; ++i) {
            m_devices.broadcast(m_panel->press(switchNo, true));
            if (QTest::qWaitFor([&] { return m_panel->answers().size() > before; }, 500))
                return true;
        }
        return false;
    }

    // Ends the application by the button or the signal; true once it has ended by itself.
    bool stop(int how)
    {
        QProcess &app = m_run.app.process();
        if (how == kExitButton) {
            if (m_run.app.command("click MenuBar/QtMaterialIconButton:0") != "ok")
                return false;
        } else if (::kill(pid_t(app.processId()), how) != 0) {
            return false;
        }
        // Only a hung application is caught here: a clean end takes a moment.
        return app.waitForFinished(60000);
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        m_database = m_run.app.databasePath();
        QVERIFY(sqliteRun(m_database, MessageFixture::definitionsSql()));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        const bool listening =
            m_devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        m_panel = m_devices.addDevice<FakePanel>(1, 30);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void pendingServiceMessageIsWritten_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("dialogOpen");
        // What every stop below must match.
        QTest::newRow("Exit button") << kExitButton << false;
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        // A modal dialog runs its own event loop: the stop must end it too, write the
        // row and use nothing that the end took away.
        QTest::newRow("SIGTERM over the settings unlock dialog") << int(SIGTERM) << true;
    }
    // The switch's message waits out its 20 s when the stop comes: it is in the database
    // afterwards and the exit code is Exit's (0).
    void pendingServiceMessageIsWritten()
    {
        QFETCH(int, how);
        QFETCH(bool, dialogOpen);
        QVERIFY(sqliteRun(m_database, QStringLiteral("delete from tbl_message_log;")));
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, QString(), true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        if (dialogOpen) {
            QCOMPARE(m_run.app.command("go Setting|Setting||"), QByteArray("ok"));
            QVERIFY(m_run.app.waitFor("find UnlockDlg").startsWith("ok"));
        }
        QVERIFY(pressSwitch(6));
        // Written already, the 20 s were over before the stop: nothing would be shown.
        if (!messageRows().isEmpty())
            QSKIP("the machine took 20 s between the press and the stop");

        QVERIFY(stop(how));
        const QProcess &app = m_run.app.process();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(messageRows(), QStringLiteral("2 0 0 1 1"));
    }

    void secondSignalEndsAStuckApplication_data()
    {
        QTest::addColumn<bool>("secondSignal");
        QTest::newRow("the thread runs again: the first stop ends it as Exit") << false;
        QTest::newRow("a second SIGTERM while stuck: killed at once") << true;
    }
    // A GUI thread that no longer runs (an X server that stopped answering) holds the
    // first SIGTERM back without losing it; a second SIGTERM must not wait for that
    // thread: it ends the process by SIGTERM, the way out for a service manager.
    void secondSignalEndsAStuckApplication()
    {
        QFETCH(bool, secondSignal);
        if (m_display.isEmpty()) {
            m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
            QVERIFY(!m_display.isEmpty());
        }
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        QCOMPARE(m_run.app.command("stall"), QByteArray("ok"));
        QProcess &app = m_run.app.process();
        const auto pid = pid_t(app.processId());
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(signalTaken(pid, SIGTERM));
        QCOMPARE(app.state(), QProcess::Running);

        if (!secondSignal) {
            app.write("drawn\n");
            QVERIFY(app.waitForFinished(60000));
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
            return;
        }
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY2(app.waitForFinished(60000), "the second SIGTERM left the stuck application running");
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);
        // Qt keeps the number of the signal that killed a process as its exit code.
        QCOMPARE(app.exitCode(), int(SIGTERM));
    }

    // A stop signal dropped what the bus link had read and not delivered, alarms among
    // them: an alarm pressed behind a burst of replies, while the window was busy, was
    // lost. It is stored now; the replies that waited are dropped as before.
    void readAlarmIsStoredAtTheStop()
    {
        QVERIFY(sqliteRun(m_database, QStringLiteral("delete from tbl_message_log;")));
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, QString(), true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        QProcess &app = m_run.app.process();
        const auto pid = pid_t(app.processId());
        // The GUI thread waits for the driver's next line; the bus link's reading thread reads on.
        QCOMPARE(m_run.app.command("stall"), QByteArray("ok"));
        const quint8 ip[4] = {192, 0, 2, 20};
        for (int i = 0; i < 2000; ++i) {
            m_devices.broadcast(makeFakeBusPacket(ip, 1, 20, 0x0258, 0x0032, 255, 255,
                                                  QByteArray::fromHex("01F8") + char(i % 100)));
            if (i % 100 == 99)
                QVERIFY(QTest::qWaitFor([pid] { return unreadOnTheBusPort(pid) == 0; }, 60000));
        }
        m_devices.broadcast(m_panel->press(5, true));
        QVERIFY(QTest::qWaitFor([pid] { return unreadOnTheBusPort(pid) == 0; }, 60000));
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(signalTaken(pid, SIGTERM));
        app.write("drawn\n");
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(messageRows(), QStringLiteral("1 1 0 1 1"));
    }

    // An alarm pressed every 5 ms held the window, and a stop signal, until the flood ended; now it ends amid it.
    void stopEndsDuringAnAlarmFlood()
    {
        QVERIFY(sqliteRun(m_database, QStringLiteral("delete from tbl_message_log;")));
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, QString(), true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        QVERIFY(pressSwitch(5));

        QProcess &app = m_run.app.process();
        int presses = 0;
        QTimer flood;
        connect(&flood, &QTimer::timeout, this, [&] {
            m_devices.broadcast(m_panel->press(5, true));
            ++presses;
        });
        flood.start(5);
        // Under way: the application has taken some of the flood's alarms.
        QVERIFY(QTest::qWaitFor([&] { return m_panel->answers().size() > 50; }, 60000));
        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        const bool ended = QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 60000);
        const int pressedBeforeEnd = presses;
        flood.stop();
        QVERIFY2(ended, qPrintable(QStringLiteral("still running after %1 presses").arg(pressedBeforeEnd)));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStopLan)
#include "tst_stop_lan.moc"
