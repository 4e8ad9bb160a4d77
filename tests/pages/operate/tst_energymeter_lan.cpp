// The energy meter on a LAN, with the real application on an X screen: the
// user opens a room whose one device is a three-phase type-0 meter; its tab
// reads the tariff from the meter and live values and thirteen readings from
// each of the three phase devices, and the tile shows the power, the cost per
// hour and the last twelve months' costs.

#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QtTest>

class TestEnergyMeterLan : public QObject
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

    void threePhaseMeterInItsRoom()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) "
            "values(0,'1','50','','','','USD',1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);

        // Season 1 November to March at 0.8 to 2.0 per kWh; the meter is in February at 19:45.
        FakeEnergyMeter::State meter;
        meter.phases = 3;
        for (int p = 0; p < 3; ++p) {
            meter.phaseAddresses[p][0] = 1;
            meter.phaseAddresses[p][1] = 51 + p;
        }
        meter.rental = 12;
        meter.unit = "EUR";
        const float prices[4] = {0.8f, 1.1f, 1.5f, 2.0f};
        std::copy(prices, prices + 4, meter.seasons[0].tierPrices);
        const int thresholds[3] = {200, 400, 600};
        std::copy(thresholds, thresholds + 3, meter.seasons[0].thresholds);
        std::copy(thresholds, thresholds + 3, meter.seasons[1].thresholds);
        meter.clock[1] = 2;
        meter.clock[3] = 19;
        meter.clock[4] = 45;
        devices.addDevice<FakeEnergyMeter>(1, 50)->setState(meter);
        const QVector<float> months[3] = {
            {60, 150, 170, 160, 110, 90, 70, 65, 80, 100, 130, 140},
            {50, 120, 140, 130, 90, 70, 60, 55, 65, 90, 110, 120},
            {40, 110, 130, 120, 80, 60, 50, 45, 60, 80, 100, 110},
        };
        for (int p = 0; p < 3; ++p) {
            FakeEnergyMeter::State phase = meter;
            FakeEnergyMeter::setMonths(phase, months[p], 4000 + 1000 * p);
            phase.volts[0] = 229.5f + p;
            phase.amperes[0] = 4.2f - p;
            phase.watts[0] = 950 - 220 * p;
            devices.addDevice<FakeEnergyMeter>(1, 51 + p)->setState(phase);
        }

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/EnergyMeterItem").left(2), QByteArray("ok"));

        // The chain reaches the third phase device's reading 15.
        const auto asked = [&devices] {
            QStringList commands;
            for (const FakeCommand &command : devices.commands())
                commands << command.toString();
            return commands;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readMeterV 1/53 15")), 20000);
        const QStringList sent = asked();
        QVERIFY(sent.indexOf(QStringLiteral("readMeterD2 1/50")) < sent.indexOf(QStringLiteral("readMeterReading 1/50")));
        QVERIFY(sent.indexOf(QStringLiteral("readMeterV 1/51 15")) < sent.indexOf(QStringLiteral("readMeterV 1/52 3")));
        // It only reads: the meter's row is as it was.
        QCOMPARE(sqliteRead(database, QStringLiteral("select ladder||'|'||price_unit from tbl_power_meter")),
                 QStringLiteral("|USD"));

        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_meter_room"))), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestEnergyMeterLan)
#include "tst_energymeter_lan.moc"
