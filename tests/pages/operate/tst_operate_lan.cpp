// The main road on a LAN, with the real application on an X screen: Home,
// Rooms, the room, a press on a light; the light in the devices' network
// namespace switches, and its answer lands in tbl_light and tbl_log. Then
// Home's Lighting tile: every room's lights on one page.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"

#include <QDir>
#include <QtTest>

class TestOperateLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // A room with lights of four kinds, an air conditioner and a floor heating: the user walks to it
    // and switches the desk light on.
    void switchALightFromItsRoom()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(2,1,'First');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(3,2,1,'Bedroom','room_4'),"
            "(1,1,1,'Hall','room_1'),(2,1,1,'Kitchen','room_2');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off'),(2,0,'Ceiling',1,20,2,0,0,1,'light_02_on',"
            "'light_02_off'),(3,6,'Strip',1,21,1,0,0,1,'light_03_on','light_03_off'),"
            "(4,8,'Warm white',1,22,1,0,0,1,'light_04_on','light_04_off'),"
            "(1,1,'Spots',1,23,1,0,0,2,'light_05_on','light_05_off'),(2,0,'Hood',1,23,2,0,0,2,'light_06_on',"
            "'light_06_off'),(1,1,'Bedside',1,24,1,0,0,3,'light_07_on','light_07_off');"
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,room_id) values(0,0,'Hall AC',1,30,1,1),(2,0,'Hall floor',1,40,1,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *desk = devices.addDevice<FakeLightDevice>(1, 20);
        devices.addDevice<FakeLightDevice>(1, 21);
        devices.addDevice<FakeLightDevice>(1, 22);
        devices.addDevice<FakeLightDevice>(1, 23)->setLevel(2, 100);
        devices.addDevice<FakeLightDevice>(1, 24)->setLevel(1, 40);
        devices.addDevice<FakeAirConditioner>(1, 30);
        devices.addDevice<FakeFloorHeat>(1, 40, 0);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/LightItem:3").left(2), QByteArray("ok"));

        // The refresh of the Lighting tab has asked the lights for their levels (a tunable white light
        // only for its firmware).
        const auto asked = [&devices] {
            QStringList commands;
            for (const FakeCommand &command : devices.commands())
                commands << command.toString();
            return commands;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readChannelStatus 1/20 1"))
                                     && asked().contains(QStringLiteral("readChannelStatus 1/20 2"))
                                     && asked().contains(QStringLiteral("readColorLight 1/21 1"))
                                     && asked().contains(QStringLiteral("readDeviceVersion 1/22")),
                                 10000);
        QCOMPARE(desk->level(1), 0);
        QCOMPARE(m_run.app.command("click PageRoomOperate/LightItem:0/QtMaterialLabel"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(desk->level(1), 100, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select brightness from tbl_light where room_id=1 and light_id=1")),
            QStringLiteral("100"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select log_type||'|'||log_address||'|'||log_event from tbl_log "
                                                "where log_device='light_Desk' order by id desc limit 1")),
            QStringLiteral("0|Villa-Ground-Hall|status is 100%"), 10000);
        QCOMPARE(desk->level(2), 0);

        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("operate_room"))), QByteArray("ok"));

        // Home's Lighting tile: a group per room with lights, each polled, the others' levels stored.
        QCOMPARE(m_run.app.command("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("click PageHome/SettingItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageDeviceOperateLighting/RoomItem:2/LightItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageDeviceOperateLighting/RoomItem:3").left(2), QByteArray("mi"));
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(database, QStringLiteral(
                                      "select group_concat(brightness) from (select brightness from tbl_light "
                                      "order by room_id, light_id)")),
                                  QStringLiteral("100,0,0,0,0,100,40"), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("lighting_page"))), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestOperateLan)
#include "tst_operate_lan.moc"
