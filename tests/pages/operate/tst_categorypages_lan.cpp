// The security, metering and sensor category pages on a LAN, with the real
// application on an X screen: from Home each category tile is pressed in turn;
// its page lists every room with devices of its kind, and each fake device
// behind them receives its first read. Each page is photographed.

#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakehealthsensor.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakesecuritypanel.h"
#include "tests/support/fakevoqmodule.h"
#include "tests/support/fakewatermanager.h"
#include "tests/support/fakeweatherstation.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QSet>
#include <QtTest>

// Drives one long scenario from a seeded database to real packets and pixels. The test function
// writes the rooms and devices with sqlite, sets up fakes at the matching addresses, then starts
// the screen and the application, in that order, since each step uses the one before. A table of
// visits then runs the same checks on every category page: rooms listed, devices asked, screenshot
// taken. The fakes' command log and the database are read again at the end, so the visits build on
// one another and their order matters.
class TestCategoryPagesLan : public QObject
{
    Q_OBJECT

private:
    // Shared by all the slots: started in initTestCase, used by the test function through its lan,
    // screen and app, and torn down in cleanupTestCase.
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // QtTest calls this even when a failed check made the test function return early, before its
    // own app.stop().
    void cleanupTestCase() { m_run.tearDown(); }

    void eachCategoryFromHome()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        // The room_id values here decide the room counts expected in the visits table. Security
        // devices, for example, sit in room 1 (module) and room 3 (sensor), so that page must show
        // two rooms, while both health sensors share room 1 and give one. Changing a room here
        // means changing the table too.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground'),(2,1,'First');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values"
            "(4,1,1,'Garden','room_3'),(3,2,1,'Garage','room_5'),(2,1,1,'Kitchen','room_2'),(1,1,1,'Hall','room_1');"
            // A security module in the hall; sensors only in the garage.
            "insert into tbl_security(subnet_id,device_id,area_no,room_id) values(1,60,1,1);"
            "insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,channel,room_id) "
            "values(1,0,'Door','sensor_01',1,90,1,3);"
            "insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) values"
            "(1,'1','50','','520-1200-2000','1.0-1.5-2.0-3.0','USD',2);"
            "insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,1,55,4);"
            "insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,room_id) values"
            "(2,'Cellar air',1,71,1),(1,'Living air',1,70,1);"
            "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
            "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,water_temp_channel,"
            "water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,water_tank_unit,"
            "water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,water_tank_min_value,room_id) "
            "values(1,'Rain tank',1,80,1,1,80,1,1,80,1,0,'L',1000,0,100,0,2);"
            "insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
            "measure_high,min_value,max_value,open,close,room_id) values"
            "(1,0,'Tank level','voq_04',1,61,1,'%',0,100,0,10,'','',4),"
            "(2,0,'Pond level','voq_04',1,62,1,'%',0,100,0,10,'','',1);"
            // A mood in the kitchen that puts its lamp at 60.
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Lamp',1,20,1,0,0,2,'light_01_on','light_01_off');"
            "insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,room_id) values(1,'Evening','moods_1',1,2);"
            "insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,device_id,channel,"
            "brightness,rgb,room_id) values(1,1,1,'Lamp',1,20,1,60,0,2);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        // The result is kept in a variable and checked only after lan.leave(): a QVERIFY here
        // would return on failure and leave the test on the devices' side of the LAN.
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        devices.addDevice<FakeSecurityPanel>(1, 60);
        FakeEnergyMeter::State meter;
        FakeEnergyMeter::setMonths(meter, {300, 800, 650, 420});
        devices.addDevice<FakeEnergyMeter>(1, 50)->setState(meter);
        FakeWeatherStation::State weather;
        weather.temperature = 18.5f;
        weather.humidity = 62;
        devices.addDevice<FakeWeatherStation>(1, 55)->setState(weather);
        devices.addDevice<FakeHealthSensor>(1, 70)->setState({35, 22, 40, 1, 2, 1});
        devices.addDevice<FakeHealthSensor>(1, 71)->setState({120, 12, 85, 3, 2, 4});
        devices.addDevice<FakeWaterManager>(1, 80);
        devices.addDevice<FakeVoqModule>(1, 61)->setState({{73}, {}, {}, {}});
        devices.addDevice<FakeVoqModule>(1, 62)->setState({{20}, {}, {}, {}});
        // The pointer is kept because the last step reads the lamp's level from the fake itself.
        FakeLightDevice *lamp = devices.addDevice<FakeLightDevice>(1, 20);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // Builds a fresh set from the whole command log at each call, so a polling check sees new
        // arrivals. The log is not cleared between visits, and only the device number is kept,
        // which is enough because every seeded device is on subnet 1.
        const auto askedDevices = [&devices] {
            QSet<int> asked;
            for (const FakeCommand &command : devices.commands())
                asked.insert(command.device);
            return asked;
        };

