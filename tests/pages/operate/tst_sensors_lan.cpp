// The sensor tabs on a LAN, with the real application on an X screen: a room
// with a weather station read through a cloud server, two health sensors and
// three kinds of VOQ point, each tab shown in turn; every device's readings
// land in tbl_log as one sentence, and each tab is photographed.

#include "tests/support/fakecloudserver.h"
#include "tests/support/fakehealthsensor.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakevoqmodule.h"
#include "tests/support/fakeweatherstation.h"
#include "tests/support/lanrun.h"
#include "tests/support/repeats.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QtTest>

// Single end-to-end test: it fills a project database, puts fake devices on a virtual network,
// starts the application there, drives it with text commands and judges it by the rows it writes
// to tbl_log. The stages depend on each other, so they run in one slot in a fixed order.
class TestSensorsLan : public QObject
{
    Q_OBJECT

private:
    // Shared by the slots and by lastSentence(): it holds the virtual network, the screen and the
    // application under test, so it has to outlive a slot that returns early on a failed check.
    LanRun m_run;

    // Returns the newest log row of one device, by highest id, as address|sentence. The name is
    // pasted between single quotes, so it must not contain one itself.
    QString lastSentence(const QString &device) const
    {
        return sqliteRead(m_run.app.databasePath(),
                          QStringLiteral("select log_address||'|'||log_event from tbl_log where log_device='%1' "
                                         "order by id desc limit 1")
                              .arg(device));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // A failed check leaves eachSensorTab() before its own stop() call; this slot still runs then.
    void cleanupTestCase() { m_run.tearDown(); }

    void eachSensorTab()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        // The weather row has 0/0 as its own address and 3/4 as its server address; the latter is
        // what the relayed requests and the log name use. Only %1 is replaced by arg(), so the
        // bare '%' that is the tank's unit survives.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Garden','room_3');"
            "insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,ip_port_mac,password,"
            "server_ip,room_id) values(1,0,0,3,4,'0A-0B-0C-0D-0E-0F-10-11','abcd','%1',1);"
            "insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,room_id) values"
            "(1,'Living air',1,70,1),(2,'Cellar air',1,71,1);"
            "insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
            "measure_high,min_value,max_value,open,close,room_id) values"
            "(1,0,'Tank level','voq_04',1,60,1,'%',0,100,0,10,'','',1),"
            "(2,2,'Boiler','voq_01',1,61,2,'',0,0,0,0,'','',1),"
            "(3,3,'Gate','voq_05',1,62,2,'','',0,0,0,'Open','Closed',1);")
                                            .arg(VirtualLan::address(VirtualLan::Devices).toString())));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        // Both listen results are kept and checked only after leave(), because a failing QVERIFY
        // returns at once and would skip it.
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        // The cloud server shares the devices' host: relay frames come to its address, bus broadcasts to the devices.
        FakeCloudServer server;
        const bool serving = server.listen(VirtualLan::address(VirtualLan::Devices));
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        QVERIFY(serving);
        FakeWeatherStation::State weather;
        // 0x24 sets bits 2 and 5; the sentence expected below names only east, the direction of
        // bit 2.
        weather.windBits = 0x24;  // east and south west: the lowest bit wins
        weather.temperature = 18.5f;
        weather.humidity = 62;
        weather.windSpeed = 9.5f;
        weather.rainLevel = 12;
        weather.uvIndex = 4;
        // Added to the cloud server and not to the bus devices, under the server address 3/4 from
        // tbl_weather.
        server.addDevice<FakeWeatherStation>(3, 4)->setState(weather);
        // Noise, temperature and humidity come first, then three gas grades, of which the middle
        // one is voc: 2 reads as Normal for both sensors. The health index in the log is not among
        // these values.
        devices.addDevice<FakeHealthSensor>(1, 70)->setState({35, 22, 40, 1, 2, 1});
        devices.addDevice<FakeHealthSensor>(1, 71)->setState({120, 12, 85, 3, 2, 4});
        // Each kind of point reads its own list, and the row's channel counts from 1 within it.
        // The tank takes entry 1 of the first list, 73; the boiler entry 2 of the second, 64; the
        // gate entry 2 of the third, 1, logged as Open.
        devices.addDevice<FakeVoqModule>(1, 60)->setState({{73}, {}, {}, {}});
        devices.addDevice<FakeVoqModule>(1, 61)->setState({{}, {20, 64}, {}, {}});
        devices.addDevice<FakeVoqModule>(1, 62, 0x1B8A)->setState({{}, {}, {0, 1}, {}});

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        // Started once the database is filled and the fakes are listening, so its first reads can
        // be answered.
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Garden|1|1"), QByteArray("ok"));

        // The first tab: the weather station, unit read then data, relayed by the server.
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/WeatherStationItem").left(2), QByteArray("ok"));
        // The macro runs the query again until it matches or ten seconds pass, since the row
        // appears only after the device has answered.
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("weather station(3-4)")),
                                  QStringLiteral("Villa-Ground-Garden|temp 18.5\u00B0C,wind direction east,uv index 4,"
                                                 "wind speed 9.5km/h,humidity 62%,rain level 12mm"),
                                  10000);
        QStringList relayed;
        for (const QByteArray &frame : server.relayFrames())
            relayed << decodeFakeCommand(frame).toString();
        // Reads may recur while the tab is open, so only the first two distinct steps are
        // compared. With fewer frames mid() gives a shorter list and the comparison fails cleanly.
        QCOMPARE(collapsedRepeats(relayed).mid(0, 2),
                 (QStringList{"relayed readWeatherWindUnit 3/4", "relayed readWeatherData 3/4"}));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("weather_station_tab"))), QByteArray("ok"));

        QCOMPARE(m_run.app.command("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        // Indexes start at 0, so this waits for the second of the two sensors.
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/HealthSensorItem:1").left(2), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("health_sensor_Living air")),
                                  QStringLiteral("Villa-Ground-Garden|health index 90,health status Good,temp 22\u00B0C,"
                                                 "humidity 40%,noise 35dB,co gas Excellent,co2 gas Excellent,"
                                                 "voc gas Normal"),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("health_sensor_Cellar air")),
                                  QStringLiteral("Villa-Ground-Garden|health index 0,health status Bad,temp 12\u00B0C,"
                                                 "humidity 85%,noise 120dB,co gas Med Risk,co2 gas Low Risk,"
                                                 "voc gas Normal"),
                                  10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("health_sensor_tab"))), QByteArray("ok"));

        QCOMPARE(m_run.app.command("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:2"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/VOQItem:2").left(2), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("voq_Tank level")),
                                  QStringLiteral("Villa-Ground-Garden|status is 73.00(%)"), 10000);
        // The boiler's unit column is empty, so the degree sign does not come from its row, unlike
        // the tank's percent sign.
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("voq_Boiler")),
                                  QStringLiteral("Villa-Ground-Garden|status is 64 \u00B0C"), 10000);
        // The gate's module keeps its states one byte further on.
        QTRY_COMPARE_WITH_TIMEOUT(lastSentence(QStringLiteral("voq_Gate")),
                                  QStringLiteral("Villa-Ground-Garden|status is Open"), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("voq_tab"))), QByteArray("ok"));

        // One sentence per device, however often it was read.
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*)||'/'||count(distinct log_device) from tbl_log")),
                 QStringLiteral("6/6"));
        // Stops the application while the fake devices, which are locals of this slot, still
        // exist.
        m_run.app.stop();
    }
};

// The test process needs no display of its own; only the application it starts draws on the
// screen.
QTEST_GUILESS_MAIN(TestSensorsLan)
#include "tst_sensors_lan.moc"
