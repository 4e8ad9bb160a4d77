// Panel messages with the real application on an X screen and a wall panel in
// the devices' network namespace: the user defines an alarm on switch 7 in the
// message manager (behind the settings lock), the panel presses 7, the Message
// page lists the alarm, handling it switches 7 back at the panel, and the list
// is exported through Qt's own save dialog into a workbook outside readers open.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"
#include "tests/xlsx/xlsxreader.h"

#include <QDir>
#include <QJsonArray>
#include <QtTest>

class TestMessagesLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    // "ok", or the command with its answer, so that a failed comparison names the step.
    QByteArray run(const QByteArray &line)
    {
        const QByteArray answer = m_run.app.command(line);
        return answer == "ok" ? answer : line + " -> " + answer;
    }
    // "ok" once the widget is there, or the path with the last answer.
    QByteArray shown(const QByteArray &path)
    {
        const QByteArray answer = m_run.app.waitFor("find " + path);
        return answer.startsWith("ok") ? QByteArray("ok") : path + " -> " + answer;
    }
    QByteArray shot(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return run("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // The whole road of one alarm, from its definition to the workbook.
    void defineRaiseHandleExport()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        // A room with its panel; no message is defined yet.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Lounge','room_1');"
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Lounge Panel',1,30,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakePanel *panel = devices.addDevice<FakePanel>(1, 30);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(shown("PageHome"), QByteArray("ok"));

        // The message manager, behind the settings lock: an empty project shows only the add tile.
        QCOMPARE(run("go Message Manager|Message Manager||"), QByteArray("ok"));
        QCOMPARE(shown("UnlockDlg/QtMaterialLineEdit"), QByteArray("ok"));
        QCOMPARE(run("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(run("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(shown("PageSettingMessageManager/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSettingMessageManager/ManagerItem:1").left(2), QByteArray("mi"));
        QCOMPARE(run("click PageSettingMessageManager/ManagerItem"), QByteArray("ok"));

        // The form: a name, the alarm type, switch 7 and the fourth built-in picture.
        const QByteArray form = "PageSettingMessageManagerMessageInformation";
        QCOMPARE(shown(form + "/QtMaterialLineEdit:1"), QByteArray("ok"));
        QCOMPARE(run("type " + form + "/QtMaterialLineEdit:0 Water leak"), QByteArray("ok"));
        QCOMPARE(run("type " + form + "/QtMaterialComboBox alarm"), QByteArray("ok"));
        QCOMPARE(run("type " + form + "/QtMaterialLineEdit:1 7"), QByteArray("ok"));
        QCOMPARE(run("click " + form + "/ManagerItem"), QByteArray("ok"));
        QCOMPARE(shown("IconStyleDlg/IconStyleItem"), QByteArray("ok"));
        QCOMPARE(run("click IconStyleDlg/IconStyleItem:0"), QByteArray("ok"));
        QCOMPARE(shown("IconSelectDlg/ManagerItem:3"), QByteArray("ok"));
        QCOMPARE(run("scroll IconSelectDlg/ManagerItem:3"), QByteArray("ok"));
        QCOMPARE(run("click IconSelectDlg/ManagerItem:3"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find IconSelectDlg").left(2), QByteArray("mi"), 10000);
        QCOMPARE(shot("message_form"), QByteArray("ok"));
        QCOMPARE(run("click " + form + "/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select message_id||'|'||message_type||'|'||message_remark||'|'||"
                                                "icon_name||'|'||universal_switch_no from tbl_message")),
            QStringLiteral("1|1|Water leak|message_04|7"), 10000);
        QCOMPARE(shown("PageSettingMessageManager/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(shot("message_manager"), QByteArray("ok"));

        // A press whose CRC is broken is no press; the sound one is answered and logged at once.
        panel->setFault(FakeBusDevice::Fault::WrongCrc);
        devices.broadcast(panel->press(7, true));
        panel->setFault(FakeBusDevice::Fault::None);
        devices.broadcast(panel->pressSwitch(7, true));
        QTRY_COMPARE_WITH_TIMEOUT(panel->answers().size(), 1, 10000);
        QCOMPARE(panel->answers().first().toHex(), QByteArray("0701"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select message_id||' '||message_type||' '||message_status||' '||"
                                                "panel_id||' '||room_id from tbl_message_log")),
            QStringLiteral("1 1 0 1 1"), 10000);
        QTest::qWait(1000);
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from tbl_message_log")), QStringLiteral("1"));
        QCOMPARE(panel->switchState(7), 1);

        // The alarm dialog comes up on its own; the user closes it and turns to the Message page.
        QCOMPARE(shown("AlarmDlg"), QByteArray("ok"));
        QCOMPARE(shot("message_alarm"), QByteArray("ok"));
        QCOMPARE(run("click AlarmDlg/QtMaterialIconButton"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find AlarmDlg").left(2), QByteArray("mi"), 10000);
        QCOMPARE(run("go Message|Message||"), QByteArray("ok"));
        QCOMPARE(shown("PageMessage/MessageItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageMessage/MessageItem:1").left(2), QByteArray("mi"));
        QCOMPARE(shot("message_page"), QByteArray("ok"));

        // Handled: processed, with a remark; the panel's switch 7 goes off.
        QCOMPARE(run("click PageMessage/MessageItem"), QByteArray("ok"));
        QCOMPARE(shown("MessageDlg/QtMaterialLineEdit:4"), QByteArray("ok"));
        QCOMPARE(run("type MessageDlg/QtMaterialComboBox processed"), QByteArray("ok"));
        QCOMPARE(run("type MessageDlg/QtMaterialLineEdit:4 valve closed"), QByteArray("ok"));
        QCOMPARE(shot("message_dialog"), QByteArray("ok"));
        QCOMPARE(run("click MessageDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->switchedBack().size(), 1, 10000);
        QCOMPARE(panel->switchedBack().first().toHex(), QByteArray("0700"));
        QCOMPARE(panel->switchState(7), 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select message_status||'|'||message_log_remark||'|'||"
                                                "(deal_time >= recv_time) from tbl_message_log")),
            QStringLiteral("3|valve closed|1"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find MessageDlg").left(2), QByteArray("mi"), 10000);

        // The export label is the picture at the top right; Qt's save dialog takes a typed path.
        const QByteArray exportLabel = "PageMessage/QtMaterialLabel:5";
        const QList<QByteArray> found = m_run.app.command("find " + exportLabel).split(' ');
        QCOMPARE(found.mid(3), (QList<QByteArray>{"40", "40"}));
        const QString folder = QDir(m_run.app.rootPath()).filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/messages.xlsx");
        QCOMPARE(run("click " + exportLabel), QByteArray("ok"));
        QCOMPARE(shown("QFileDialog/QLineEdit"), QByteArray("ok"));
        QCOMPARE(run("type QFileDialog/QLineEdit " + path.toUtf8()), QByteArray("ok"));
        QCOMPARE(run("key QFileDialog/QLineEdit Return"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 10000);
        QCOMPARE(shot("message_exported"), QByteArray("ok"));

        QJsonObject seen;
        QTRY_VERIFY_WITH_TIMEOUT(readXlsx(path, seen), 5000);
        const QJsonObject book = seen.value(QStringLiteral("openpyxl")).toObject();
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("message")});
        const QJsonObject cells =
            book.value(QStringLiteral("cells")).toObject().value(QStringLiteral("message")).toObject();
        const QStringList logged = sqliteRead(database, QStringLiteral("select recv_time||'|'||deal_time from "
                                                                       "tbl_message_log"))
                                       .split(QLatin1Char('|'));
        const QStringList expected{
            "Receiving Time", "Room Name", "Panel Name", "Message Name", "Message Type", "Message Status",
            "Message Remark", "Deal Time",
            logged.value(0), "Villa-Ground-Lounge", "Lounge Panel", "Water leak", "alarm message", "processed",
            "valve closed", logged.value(1),
        };
        QStringList cellTexts;
        for (int row = 1; row <= 2; ++row) {
            for (char column = 'A'; column <= 'H'; ++column)
                cellTexts << cells.value(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row)).toString();
        }
        QCOMPARE(cellTexts, expected);
        QCOMPARE(cells.size(), 16);
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestMessagesLan)
#include "tst_messages_lan.moc"
