// A project built only through the forms, with the real application on an X
// screen and the devices in their own network namespace: from an empty
// project the user defines an alarm on universal switch 1, makes a room and
// gives it a dimmer, an air conditioner, a VOQ point and a panel through
// their forms.
// Then the room's page switches the dimmer and reads the air conditioner, and
// on Home the panel's switch 1 raises the alarm.

#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QElapsedTimer>
#include <QtTest>

// One long test whose steps build on each other: each form needs the room made before it, and the
// expected ids of 1 hold because the project starts empty. The application is a separate process,
// driven by text commands. Results are read from outside, from its database file and from the fake
// devices, so they are polled for up to ten seconds instead of being read once.
class TestFormsLan : public QObject
{
    Q_OBJECT

private:
    // Holds the application, the virtual network and the screen for the whole run.
    LanRun m_run;

    // "ok", or the command with its answer, so that a failed comparison names the step.
    QByteArray run(const QByteArray &line)
    {
        const QByteArray answer = m_run.app.command(line);
        return answer == "ok" ? answer : line + " -> " + answer;
    }
    // Waits for the widget instead of asking once. Text may follow the "ok" in the answer to a
    // find, so only its start is compared, unlike in run().
    QByteArray shown(const QByteArray &path)
    {
        const QByteArray answer = m_run.app.waitFor("find " + path);
        return answer.startsWith("ok") ? QByteArray("ok") : path + " -> " + answer;
    }
    // No picture is compared; the test only needs the grab to be answered with "ok".
    QByteArray shot(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return run("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }
    // A settings page, through the settings lock when it has closed again.
    QByteArray goUnlocked(const QByteArray &page, const QByteArray &shownPath)
    {
        const QByteArray went = run("go " + page + "|" + page + "||");
        if (went != "ok")
            return went;
        QElapsedTimer waited;
        waited.start();
        // Either the page or the lock dialog can turn up, so both are asked for in turn. waitFor
        // would spend its waiting time on one of them.
        while (waited.elapsed() < 10000) {
            if (m_run.app.command("find " + shownPath).startsWith("ok"))
                return "ok";
            if (m_run.app.command("find UnlockDlg/QtMaterialLineEdit").startsWith("ok")) {
                // The macro is joined to the literal at compile time, so it has to be a string
                // literal itself. The blank before it separates the path from the text to type.
                const QByteArray typed = run("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD);
                if (typed != "ok")
                    return typed;
                const QByteArray clicked = run("click UnlockDlg/QtMaterialFlatButton:0");
                if (clicked != "ok")
                    return clicked;
                // Once the lock is open only the page can follow, so the ordinary wait is enough.
                return shown(shownPath);
            }
            // qWait keeps the events of this process running during the pause.
            QTest::qWait(100);
        }
        return shownPath + " -> not shown";
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // Runs even when a check fails halfway and the test returns before its own stop at the end.
    void cleanupTestCase() { m_run.tearDown(); }

    void buildAndRunAProject()
    {
        // The database exists before the application starts, and the sum of 0 below proves that it
        // holds no room, light or panel. Later checks read tables without a where clause and rely
        // on that.
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QCOMPARE(sqliteRead(database, QStringLiteral("select (select count(*) from tbl_room)+(select count(*) from "
                                                     "tbl_light)+(select count(*) from tbl_panel)")),
                 QStringLiteral("0"));

        // A socket belongs to the network namespace in which it is created, so listen has to run
        // between enter and leave.
        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        // Left before the result is checked: a failed QVERIFY returns from the function at once,
        // and the process would stay in the devices' namespace.
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        // The addresses 1/20, 1/30 and 1/50 must match what is typed into the forms later. Only
        // the dimmer and the panel are kept in variables, because the air conditioner is checked
        // through the database alone.
        FakeLightDevice *dimmer = devices.addDevice<FakeLightDevice>(1, 20);
        devices.addDevice<FakeAirConditioner>(1, 30);
        FakePanel *panel = devices.addDevice<FakePanel>(1, 50);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        // An empty display name means that the screen did not start.
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(shown("PageHome"), QByteArray("ok"));

        // An alarm on universal switch 1, whichever panel reports it.
        QCOMPARE(goUnlocked("Message Manager", "PageSettingMessageManager/ManagerItem"), QByteArray("ok"));
        QCOMPARE(run("click PageSettingMessageManager/ManagerItem"), QByteArray("ok"));
        const QByteArray message = "PageSettingMessageManagerMessageInformation";
        // Waits for the second text field, the last one filled, so the form is there before typing
        // starts.
        QCOMPARE(shown(message + "/QtMaterialLineEdit:1"), QByteArray("ok"));
        QCOMPARE(run("type " + message + "/QtMaterialLineEdit:0 Smoke"), QByteArray("ok"));
        // The alarm kind is stored as message_type 1, the first part of the row expected below.
        QCOMPARE(run("type " + message + "/QtMaterialComboBox alarm"), QByteArray("ok"));
        QCOMPARE(run("type " + message + "/QtMaterialLineEdit:1 1"), QByteArray("ok"));
        QCOMPARE(run("click " + message + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The click is answered independently of the write in the other process, so the row is
        // polled.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select message_type||'|'||universal_switch_no from tbl_message")),
            QStringLiteral("1|1"), 10000);

        // The room.
        QCOMPARE(goUnlocked("Rooms Manager", "PageSettingRoomManager/ManagerItem"), QByteArray("ok"));
        // With no room yet, the only tile is the one that adds a room.
        QCOMPARE(run("click PageSettingRoomManager/ManagerItem"), QByteArray("ok"));
        QCOMPARE(shown("RoomAddDlg/QtMaterialLineEdit"), QByteArray("ok"));
        // Villa, Ground and Hall come back joined as "Villa-Ground-Hall" in the event log further
        // down.
        QCOMPARE(run("type RoomAddDlg/QtMaterialComboBox:0/QLineEdit Villa"), QByteArray("ok"));
        QCOMPARE(run("type RoomAddDlg/QtMaterialComboBox:1/QLineEdit Ground"), QByteArray("ok"));
        QCOMPARE(run("type RoomAddDlg/QtMaterialLineEdit Hall"), QByteArray("ok"));
        QCOMPARE(run("click RoomAddDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(database, QStringLiteral("select room_id from tbl_room")),
                                  QStringLiteral("1"), 10000);
        // The new room takes place 0 and moves the add tile to 1. Waiting for the second tile
        // ensures that the click on tile 0 opens the room rather than the add dialog again.
        QCOMPARE(shown("PageSettingRoomManager/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(run("click PageSettingRoomManager/ManagerItem:0"), QByteArray("ok"));
        const QByteArray editor = "PageSettingRoomManagerEdit";
        // Tab 10 is the highest one used below; once it is found, the other tabs can be addressed
        // by their index too.
        QCOMPARE(shown(editor + "/QtMaterialTabs/QtMaterialTab:10"), QByteArray("ok"));

        // A dimmer on 1/20 channel 1, from the Lighting tab's add tile.
        QCOMPARE(run("click " + editor + "/RoomListTab/ManagerItem"), QByteArray("ok"));
        const QByteArray light = "PageSettingRoomManagerLightingInformation";
        QCOMPARE(shown(light + "/QtMaterialLineEdit:3"), QByteArray("ok"));
        QCOMPARE(run("type " + light + "/QtMaterialLineEdit:0 Desk"), QByteArray("ok"));
        // "pick" selects an entry of the box by its text; Adjust is stored as light_type 1.
        QCOMPARE(run("pick " + light + "/QtMaterialComboBox Adjust"), QByteArray("ok"));
        QCOMPARE(run("type " + light + "/QtMaterialLineEdit:1 1"), QByteArray("ok"));
        // A minus cannot be typed: the broadcast address is out of reach.
        QCOMPARE(run("type " + light + "/QtMaterialLineEdit:2 -20"), QByteArray("ok"));
        QCOMPARE(run("type " + light + "/QtMaterialLineEdit:3 1"), QByteArray("ok"));
        // Taken before the click, because saving leaves the form.
        QCOMPARE(shot("light_form"), QByteArray("ok"));
        QCOMPARE(run("click " + light + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The typed "-20" must arrive as device 20. Icon and rgb were not entered, so
        // "light_01_off" and 0 are what the form supplies itself.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select light_id||'|'||light_type||'|'||light_remark||'|'||subnet_id||'|'||"
                                                "device_id||'|'||channel||'|'||icon_name_of_light_off||'|'||rgb||'|'||"
                                                "room_id from tbl_light")),
            QStringLiteral("1|1|Desk|1|20|1|light_01_off|0|1"), 10000);
        // Back on the editor's Lighting tab with the new tile before the add tile.
        QCOMPARE(shown(editor + "/RoomListTab/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(shot("editor_lighting_tab"), QByteArray("ok"));

        // An air conditioner driven by a panel channel, unit 1 of 1/30.
        QCOMPARE(run("click " + editor + "/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        // The AC tab has no unit yet, so its first tile is the add tile, as on the Lighting tab
        // before.
        QCOMPARE(run("click " + editor + "/RoomListTab/ManagerItem"), QByteArray("ok"));
        const QByteArray ac = "PageSettingRoomManagerACInformation";
        QCOMPARE(shown(ac + "/QtMaterialLineEdit:3"), QByteArray("ok"));
        // The text to type may contain a blank: "Hall AC" is stored whole.
        QCOMPARE(run("type " + ac + "/QtMaterialLineEdit:0 Hall AC"), QByteArray("ok"));
        QCOMPARE(run("type " + ac + "/QtMaterialLineEdit:1 1"), QByteArray("ok"));
        QCOMPARE(run("type " + ac + "/QtMaterialLineEdit:2 30"), QByteArray("ok"));
        QCOMPARE(run("type " + ac + "/QtMaterialLineEdit:3 1"), QByteArray("ok"));
        QCOMPARE(shot("ac_form"), QByteArray("ok"));
        QCOMPARE(run("click " + ac + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The first air conditioner gets number 0, whereas the light, the point and the panel
        // start at 1. The last field of the form ends up in the channel column.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select air_conditioner_no||'|'||air_conditioner_type||'|'||remark||'|'||"
                                                "subnet_id||'|'||device_id||'|'||channel from tbl_air_conditioner")),
            QStringLiteral("0|0|Hall AC|1|30|1"), 10000);
        QCOMPARE(shown(editor + "/RoomListTab/ManagerItem:1"), QByteArray("ok"));

        // A 4-20 mA point from the VOQ tab: the kind's presets, then a wider measuring range.
        QCOMPARE(run("click " + editor + "/QtMaterialTabs/QtMaterialTab:10"), QByteArray("ok"));
        QCOMPARE(run("click " + editor + "/RoomListTab/ManagerItem"), QByteArray("ok"));
        const QByteArray voq = "PageSettingRoomManagerVOQInformation";
        QCOMPARE(shown(voq + "/QtMaterialLineEdit:8"), QByteArray("ok"));
        QCOMPARE(run("type " + voq + "/QtMaterialLineEdit:0 Flow"), QByteArray("ok"));
        // The kind is picked before the numbers because it presets the unit, the measuring range
        // and the value limits.
        QCOMPARE(run("pick " + voq + "/QtMaterialComboBox 4-20mA Input"), QByteArray("ok"));
        QCOMPARE(run("type " + voq + "/QtMaterialLineEdit:1 1"), QByteArray("ok"));
        QCOMPARE(run("type " + voq + "/QtMaterialLineEdit:2 60"), QByteArray("ok"));
        QCOMPARE(run("type " + voq + "/QtMaterialLineEdit:3 2"), QByteArray("ok"));
        // Typing adds to the text that is already there, so this line depends on the preset made
        // by the pick above.
        QCOMPARE(run("type " + voq + "/QtMaterialLineEdit:6 0"), QByteArray("ok"));  // "10" becomes "100"
        QCOMPARE(shot("voq_form"), QByteArray("ok"));
        QCOMPARE(run("click " + voq + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The extended upper limit is stored as 100.0. The unit mA and the limits 4.0 and 20.0
        // come from the preset and were never typed.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select voq_id||'|'||voq_type||'|'||voq_remark||'|'||subnet_id||'|'||"
                                                "device_id||'|'||channel||'|'||unit||'|'||measure_low||'|'||"
                                                "measure_high||'|'||min_value||'|'||max_value from tbl_voq")),
            QStringLiteral("1|1|Flow|1|60|2|mA|0.0|100.0|4.0|20.0"), 10000);
        QCOMPARE(shown(editor + "/RoomListTab/ManagerItem:1"), QByteArray("ok"));

        // The panel at 1/50.
        QCOMPARE(run("click " + editor + "/QtMaterialTabs/QtMaterialTab:9"), QByteArray("ok"));
        QCOMPARE(run("click " + editor + "/RoomListTab/ManagerItem"), QByteArray("ok"));
        const QByteArray panelForm = "PageSettingRoomManagerPanelInformation";
        QCOMPARE(shown(panelForm + "/QtMaterialLineEdit:2"), QByteArray("ok"));
        QCOMPARE(run("type " + panelForm + "/QtMaterialLineEdit:0 Hall panel"), QByteArray("ok"));
        QCOMPARE(run("type " + panelForm + "/QtMaterialLineEdit:1 1"), QByteArray("ok"));
        QCOMPARE(run("type " + panelForm + "/QtMaterialLineEdit:2 50"), QByteArray("ok"));
        QCOMPARE(shot("panel_form"), QByteArray("ok"));
        QCOMPARE(run("click " + panelForm + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The panel's id and room stored here are what the alarm log must name at the end.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select panel_id||'|'||panel_remark||'|'||subnet_id||'|'||device_id||'|'||"
                                                "room_id from tbl_panel")),
            QStringLiteral("1|Hall panel|1|50|1"), 10000);
        QCOMPARE(shown(editor + "/RoomListTab/ManagerItem:1"), QByteArray("ok"));

        // The room's page: the dimmer switched on reaches the device, tbl_light and the event log.
        QCOMPARE(run("go Rooms|Rooms||"), QByteArray("ok"));
        QCOMPARE(shown("PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(run("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(shown("PageRoomOperate/LightItem"), QByteArray("ok"));
        // Waits until the devices have received something from the application, so a broken
        // connection fails here and not at the dimmer.
        QTRY_VERIFY_WITH_TIMEOUT(!devices.commands().isEmpty(), 10000);
        QCOMPARE(run("click PageRoomOperate/LightItem:0/QtMaterialLabel"), QByteArray("ok"));
        // Channel 1 of the fake device must reach full level before the stored brightness is
        // looked at.
        QTRY_COMPARE_WITH_TIMEOUT(dimmer->level(1), 100, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(database, QStringLiteral("select brightness from tbl_light")),
                                  QStringLiteral("100"), 10000);
        // Only the newest entry for this light counts, since earlier states may have been logged
        // as well.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select log_type||'|'||log_address||'|'||log_event from tbl_log "
                                                "where log_device='light_Desk' order by id desc limit 1")),
            QStringLiteral("0|Villa-Ground-Hall|status is 100%"), 10000);
        QCOMPARE(shot("room_lighting_tab"), QByteArray("ok"));

        // Its AC tab: the tile reads the unit and keeps what it reported.
        QCOMPARE(run("click PageRoomOperate/QtMaterialTab:1"), QByteArray("ok"));
        QCOMPARE(shown("PageRoomOperate/PageRoomOperateAC/ACItem"), QByteArray("ok"));
        // None of these values was typed: status 1, 26 and 24 come from what the fake unit
        // reports.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select status||'|'||current_cool_temperature||'|'||room_temperature "
                                                "from tbl_air_conditioner")),
            QStringLiteral("1|26|24"), 10000);
        QCOMPARE(shot("room_ac_tab"), QByteArray("ok"));

        // Home: switch 1 of the panel raises the alarm and logs it under the panel and its room.
        QCOMPARE(run("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(shown("PageHome"), QByteArray("ok"));
        // The panel broadcasts the switch press instead of addressing the application.
        devices.broadcast(panel->pressSwitch(1, true));
        // The application has to answer the panel exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(panel->answers().size(), 1, 10000);
        // Links the press to the project: message 1 of type 1 with status 0, and panel 1 in room
        // 1, found although the alarm was defined without naming a panel.
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select message_id||'|'||message_type||'|'||message_status||'|'||"
                                                "panel_id||'|'||room_id from tbl_message_log")),
            QStringLiteral("1|1|0|1|1"), 10000);
        QCOMPARE(shown("AlarmDlg"), QByteArray("ok"));
        QCOMPARE(shot("panel_alarm"), QByteArray("ok"));
        m_run.app.stop();
    }
};

// This process has no widgets of its own, so a QCoreApplication is enough; it still provides the
// event loop that the waits need.
QTEST_GUILESS_MAIN(TestFormsLan)
#include "tst_forms_lan.moc"
