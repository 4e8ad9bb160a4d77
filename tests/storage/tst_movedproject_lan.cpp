// The open project's folder renamed or removed by another program while a light
// reports, with the real application on a LAN: the application stops writing
// into the vanished file and tells the user once, as it did before the file
// had a write-ahead log.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class TestMovedProjectLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void movedFolder_data()
    {
        QTest::addColumn<bool>("removed");
        // Renamed: the file keeps what came before, and nothing more goes into it unseen.
        QTest::newRow("renamed") << false;
        // Removed: every later report would be lost at Exit without a word.
        QTest::newRow("removed") << true;
    }

    // The lights report on; once the folder is gone the user hears of it once, and
    // the moved file gets none of the later reports.
    void movedFolder()
    {
        QFETCH(bool, removed);
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        const QString folder = QFileInfo(database).path();
        const QString moved = folder + QStringLiteral("-moved");
        QDir(moved).removeRecursively();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off');")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *desk = devices.addDevice<FakeLightDevice>(1, 20);
        const auto report = [&devices, desk](int level) {
            desk->setLevel(1, level);
            devices.broadcast(devices.packetFrom(*desk, 0x0032, 255, 255,
                                                 QByteArray::fromHex("01F8") + QByteArray(1, char(level))));
        };

        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.app.waitFor("click PageHome/SettingItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageDeviceOperateLighting/RoomItem:0/LightItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.step("keep-messages"), QByteArray("ok"));
        report(30);
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(database, QStringLiteral("select brightness from tbl_light")),
                                  QStringLiteral("30"), 30000);

        if (removed)
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QDir().rename(folder, moved));
        const QString text =
            QStringLiteral("The project cannot be saved: its folder was moved or removed, is read-only, or its disk is full!");
        for (const int level : {55, 0, 70}) {
            report(level);
            QTRY_VERIFY_WITH_TIMEOUT(m_run.snackbarTexts().contains(text), 30000);
        }
        QCOMPARE(m_run.snackbarTexts().count(text), 1);
        QCOMPARE(m_run.grab(removed ? "moved_project_removed" : "moved_project_renamed"), QByteArray("ok"));
        m_run.app.stop();
        QVERIFY(!QFileInfo::exists(database));
        if (!removed)
            QCOMPARE(sqliteRead(moved + QStringLiteral("/") + QFileInfo(database).fileName(),
                                QStringLiteral("select brightness from tbl_light")),
                     QStringLiteral("30"));
        QDir(moved).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestMovedProjectLan)
#include "tst_movedproject_lan.moc"