        struct Visit
        {
            int tile;  // the category's tile on Home, from 0
            QByteArray page;
            QByteArray tileClass;
            // The exact number of rooms the page must list, not a minimum.
            int rooms;
            QSet<int> devices;  // each asked at least once
            QString shot;
        };
        // Moods comes last, out of tile order, because the steps after the loop press a mood on
        // the page left open. Its device set is empty, so the wait for reads passes at once.
        const QList<Visit> visits = {
            {3, "PageDeviceOperateSecurity", "SecurityItem", 2, {60}, "security_page"},
            {4, "PageDeviceOperateEnergyMeter", "EnergyMeterItem", 1, {50}, "energy_meter_page"},
            {6, "PageDeviceOperateWeatherStation", "WeatherStationItem", 1, {55}, "weather_station_page"},
            {7, "PageDeviceOperateHealthSensor", "HealthSensorItem", 1, {70, 71}, "health_sensor_page"},
            {8, "PageDeviceOperateWaterManager", "WaterManagerItem", 1, {80}, "water_manager_page"},
            {9, "PageDeviceOperateVOQ", "VOQItem", 2, {61, 62}, "voq_page"},
            {5, "PageDeviceOperateMoods", "MoodItem", 1, {}, "moods_page"},
        };
        for (const Visit &visit : visits) {
            // Each visit starts from Home again, since the tile paths are looked up under
            // PageHome.
            QCOMPARE(m_run.app.command("go Home|Home||"), QByteArray("ok"));
            const QByteArray tile = "PageHome/SettingItem:" + QByteArray::number(visit.tile);
            QCOMPARE(m_run.app.waitFor("find " + tile).left(2), QByteArray("ok"));
            QCOMPARE(m_run.app.command("scroll " + tile), QByteArray("ok"));
            QCOMPARE(m_run.app.command("click " + tile), QByteArray("ok"));
            // Room indexes count from 0: with 2 rooms, RoomItem:1 must appear and RoomItem:2 must
            // not.
            const QByteArray lastRoom = visit.page + "/RoomItem:" + QByteArray::number(visit.rooms - 1);
            QCOMPARE(m_run.app.waitFor("find " + lastRoom + "/" + visit.tileClass).left(2), QByteArray("ok"));
            // Asked once, without waiting, and only after the last expected room has shown; before
            // that, a missing extra room would prove nothing.
            QCOMPARE(m_run.app.command("find " + visit.page + "/RoomItem:" + QByteArray::number(visit.rooms)).left(2),
                     QByteArray("mi"));
            // A subset test: the log may hold other devices, but each one listed must be there.
            // For health sensors both 70 and 71 are needed. The macro keeps the event loop running
            // while it polls, for up to 15 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(askedDevices().contains(visit.devices), 15000);
            m_run.app.waitFor("drawn");  // at rest: slides and fades done
            QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(visit.shot)), QByteArray("ok"));
            // The second sensor stands below the first in the 400-pixel band: the wheel brings it up.
            if (visit.tileClass == "HealthSensorItem") {
                // This page has one room, so lastRoom is RoomItem:0 and the path names the second
                // sensor inside it. The first screenshot is already taken, so scrolling does not
                // alter it.
                QCOMPARE(m_run.app.command("scroll " + lastRoom + "/HealthSensorItem:1"), QByteArray("ok"));
                QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(visit.shot + QStringLiteral("_second"))),
                         QByteArray("ok"));
            }
        }

        // Pressed on the Moods page (the last visit), the kitchen's mood puts its lamp back.
        QCOMPARE(lamp->level(1), 0);
        QCOMPARE(m_run.app.command("click PageDeviceOperateMoods/RoomItem:0/MoodItem"), QByteArray("ok"));
        // The 60 comes from the mood's row in tbl_mood_light_status; the lamp's own row says 0.
        // The level is polled because the click returns its answer separately from the command
        // reaching the fake.
        QTRY_COMPARE_WITH_TIMEOUT(lamp->level(1), 60, 15000);

        // The garage's tile, made for its sensors alone, has no address and asked nothing; each page
        // kept its refresh time under its own key.
        QVERIFY(!askedDevices().contains(0));
        // The inner select sorts the keys so that the joined text has a fixed order to compare.
        // Seven pages were visited but six keys are expected: Moods has none.
        QCOMPARE(sqliteRead(database, QStringLiteral("select group_concat(last_update_id) from (select last_update_id "
                                                     "from tbl_last_update where last_update_id like 'all_%' "
                                                     "order by last_update_id)")),
                 QStringLiteral("all_energy_meters,all_health_sensors,all_security_devices,all_voq,"
                                "all_water_managers,all_weather_stations"));
        m_run.app.stop();
    }
};

// A guiless main is enough: this process shows no window of its own and needs only an event loop.
QTEST_GUILESS_MAIN(TestCategoryPagesLan)
#include "tst_categorypages_lan.moc"
