// The real application with its project on a nearly full disk (4 MiB, 600 KiB
// left), on a LAN: 400 dimmers, each a module of its own, report six times at
// 2,000 a second on the Lighting page, and every report is stored, as the plain
// journal stored them; room freed and taken again, 1,200 more are; the user is
// never told of a refusal, and at Exit the file rests alone. And with the disk
// full beside another program's read, which keeps the log from being emptied:
// alarms and reports refused keep neither the window nor a stop waiting.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/otherreader.h"
#include "tests/support/pacedsender.h"
#include "tests/support/smalldisk.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kLights = 400;

// 100 rooms of four dimmers; dimmer n of room r is the one channel of module (n, r).
QString projectSql()
{
    return QStringLiteral(
        "insert into tbl_region(region_id,region_name) values(1,'Villa');"
        "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
        "with recursive r(i) as (select 1 union all select i + 1 from r where i < 100) "
        "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) select i,1,1,'Room '||i,'room_1' from r;"
        "with recursive r(i) as (select 1 union all select i + 1 from r where i < 100), l(n) as (select 1 union all "
        "select n + 1 from l where n < 4) insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,"
        "channel,icon_name_of_light_on,icon_name_of_light_off,brightness,rgb,room_id) "
        "select n,1,'Light '||i||'-'||n,n,i,1,'light_01_on','light_01_off',0,0,i from r, l;"
        "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Panel',9,30,1);"
        "insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
        "values(1,1,'Fire','message_11',5);");
}

const QString kRefused =
    QStringLiteral("The project cannot be saved: its folder was moved or removed, is read-only, or its disk is full!");

QByteArray versions(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(20).mid(18) : QByteArray();
}

int sentences(const QString &database)
{
    return sqliteRead(database, QStringLiteral("select count(*) from tbl_log")).toInt();
}

} // namespace

class TestNearlyFullDiskLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;
    std::unique_ptr<FakeInstallation> m_devices;
    int m_socket = -1;
    int m_round = 0;

    // Rounds of a level report from every dimmer, `rate` a second, each level new to its dimmer.
    void report(int rounds, int rate)
    {
        QList<QByteArray> packets;
        for (int round = 0; round < rounds; ++round, ++m_round) {
            for (int i = 0; i < kLights; ++i) {
                const int room = i / 4 + 1;
                const int light = i % 4 + 1;
                const int level = (room * 7 + light * 13 + m_round * 29) % 100 + 1;
                packets << m_devices->packetFrom(*m_devices->device(quint8(light), quint8(room)), 0x0032, 255, 255,
                                                 QByteArray::fromHex("01F8") + QByteArray(1, char(level)));
            }
        }
        const sockaddr_in to = busPortOf(VirtualLan::broadcastAddress());
        std::atomic<bool> sent{false};
        std::thread sender([&] {
            PacedSender paced(m_socket, to, rate);
            for (const QByteArray &packet : packets)
                paced.send(packet);
            sent = true;
        });
        while (!sent)
            QTest::qWait(20);
        sender.join();
    }

    // Until the sentences stop growing for three seconds; how many were added.
    int storedSince(const QString &database, int before)
    {
        int seen = -1;
        QElapsedTimer still;
        still.start();
        while (still.elapsed() < 3000) {
            const int now = sentences(database);
            if (now != seen) {
                seen = now;
                still.restart();
            }
            QTest::qWait(200);
        }
        return seen - before;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_run.tearDown();
    }

    // The project's folder, where the small disk goes.
    QString projectFolder() const { return QFileInfo(m_run.app.databasePath()).path(); }

    // A new project (on the small disk mounted over its folder), the fake dimmers
    // listening, and the application on the Lighting page once every dimmer has been
    // read; the sentences stored by then.
    int startProject()
    {
        m_run.app.stop();
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(m_run.app.databasePath() + QLatin1String(suffix));
        if (!m_run.app.createProjectDatabase() || !sqliteRun(m_run.app.databasePath(), projectSql()))
            return -1;
        if (!m_devices) {
            if (!m_run.lan.enter(VirtualLan::Devices))
                return -1;
            m_devices = std::make_unique<FakeInstallation>();
            const bool listening =
                m_devices->listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
            m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int on = 1;
            ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            if (!m_run.lan.leave() || !listening || m_socket < 0)
                return -1;
            for (int subnet = 1; subnet <= 4; ++subnet) {
                for (int device = 1; device <= 100; ++device)
                    m_devices->addDevice<FakeLightDevice>(quint8(subnet), quint8(device), 1);
            }
        }
        const int readBefore = readsOfStatus();
        if (!m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true)
            || !m_run.app.waitFor("find PageHome").startsWith("ok") || m_run.step("keep-messages") != "ok"
            || !m_run.app.waitFor("click PageHome/SettingItem").startsWith("ok")
            || !m_run.app.waitFor("find PageDeviceOperateLighting/RoomItem:0/LightItem").startsWith("ok"))
            return -1;
        // Every dimmer read once: from then on the levels change by the reports alone.
        QElapsedTimer patience;
        patience.start();
        while (readsOfStatus() - readBefore < kLights && patience.elapsed() < 120000)
            QTest::qWait(100);
        return storedSince(m_run.app.databasePath(), 0);
    }

    // The status reads the dimmers have answered so far.
    int readsOfStatus() const
    {
        int reads = 0;
        for (const FakeCommand &command : m_devices->commands())
            reads += command.toString().startsWith(QLatin1String("readChannelStatus ")) ? 1 : 0;
        return reads;
    }

    // A stop signal, as at a shutdown: the application closes the file itself.
    bool stopBySignal()
    {
        ::kill(pid_t(m_run.app.process().processId()), SIGTERM);
        return m_run.app.process().waitForFinished(60000);
    }

    void send(const QByteArray &packet)
    {
        const sockaddr_in to = busPortOf(VirtualLan::broadcastAddress());
        ::sendto(m_socket, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                 sizeof to);
    }

    void storesEveryReport()
    {
        SmallDisk disk(projectFolder(), 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        int before = startProject();
        QVERIFY(before >= 0);
        const QString database = m_run.app.databasePath();
        QVERIFY(disk.leaveFree(600 * 1024));
        report(6, 2000);
        QCOMPARE(storedSince(database, before), 6 * kLights);
        before = sentences(database);
        QVERIFY(disk.freeAgain());
        QVERIFY(disk.leaveFree(600 * 1024));
        report(3, 2000);
        QCOMPARE(storedSince(database, before), 3 * kLights);
        QVERIFY(!m_run.snackbarTexts().contains(kRefused));
        QCOMPARE(m_run.grab("nearly_full_disk_every_report"), QByteArray("ok"));
        QVERIFY(stopBySignal());
        QCOMPARE(versions(database), QByteArray("\x01\x01"));
        QVERIFY(!QFileInfo::exists(database + QStringLiteral("-wal")));
    }

    // The disk full while another program reads the file (its read keeps the log from
    // being emptied): ten alarms and a round of reports are refused, the user is told
    // once, and the window answers and a stop signal ends the application while that
    // program still reads, as it did before the file had a log.
    void fullDiskBesideAReader()
    {
        SmallDisk disk(projectFolder(), 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        const int before = startProject();
        QVERIFY(before >= 0);
        const QString database = m_run.app.databasePath();
        OtherReader reader(database, true);
        QVERIFY(reader.isReading());
        report(2, 2000);
        QVERIFY(disk.leaveFree(0));
        std::atomic<bool> letGo{false};
        std::thread lettingGo([&letGo] {
            QThread::sleep(20);
            letGo = true;
        });
        const FakePanel panel(9, 30);
        for (int press = 0; press < 10; ++press) {
            send(panel.press(5, press % 2 == 0));
            QThread::msleep(20);
        }
        report(1, 2000);
        QCOMPARE(m_run.app.command("find PageDeviceOperateLighting").left(2), QByteArray("ok"));
        const bool answeredFirst = !letGo;
        QTRY_VERIFY_WITH_TIMEOUT(m_run.snackbarTexts().contains(kRefused), 30000);
        QCOMPARE(m_run.snackbarTexts().count(kRefused), 1);
        QCOMPARE(m_run.grab("full_disk_beside_a_reader"), QByteArray("ok"));
        QVERIFY(stopBySignal());
        const bool stoppedFirst = !letGo;
        lettingGo.join();
        reader.letGo();
        QVERIFY(answeredFirst);
        QVERIFY(stoppedFirst);
    }
};

QTEST_GUILESS_MAIN(TestNearlyFullDiskLan)
#include "tst_nearlyfulldisk_lan.moc"
