// A mood on a LAN with the real application on an X screen: the room's tiles
// learn the lights' and the air conditioner's states; behind the settings
// lock the mood form snapshots them; the devices are changed; a press on the
// mood's tile on the room's Moods tab puts them back as they were saved.

#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

// Drives the running application through text commands and checks it from two sides: the rows of
// its database file, read with sqlite, and the values held by fake devices on a virtual LAN. The
// single test is one long chain, in which every stage leans on the state left by the stage before.
// The seeded rows and the fakes must agree on subnet and device numbers, because that pair is how
// a tile finds its device. Commands answer at once while device traffic and database writes come
// later, so those results are mostly polled for up to 10 seconds.
class TestMoodsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // QtTest calls this even after a failed check, which matters because a failing QVERIFY or
    // QCOMPARE returns from the test early and skips its own app.stop().
    void cleanupTestCase() { m_run.tearDown(); }

    void saveAndReplayAMood()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        // Both lights start with brightness 0, so a later 60 and 100 can only have come from the
        // devices. Subnet 1 with device 20 (channels 1 and 2) and device 30 must match the
        // addDevice calls below.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off'),(2,0,'Ceiling',1,20,2,0,0,1,'light_02_on',"
            "'light_02_off');"
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,room_id) values(0,0,'Hall AC',1,30,1,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        // The result is kept rather than checked here: a failing QVERIFY would return at once,
        // before leave() has been called.
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *lights = devices.addDevice<FakeLightDevice>(1, 20);
        lights->setLevel(1, 60);
        lights->setLevel(2, 100);
        FakeAirConditioner *ac = devices.addDevice<FakeAirConditioner>(1, 30);
        // Speed, cool and heat all differ (3, 21, 24), so a mix-up between these fields would show
        // in the comparisons.
        FakeAirConditioner::Unit saved;
        saved.status = 1;
        saved.mode = 1;
        saved.speed = 3;
        saved.cool = 21;
        saved.heat = 24;
        ac->setUnit(0, saved);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        // The fakes already listen and hold their values at this point, so the first reads of the
        // tiles have something to answer them.
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        // Only the first two characters are compared, so whatever follows the "ok" in the reply to
        // find does not matter.
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // The room's tiles read the devices and keep their rows current.
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/LightItem:1").left(2), QByteArray("ok"));
        // The inner select sorts by light_id before the values are joined, which makes light 1 at
        // 60 and light 2 at 100 read as "60,100".
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select group_concat(brightness) from (select brightness from tbl_light "
                                                "order by light_id)")),
            QStringLiteral("60,100"), 10000);
        QCOMPARE(m_run.app.command("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        // The row was seeded without status, mode, speed or heat, so "1,1,3,24" has to be what the
        // fake reported. The cool value is left to the last check.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select status||','||mode||','||speed||','||current_heat_temperature "
                                                "from tbl_air_conditioner")),
            QStringLiteral("1,1,3,24"), 10000);

        // The form, behind the settings lock.
        QCOMPARE(m_run.app.command("go Moods Information|Moods Information|1-1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        // The compiler joins the two adjacent literals, so the macro must be a string literal; the
        // space ending the first one separates the field's path from the text to type.
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManagerMoodsInformation/QtMaterialLineEdit").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("type PageSettingRoomManagerMoodsInformation/QtMaterialLineEdit Reading"),
                 QByteArray("ok"));
        // The icons above Light and AC 1 tick their boxes.
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerMoodsInformation/QtMaterialLabel:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerMoodsInformation/QtMaterialLabel:1"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("mood_form"))), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerMoodsInformation/QtMaterialFlatButton:0"),
                 QByteArray("ok"));
        // The row reads as mood 1, "Reading", with lights and AC 1 ticked (1,1) and AC 2 and DIY
        // left out (0,0).
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select mood_id||','||mood_name||','||light_bool||','||ac1_bool||','||"
                                                "ac2_bool||','||diy_bool from tbl_mood")),
            QStringLiteral("1,Reading,1,1,0,0"), 10000);
        // One row for each of the two seeded lights. This is read once without polling, so the
        // light rows must be stored by the time the mood row can be seen.
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from tbl_mood_light_status")),
                 QStringLiteral("2"));

        // Someone changes the devices.
        lights->setLevel(1, 0);
        lights->setLevel(2, 0);
        // Starts as a copy of the saved state, so cool stays at 21 while the other four fields
        // move away from it, heat for example from 24 to 18.
        FakeAirConditioner::Unit changed = saved;
        changed.status = 0;
        changed.mode = 0;
        changed.speed = 1;
        changed.heat = 18;
        ac->setUnit(0, changed);

        // The mood's tile on the room's Moods tab puts them back.
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/QtMaterialTabs/QtMaterialTab:2").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:2"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/MoodItem").left(2), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("mood_tab"))), QByteArray("ok"));
        devices.clearReceived();
        QCOMPARE(m_run.app.command("click PageRoomOperate/MoodItem"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lights->level(1), 60, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lights->level(2), 100, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(ac->unit(0).status, 1, 10000);
        // Polling ends as soon as status is 1 and the other fields are then read once, so they
        // must have reached the fake no later than the status.
        const FakeAirConditioner::Unit back = ac->unit(0);
        QCOMPARE(back.mode, 1);
        QCOMPARE(back.speed, 3);
        QCOMPARE(back.heat, 24);
        QCOMPARE(back.cool, 21);
        // The application is stopped while the fakes still exist; they are destroyed when this
        // function returns.
        m_run.app.stop();
    }
};

// This process needs no GUI of its own, because the widgets live in the application it starts on
// the other screen.
QTEST_GUILESS_MAIN(TestMoodsLan)
#include "tst_moods_lan.moc"
