// The water manager on a LAN, with the real application on an X screen: the
// user opens a room whose one device is a water manager on four fake devices;
// its tab reads the tank, temperature, pump and meter, writes one event-log
// sentence, and a press on the switch turns the pump on at its device.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakewatermanager.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QtTest>

class TestWaterManagerLan : public QObject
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

    void waterManagerInItsRoom()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
            "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,"
            "water_temp_channel,water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,"
            "water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,"
            "water_tank_min_value,water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
            "values(1,'Garden cistern',1,63,1,1,61,1,1,60,1,1,'L',5000,0,20,4,1,62,2,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);

        // A 4-20 mA level sensor at 14 mA, 18 °C water, the pump off, the meter in May 2026.
        FakeWaterManager::State state;
        state.inputs = {70, 0};
        state.temperatures = {18};
        state.levels = {0, 0};
        state.clock[0] = 26;
        state.clock[1] = 5;
        const int readings[] = {1200, 1290, 1410, 1500, 1575, 1700, 1820, 1950, 2040, 2180, 2300, 2410, 2535};
        for (int k = 0; k < 13; ++k) {
            const int monthsBack = 12 - k;
            const int month = (5 - monthsBack + 23) % 12 + 1;
            const int year = 26 - (monthsBack >= 5 ? 1 : 0);
            state.entries[1 + k] = {year, month, readings[k] * 100};
        }
        state.entries[0] = {26, 5, 2600 * 100};
        FakeWaterManager *pump = nullptr;
        for (int device : {60, 61, 62, 63}) {
            auto *fake = devices.addDevice<FakeWaterManager>(1, device);
            fake->setState(state);
            if (device == 62)
                pump = fake;
        }

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/WaterManagerItem").left(2), QByteArray("ok"));

        const QString sentence = QStringLiteral(
            "water manager device(water tank(1-60),water temp(1-61),water pump(1-62))|tank value 70,temp 18°C,"
            "status is off");
        const auto logged = [&database] {
            return sqliteRead(database, QStringLiteral("select log_device||'|'||log_event from tbl_log "
                                                       "where log_device like 'water manager%' order by id"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(logged(), sentence, 20000);

        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("water_manager_room"))), QByteArray("ok"));

        // The switch: the pump's channel 2 goes to 100 at the device.
        QCOMPARE(m_run.app.command("click PageRoomOperate/WaterManagerItem/QtMaterialLabel"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(pump->state().levels[1], 100, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(logged().endsWith(QStringLiteral("status is on")), 20000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("water_manager_pump_on"))), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestWaterManagerLan)
#include "tst_watermanager_lan.moc"
