// Device schedules on a LAN, with the real application on an X screen: from
// a room's AC tab to the schedule detail and the AC schedule page, whose 13
// entries come from three pages of a fake air conditioner; a changed hour
// lands in the device. Then the Lighting tab's light schedules: the "All"
// tile's new day lands in both fake lights.

#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

namespace {

// Device types whose firmware V1.00 keeps schedules (the seeded thresholds).
constexpr quint16 kScheduleAc = 210;
constexpr quint16 kScheduleLight = 119;

} // namespace

class TestSchedulesLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    // The leftmost 36 x 36 picture label of a room tab (the refresh icon is the
    // rightmost): its schedule icon.
    QByteArray scheduleIcon(const QByteArray &tab)
    {
        QByteArray best;
        int bestX = 1 << 30;
        for (int i = 0; i < 30; ++i) {
            const QByteArray path = "PageRoomOperate/" + tab + "/QtMaterialLabel:" + QByteArray::number(i);
            const QList<QByteArray> found = m_run.app.command("find " + path).split(' ');
            if (found.value(0) != "ok")
                break;
            if (found.value(3) == "36" && found.value(4) == "36" && found.value(1).toInt() < bestX) {
                best = path;
                bestX = found.value(1).toInt();
            }
        }
        return best;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void editSchedulesInTheDevices()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,original_type,version,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,119,'V1.00','light_01_on','light_01_off'),"
            "(2,0,'Ceiling',1,21,1,0,0,1,119,'V1.00','light_02_on','light_02_off');"
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,original_type,version,room_id) values(0,0,'Hall AC',1,30,1,210,'V1.00',1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        auto *ac = devices.addDevice<FakeAirConditioner>(1, 30, kScheduleAc);
        ac->schedules().setPageSize(5);
        QList<QByteArray> entries;
        for (int i = 0; i < 13; ++i)
            entries << climateEntry(0, i, i, 0x3E, i % 2, 20 + i);
        ac->schedules().setEntries(0, entries);
        auto *desk = devices.addDevice<FakeLightDevice>(1, 20, 12, kScheduleLight);
        auto *ceiling = devices.addDevice<FakeLightDevice>(1, 21, 12, kScheduleLight);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome").left(2), QByteArray("ok"));

        // The room's AC tab, its schedule icon, the unit's row: all 13 entries.
        QCOMPARE(m_run.app.command("go Operate Room|Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("click PageRoomOperate/QtMaterialTab:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/PageRoomOperateAC/ACItem").left(2), QByteArray("ok"));
        const QByteArray acIcon = scheduleIcon("PageRoomOperateAC");
        QVERIFY(!acIcon.isEmpty());
        QCOMPARE(m_run.app.command("click " + acIcon), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("click PageScheduleDetail/DetailItem/QtMaterialFlatButton").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageScheduleAC/ScheduleACItem:12").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageScheduleAC/ScheduleACItem:13").left(2), QByteArray("mi"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("ac_schedule_page"))), QByteArray("ok"));

        // Entry 2 at 00:02 gets hour 7; Update writes it to the device.
        QCOMPARE(m_run.app.command("click PageScheduleAC/ScheduleACItem:2"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("type ACScheduleDlg/QtMaterialLineEdit:1 7").left(2), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("ac_schedule_dialog"))), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ACScheduleDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(ac->schedules().entry(0, 2).toHex(' '),
                                  QByteArray("00 02 80 01 01 01 a6 3e 00 16"), 10000);

        // The Lighting tab's schedule icon; "All", Monday, Save: both lights hold it.
        QCOMPARE(m_run.app.command("go Operate Room|Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/PageRoomOperateLighting/LightItem:1").left(2), QByteArray("ok"));
        const QByteArray lightIcon = scheduleIcon("PageRoomOperateLighting");
        QVERIFY(!lightIcon.isEmpty());
        QCOMPARE(m_run.app.command("click " + lightIcon), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageScheduleLight/ScheduleLightItem:2").left(2), QByteArray("ok"));
        QTest::qWait(1500);
        QCOMPARE(m_run.app.command("click PageScheduleLight/ScheduleLightItem:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("click LightScheduleDlg/QtMaterialCheckBox:1").left(2), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("light_schedule_dialog"))),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click LightScheduleDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        // Channel 1, number 0, disabled, a time of day at 00:00, Monday, level 0.
        QTRY_COMPARE_WITH_TIMEOUT(desk->schedules().entry(0, 0).toHex(' '),
                                  QByteArray("00 00 00 01 01 00 00 02 00"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(ceiling->schedules().entry(0, 0).toHex(' '),
                                  QByteArray("00 00 00 01 01 00 00 02 00"), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("light_schedule_page"))), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestSchedulesLan)
#include "tst_schedules_lan.moc"
