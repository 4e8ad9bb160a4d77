// Bursts of device traffic on a LAN, with the real application on an X screen:
// 400 light modules, the lights of the Lighting page (100 rooms of four, each
// light the one channel of a module of its own), report a new level each, as
// when a scene switches a large building; and a wall panel presses its alarm
// switch 1,800 times, each press a new alarm. Every level and every alarm
// reaches the project database, and what a burst brings shares its commits.
//
// The bursts wait in the application's socket while its window is held, a
// hundred at a time (well within what the socket keeps), and are read once it
// runs again: a burst sent at a fixed rate would outrun an application starved
// of the processor on a loaded machine however it writes. The fault was one
// commit, and its syncs to disk, for every reply, which let a real burst outrun
// the socket (143 of 400 levels lost at 2,000 a second, 746 of 1,800 alarms at
// 200 a second); the commits are counted here, and the rates of light replies
// measured by bench_scale.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakepanel.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <csignal>

#include <sys/types.h>

namespace {

constexpr int kRooms = 100;
constexpr int kLightsPerRoom = 4;
// Packets queued while the window is held, a share of the socket's buffer.
constexpr int kHeldPackets = 100;

// Light n of room r is channel 1 of module n/r (subnet n, device r), named "L<r>-<n>".
QString projectSql()
{
    return QStringLiteral(
        "insert into tbl_region(region_id,region_name) values(1,'Villa');"
        "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) select i,1,1,'Room '||i,'room_1' from n;"
        "with recursive n(i) as (select 0 union all select i+1 from n where i < %1 * %2 - 1) "
        "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,room_id,"
        "icon_name_of_light_on,icon_name_of_light_off) "
        "select i % %2 + 1,1,'L'||(i / %2 + 1)||'-'||(i % %2 + 1),i % %2 + 1,i / %2 + 1,1,0,0,i / %2 + 1,"
        "'light_01_on','light_01_off' from n;")
        .arg(kRooms)
        .arg(kLightsPerRoom);
}

// The new level of a room's light in the burst: 1 to 100, none the old 0.
int burstLevel(int room, int light)
{
    return (room * 7 + light * 13) % 100 + 1;
}

// SQLite counts the transactions that changed the file in its header (bytes 24 to 27).
quint32 fileChangeCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray counter = file.read(4);
    return counter.size() == 4 ? qFromBigEndian<quint32>(counter.constData()) : 0;
}

} // namespace

class TestReplyBurstLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    FakeInstallation m_devices;
    QString m_database;
    QString m_display;

    // Holds the window, sends the packets, lets it run again: they are read in the
    // application's own read batches, with nothing lost.
    void sendWhileHeld(const QList<QByteArray> &packets)
    {
        QCOMPARE(m_run.app.command("stall"), QByteArray("ok"));
        for (const QByteArray &packet : packets)
            m_devices.broadcast(packet);
        // The line that ends the hold is read as a command of its own.
        QCOMPARE(m_run.app.command("export-held"), QByteArray("no"));
    }

    // A read batch ends after 5 ms of delivery: on a loaded or instrumented machine a
    // batch could then hold one frame, and the commits counted would tell of the
    // machine, not of the batching. Only the count of frames ends one here.
    void batchesEndByCount()
    {
        QCOMPARE(m_run.app.command("read-batch-ms 600000"), QByteArray("ok"));
    }

    // Reads the count until it comes to `expected` or a minute passes; its last value.
    int waitForCount(const QString &sql, int expected)
    {
        int count = -1;
        const bool came = QTest::qWaitFor(
            [&] {
                count = sqliteRead(m_database, sql).toInt();
                return count >= expected;
            },
            60000);
        Q_UNUSED(came);  // the caller compares the count
        return count;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        m_database = m_run.app.databasePath();
        QVERIFY(sqliteRun(m_database, projectSql()));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        const bool listening =
            m_devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        for (int room = 1; room <= kRooms; ++room) {
            for (int light = 1; light <= kLightsPerRoom; ++light)
                m_devices.addDevice<FakeLightDevice>(quint8(light), quint8(room), 1);
        }
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void cleanup() { m_run.app.stop(); }

    // Each reply was a commit of its own: a scene's burst is now stored whole, with far fewer commits than replies.
    void sceneBurstIsStoredWhole()
    {
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        batchesEndByCount();
        QCOMPARE(m_run.app.command("go Lighting|Lighting||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageDeviceOperateLighting/RoomItem:0/LightItem:3").left(2), QByteArray("ok"));

        // Every tile has read its light and is done; the burst alone can change a level.
        const auto asked = [this] {
            QSet<QString> reads;
            for (const FakeCommand &command : m_devices.commands()) {
                const QString text = command.toString();
                if (text.startsWith(QLatin1String("readChannelStatus ")))
                    reads << text;
            }
            return reads.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(asked(), kRooms * kLightsPerRoom, 120000);
        QTest::qWait(3000);  // answers still on their way are in
        const int sentencesBefore = sqliteRead(m_database, QStringLiteral("select count(*) from tbl_log")).toInt();

        // Each to every device (255/255), as a scene's modules send them.
        QStringList levels;
        QList<QByteArray> reports;
        for (int room = 1; room <= kRooms; ++room) {
            for (int light = 1; light <= kLightsPerRoom; ++light) {
                auto *module = static_cast<FakeLightDevice *>(m_devices.device(quint8(light), quint8(room)));
                const int level = burstLevel(room, light);
                module->setLevel(1, level);
                levels << QString::number(level);
                reports << m_devices.packetFrom(*module, 0x0032, 255, 255,
                                                QByteArray::fromHex("01F8") + QByteArray(1, char(level)));
            }
        }
        const QString levelsSql = QStringLiteral(
            "select group_concat(brightness) from (select brightness from tbl_light order by room_id, light_id)");
        const quint32 commitsBefore = fileChangeCounter(m_database);
        for (int first = 0; first < reports.size(); first += kHeldPackets) {
            sendWhileHeld(reports.mid(first, kHeldPackets));
            waitForCount(QStringLiteral("select count(*) from tbl_log"), sentencesBefore + first + kHeldPackets);
        }
        QCOMPARE(sqliteRead(m_database, levelsSql), levels.join(QLatin1Char(',')));
        // Each light's newest sentence tells its new level, and each reply wrote one.
        const QString newestSql = QStringLiteral(
            "select group_concat(e) from (select (select log_event from tbl_log where log_device = 'light_'||"
            "t.light_remark order by id desc limit 1) as e from tbl_light t order by room_id, light_id)");
        QStringList sentences;
        for (const QString &level : qAsConst(levels))
            sentences << QStringLiteral("status is %1%").arg(level);
        QCOMPARE(sqliteRead(m_database, newestSql), sentences.join(QLatin1Char(',')));
        QCOMPARE(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_log")).toInt(),
                 sentencesBefore + kRooms * kLightsPerRoom);
        const quint32 commits = fileChangeCounter(m_database) - commitsBefore;
        QVERIFY2(commits < quint32(reports.size() / 2),
                 qPrintable(QStringLiteral("%1 commits for %2 replies").arg(commits).arg(reports.size())));

        m_run.app.waitFor("drawn");
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("lighting_after_burst"))),
                 QByteArray("ok"));

        // A kill between batches loses nothing they stored.
        QProcess &app = m_run.app.process();
        QCOMPARE(::kill(pid_t(app.processId()), SIGKILL), 0);
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(sqliteRead(m_database, levelsSql), levels.join(QLatin1Char(',')));
    }

    // Each alarm was a commit of its own: a panel's flood of alarms is now logged whole, with far fewer commits.
    void alarmFloodIsLoggedWhole()
    {
        QVERIFY(sqliteRun(m_database, QStringLiteral(
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Panel',1,200,1);"
            "insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
            "values(1,1,'Fire','message_11',5);")));
        FakePanel *panel = m_devices.addDevice<FakePanel>(1, 200);
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        batchesEndByCount();
        // The first press is answered once the application listens.
        for (int i = 0; i < 40 && panel->answers().isEmpty(); ++i) {
            m_devices.broadcast(panel->press(5, true));
            QTest::qWait(500);
        }
        QVERIFY(!panel->answers().isEmpty());
        const QString alarmsSql = QStringLiteral("select count(*) from tbl_message_log");
        const int before = waitForCount(alarmsSql, 1);
        QVERIFY(before >= 1);

        constexpr int kPresses = 1800;
        QList<QByteArray> presses;
        for (int i = 0; i < kHeldPackets; ++i)
            presses << panel->press(5, true);
        const quint32 commitsBefore = fileChangeCounter(m_database);
        for (int sent = 0; sent < kPresses; sent += kHeldPackets) {
            sendWhileHeld(presses);
            QCOMPARE(waitForCount(alarmsSql, before + sent + kHeldPackets), before + sent + kHeldPackets);
        }
        const quint32 commits = fileChangeCounter(m_database) - commitsBefore;
        QVERIFY2(commits < quint32(kPresses / 2),
                 qPrintable(QStringLiteral("%1 commits for %2 alarms").arg(commits).arg(kPresses)));
    }
};

QTEST_GUILESS_MAIN(TestReplyBurstLan)
#include "tst_replyburst_lan.moc"
