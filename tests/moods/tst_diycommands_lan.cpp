// A mood's custom commands on a LAN with the real application on an X screen:
// behind the settings lock the mood form's Select opens the command editor,
// where a lighting command and a Modbus register write are entered, saved and
// the mood saved with them; a press on the mood's tile on the room's Moods tab
// sends both: the light takes its level and the register write goes out with
// its address and value high byte first.

#include "tests/support/fakebusdevice.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

namespace {

const QByteArray kEditor("PageSettingRoomManagerMoodsDiyCommand");

QByteArray editor(const QByteArray &path)
{
    return kEditor + '/' + path;
}

// The contents of the packets with this opcode that reached the device, in order.
QList<QByteArray> contentsOf(const FakeBusDevice *device, quint16 opcode)
{
    QList<QByteArray> contents;
    for (const FakeBusPacket &packet : device->requests()) {
        if (packet.opcode == opcode)
            contents << packet.content;
    }
    return contents;
}

} // namespace

class TestDiyCommandsLan : public QObject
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

    void enterSaveAndReplayCommands()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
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
        FakeLightDevice *light = devices.addDevice<FakeLightDevice>(1, 20);
        // The Modbus gateway only has to be written to.
        FakeBusDevice *gateway = devices.addDevice<FakeBusDevice>(1, 50, quint16(0));

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // The mood form of a new mood, behind the settings lock.
        QCOMPARE(m_run.app.command("go Moods Information|Moods Information|1-1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManagerMoodsInformation/QtMaterialLineEdit").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("type PageSettingRoomManagerMoodsInformation/QtMaterialLineEdit Evening"),
                 QByteArray("ok"));
        // Select ("Extra Diy Command") opens the editor on a blank first command.
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerMoodsInformation/QtMaterialFlatButton:1"),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find " + editor("QtMaterialComboBox")).left(2), QByteArray("ok"));

        // Command 1: the desk light to 75 % over three seconds.
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:0") + " 1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:1") + " 20"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("pick " + editor("QtMaterialComboBox") + " Single Channel Lighting"),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:2") + " 1"), QByteArray("ok"));
        // The slider's thumb, at 0 on the left end of the track (30 pixels in), dragged to three quarters.
        const QByteArray sliderPath = editor("SliderCtrl/QtMaterialSlider");
        const QList<QByteArray> slider = m_run.app.command("find " + sliderPath).split(' ');
        QCOMPARE(slider.value(0), QByteArray("ok"));
        const QByteArray middle = ' ' + QByteArray::number(slider.value(4).toInt() / 2);
        const QByteArray to = QByteArray::number(30 + (slider.value(3).toInt() - 60) * 3 / 4) + middle;
        QCOMPARE(m_run.app.command("press " + sliderPath + " 30" + middle), QByteArray("ok"));
        QCOMPARE(m_run.app.command("move " + sliderPath + ' ' + to), QByteArray("ok"));
        QCOMPARE(m_run.app.command("release " + sliderPath + ' ' + to), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("TimeCtrl/QtMaterialLineEdit:1") + " 3"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("diy_command_lighting"))),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click " + editor("QtMaterialFlatButton:2")), QByteArray("ok"));  // Next

        // Command 2: Modbus register 5 of the gateway 1/50 set to 65535.
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:0") + " 1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:1") + " 50"), QByteArray("ok"));
        // On the way, the fullest layout: a panel's floor heating x, whose four rows all show.
        QCOMPARE(m_run.app.command("pick " + editor("QtMaterialComboBox") + " Panel Control"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("pick " + editor("QtMaterialComboBox:1") + " Panel FH x"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find " + editor("QtMaterialComboBox:3")).left(2), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("diy_command_panel"))),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("pick " + editor("QtMaterialComboBox") + " Modbus Register"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:2") + " 5"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type " + editor("QtMaterialLineEdit:3") + " 65535"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("diy_command_modbus"))),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click " + editor("QtMaterialFlatButton:1")), QByteArray("ok"));  // Save

        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral(
                "select group_concat(r, ' ') from (select command_id||'|'||subnet_id||'|'||device_id||'|'||"
                "command_type||'|'||prm1||'|'||prm2||'|'||prm3||'|'||prm4 as r from tbl_mood_command "
                "where mood_id=1 and room_id=1 order by command_id)")),
            QStringLiteral("1|1|20|89|1|75|0|3 2|1|50|116|0|5|255|255"), 10000);

        // Back on the mood form, which kept the typed name: nothing ticked, but commands, so it saves.
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManagerMoodsInformation/QtMaterialFlatButton").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerMoodsInformation/QtMaterialFlatButton:0"),
                 QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select mood_id||','||mood_name||','||light_bool||','||diy_bool "
                                                "from tbl_mood")),
            QStringLiteral("1,Evening,0,1"), 10000);

        // The mood's tile on the room's Moods tab sends the commands.
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/QtMaterialTabs/QtMaterialTab:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRoomOperate/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/MoodItem").left(2), QByteArray("ok"));
        QCOMPARE(light->level(1), 0);
        light->clearRequests();
        QCOMPARE(m_run.app.command("click PageRoomOperate/MoodItem"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(light->level(1), 75, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(contentsOf(gateway, 0x202E).size(), 1, 10000);
        QCOMPARE(contentsOf(gateway, 0x202E).first(), QByteArray::fromHex("0005ffff00"));
        QCOMPARE(contentsOf(light, 0x0031), QList<QByteArray>{QByteArray::fromHex("014b0003")});
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestDiyCommandsLan)
#include "tst_diycommands_lan.moc"
