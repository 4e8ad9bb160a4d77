// The room editor's security, energy meter and weather station tabs on a LAN,
// with the real application on an X screen: behind the settings lock the
// user unlocks Security with the default unlock password and types the
// module's address, picks "Devices" with three meter addresses, enters a
// Local weather station and leaves; the rows written drive the room's
// Security, Energy Meter and Weather Station tabs, which poll their devices.

#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakesecuritypanel.h"
#include "tests/support/fakeweatherstation.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QSet>
#include <QtTest>

namespace {

// The paths name widgets by class, joined with "/", and ":n" picks one of several, counted from 0.
// The three constants below are built from this one, so it has to stay above them.
const QByteArray kEditor = "PageSettingRoomManagerEdit";
const QByteArray kSecurity = kEditor + "/PageSettingRoomManagerSecurity";
const QByteArray kEnergy = kEditor + "/PageSettingRoomManagerEnergyMeter";
const QByteArray kWeather = kEditor + "/PageSettingRoomManagerWeatherStation";

} // namespace

// One long slot does all the work, because each stage needs what the one before it left: the
// filled database, the listening fakes, the running application, the unlocked tab and finally the
// stored rows.
class TestRecordTabsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QByteArray run(const QByteArray &command) { return m_run.app.command(command); }
    // A successful find replies with more than "ok", so only two letters are kept; a reply of
    // "missing" would become "mi" and fail the comparison.
    QByteArray shown(const QByteArray &path) { return m_run.app.waitFor("find " + path).left(2); }
    QByteArray grab(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return run("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }
    QByteArray editorTab(int index)
    {
        // The index is the tab's place in the editor: 3 is Security, 4 Energy Meter and 6 Weather
        // Station.
        return run("click " + kEditor + "/QtMaterialTabs/QtMaterialTab:" + QByteArray::number(index));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // Runs even when a failed check has left the slot early, before its own stop().
    void cleanupTestCase() { m_run.tearDown(); }

    void configureAndOperate()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');")));

        // The fakes open their sockets while the test is on the devices' side of the LAN. The
        // result is kept and checked only after leave(), since a failing QVERIFY returns at once
        // and would skip it.
        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        // Subnet 1, device 60 and area 2 are the numbers typed into the Security tab later.
        devices.addDevice<FakeSecurityPanel>(1, 60, QList<int>{2});
        for (int phase = 0; phase < 3; ++phase) {
            FakeEnergyMeter::State meter;
            // The last argument is 5000, 6000 and 7000 for devices 51, 52 and 53, so no two meters
            // hold the same state.
            FakeEnergyMeter::setMonths(meter, {300, 800, 650, 420}, 5000 + 1000 * phase);
            devices.addDevice<FakeEnergyMeter>(1, 51 + phase)->setState(meter);
        }
        devices.addDevice<FakeWeatherStation>(1, 70);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(shown("PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));

        // The room manager, behind the settings lock; its room opens the editor.
        QCOMPARE(run("go Rooms Manager|Rooms Manager||"), QByteArray("ok"));
        QCOMPARE(shown("UnlockDlg/QtMaterialLineEdit"), QByteArray("ok"));
        QCOMPARE(run("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(run("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        // Waiting for the second tile makes sure the list is filled past the room's own tile
        // before that one, item 0, is clicked.
        QCOMPARE(shown("PageSettingRoomManager/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(run("click PageSettingRoomManager/ManagerItem:0"), QByteArray("ok"));
        // Tab 10 is the last of the eleven, so the whole tab bar is there once it is found.
        QCOMPARE(shown(kEditor + "/QtMaterialTabs/QtMaterialTab:10"), QByteArray("ok"));

        // Security: a press on the locked subnet field asks for the unlock password.
        QCOMPARE(editorTab(3), QByteArray("ok"));
        QCOMPARE(shown(kSecurity + "/QtMaterialLineEdit:2"), QByteArray("ok"));
        // Proves the lock before it is opened: the same command must fail here and succeed after
        // the unlock. Only the start of the reply is compared.
        QCOMPARE(run("type " + kSecurity + "/QtMaterialLineEdit:0 1").left(5), QByteArray("error"));
        QCOMPARE(run("click " + kSecurity + "/QtMaterialLineEdit:0"), QByteArray("ok"));
        QCOMPARE(shown("SecurityUnlockDlg/QtMaterialLineEdit"), QByteArray("ok"));
        QCOMPARE(run("type SecurityUnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_SECURITY_UNLOCK_PASSWORD),
                 QByteArray("ok"));
        // The confirming button is the second one in this dialog, while in UnlockDlg it is the
        // first.
        QCOMPARE(run("click SecurityUnlockDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        // The dialog has to be gone before typing goes on in the tab behind it.
        QTRY_COMPARE_WITH_TIMEOUT(run("find SecurityUnlockDlg"), QByteArray("missing"), 10000);
        QCOMPARE(run("type " + kSecurity + "/QtMaterialLineEdit:0 1"), QByteArray("ok"));
        QCOMPARE(run("type " + kSecurity + "/QtMaterialLineEdit:1 60"), QByteArray("ok"));
        QCOMPARE(run("type " + kSecurity + "/QtMaterialLineEdit:2 2"), QByteArray("ok"));
        QCOMPARE(grab("recordtabs_security"), QByteArray("ok"));

        // Energy meter: "Devices" with one address per phase.
        QCOMPARE(editorTab(4), QByteArray("ok"));
        QCOMPARE(shown(kEnergy + "/QtMaterialRadioButton:1"), QByteArray("ok"));
        QCOMPARE(run("click " + kEnergy + "/QtMaterialRadioButton:1"), QByteArray("ok"));
        // Field 5 is the last of the six, so all the address fields are on show before the loop
        // types into them.
        QCOMPARE(shown(kEnergy + "/QtMaterialLineEdit:5"), QByteArray("ok"));
        // Subnet and device alternate: fields 0 and 1 are the first phase, 2 and 3 the second, 4
        // and 5 the third.
        const char *phases[6] = {"1", "51", "1", "52", "1", "53"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(run("type " + kEnergy + "/QtMaterialLineEdit:" + QByteArray::number(i) + " " + phases[i]),
                     QByteArray("ok"));
        }
        QCOMPARE(grab("recordtabs_energy_meter"), QByteArray("ok"));

        // Weather station on the local bus.
        QCOMPARE(editorTab(6), QByteArray("ok"));
        QCOMPARE(shown(kWeather + "/QtMaterialLineEdit:1"), QByteArray("ok"));
        QCOMPARE(run("type " + kWeather + "/QtMaterialLineEdit:0 1"), QByteArray("ok"));
        QCOMPARE(run("type " + kWeather + "/QtMaterialLineEdit:1 70"), QByteArray("ok"));
        QCOMPARE(grab("recordtabs_weather_station"), QByteArray("ok"));
        // A look at the "Server" fields, then back to the local station.
        QCOMPARE(run("click " + kWeather + "/QtMaterialRadioButton:1"), QByteArray("ok"));
        QCOMPARE(shown(kWeather + "/QtMaterialComboBox:1"), QByteArray("ok"));
        // These server values must leave no mark: the row expected below is type 0 with subnet 1
        // and device 70.
        QCOMPARE(run("type " + kWeather + "/QtMaterialComboBox:0/QLineEdit 0A1B2C"), QByteArray("ok"));
        QCOMPARE(run("type " + kWeather + "/QtMaterialLineEdit:2 4321"), QByteArray("ok"));
        QCOMPARE(grab("recordtabs_weather_station_server"), QByteArray("ok"));
        QCOMPARE(run("click " + kWeather + "/QtMaterialRadioButton:0"), QByteArray("ok"));

        // Leaving the editor writes the three rows; the module's passwords are the hashed defaults.
        QCOMPARE(run("go Rooms|Rooms||"), QByteArray("ok"));
        // The application is another process and writes in its own time, so the row is polled for
        // up to 10 seconds. In SQL a null column makes the whole joined text null, so the
        // comparison also shows that all three columns are filled.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select subnet_id||'-'||device_id||'-'||area_no from tbl_security "
                                                "where room_id=1")),
            QStringLiteral("1-60-2"), 10000);
        // Only the prefix that names the hash format is compared; the rest of the value is left
        // open.
        QVERIFY(sqliteRead(database, QStringLiteral("select unlock_pwd from tbl_security"))
                    .startsWith(QLatin1String("pbkdf2-sha256$")));
        // The test types only the addresses, so degree, ladder and price_unit show the values the
        // tab stores by itself. Type 1 goes with the second radio button, and the three phases are
        // joined with "-" in one column each for subnets and devices.
        QCOMPARE(sqliteRead(database, QStringLiteral("select type||'|'||subnet_id||'|'||device_id||'|'||degree||'|'||"
                                                     "ladder||'|'||price_unit from tbl_power_meter where room_id=1")),
                 QStringLiteral("1|1-1-1|51-52-53|520-1200-2000|1.0-1.0-1.0-1.0|USD"));
        QCOMPARE(sqliteRead(database, QStringLiteral("select type||'|'||subnet_id||'|'||device_id from tbl_weather "
                                                     "where room_id=1")),
                 QStringLiteral("0|1|70"));

        // The room's tabs poll what the rows name.
        const auto asked = [&devices] {
            // One number stands for each address, subnet times 256 plus device, so 1/60 becomes
            // 316. The set is built anew at every call, which lets the QTRY checks below see
            // commands that arrive while they wait.
            QSet<int> addresses;
            for (const FakeCommand &command : devices.commands())
                addresses.insert(command.subnet * 256 + command.device);
            return addresses;
        };
        QCOMPARE(shown("PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(run("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(shown("PageRoomOperate/SecurityItem"), QByteArray("ok"));
        // Security is the tab the room opens with, so no tab is clicked first.
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(256 + 60), 15000);
        QCOMPARE(grab("recordtabs_operate_security"), QByteArray("ok"));
        // Tabs are numbered differently here than in the editor: 1 is Energy Meter and 2 is
        // Weather Station.
        QCOMPARE(run("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        QCOMPARE(shown("PageRoomOperate/EnergyMeterItem"), QByteArray("ok"));
        // True only when all three meters have been asked; other addresses in the set do no harm.
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QSet<int>{256 + 51, 256 + 52, 256 + 53}), 20000);
        QCOMPARE(grab("recordtabs_operate_energy_meter"), QByteArray("ok"));
        QCOMPARE(run("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:2"), QByteArray("ok"));
        QCOMPARE(shown("PageRoomOperate/WeatherStationItem"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(256 + 70), 15000);
        QCOMPARE(grab("recordtabs_operate_weather_station"), QByteArray("ok"));
        // Stopped while the fakes still answer, since devices is destroyed at the end of this
        // slot.
        m_run.app.stop();
    }
};

// No GUI is needed in this process, because the windows belong to the application it controls.
QTEST_GUILESS_MAIN(TestRecordTabsLan)
#include "tst_recordtabs_lan.moc"
