// A page entered again while a tile's or row's modal dialog is open rebuilds
// its tiles and rows under the dialog: closing the dialog afterwards returns
// into the press handler of a widget that is gone. The real application on an
// X screen, driven as a user would through the test driver; a build with
// AddressSanitizer (VOQ_APP naming its voq) reports any touch of the freed
// widget and ends the application.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDateTime>
#include <QtTest>

class TestDialogRebuildLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // A room with a security module (unlock password 1357) and a panel whose alarm is logged today.
        QVERIFY(sqliteRun(m_run.app.databasePath(), QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
            "values(1,50,1,'1357','2468',1);"
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Hall Panel',1,30,1);"
            "insert into tbl_message(message_id,message_type,message_remark,universal_switch_no,icon_name) "
            "values(1,1,'Smoke',7,'message_1');"
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time,"
            "message_log_remark,deal_time) values(1,1,1,0,1,1,'%1','','');").arg(now)));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // Every case starts the application afresh, a failed one too.
    void cleanup()
    {
        m_run.app.stop();
        m_run.screen.stop();
    }

    void closeDialogAfterRebuild_data()
    {
        QTest::addColumn<QByteArray>("page");      // the "go" request that shows, then rebuilds, the page
        QTest::addColumn<QByteArray>("pressed");   // the tile or row whose press opens the dialog
        QTest::addColumn<QByteArray>("dialog");
        QTest::addColumn<QByteArrayList>("close"); // what the user does in the dialog after the rebuild

        // The two reproducers of the report: the dialog is left with Escape.
        QTest::newRow("message row, Escape")
            << QByteArray("Message|Message||") << QByteArray("PageMessage/MessageItem:0") << QByteArray("MessageDlg")
            << QByteArrayList{"key MessageDlg Escape"};
        QTest::newRow("light schedule tile, Escape")
            << QByteArray("Light Schedule|Light Schedule|1|") << QByteArray("PageScheduleLight/ScheduleLightItem:0")
            << QByteArray("LightScheduleDlg") << QByteArrayList{"key LightScheduleDlg Escape"};
        // Saved: the tile's slot takes the dialog's result after exec() returned.
        QTest::newRow("light schedule tile, Save")
            << QByteArray("Light Schedule|Light Schedule|1|") << QByteArray("PageScheduleLight/ScheduleLightItem:0")
            << QByteArray("LightScheduleDlg") << QByteArrayList{"click LightScheduleDlg/QtMaterialCheckBox:1", "click LightScheduleDlg/QtMaterialFlatButton:0"};
        // The security tile's mode picture: unlocked, the tile would set the mode.
        QTest::newRow("security tile, Escape")
            << QByteArray("Operate Room|Villa-Ground-Hall|1|1") << QByteArray("PageRoomOperate/SecurityItem/SecurityModeItem:1")
            << QByteArray("SecurityUnlockDlg") << QByteArrayList{"key SecurityUnlockDlg Escape"};
        QTest::newRow("security tile, Confirm")
            << QByteArray("Operate Room|Villa-Ground-Hall|1|1") << QByteArray("PageRoomOperate/SecurityItem/SecurityModeItem:1")
            << QByteArray("SecurityUnlockDlg")
            << QByteArrayList{"type SecurityUnlockDlg/QtMaterialLineEdit 1357", "click SecurityUnlockDlg/QtMaterialFlatButton:1"};
    }
    // The dialog is closed after its page was entered again: the application goes on, and the new page works.
    void closeDialogAfterRebuild()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, pressed);
        QFETCH(QByteArray, dialog);
        QFETCH(QByteArrayList, close);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));

        QCOMPARE(m_run.step("go " + page), QByteArray("ok"));
        QCOMPARE(m_run.shown(pressed), QByteArray("ok"));
        QCOMPARE(m_run.step("click " + pressed), QByteArray("ok"));
        QCOMPARE(m_run.shown(dialog), QByteArray("ok"));
        // Entered again under the open dialog: its tiles and rows are built anew.
        QCOMPARE(m_run.step("go " + page), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn").left(2), QByteArray("ok"));
        for (const QByteArray &line : close)
            QCOMPARE(m_run.step(line), QByteArray("ok"));

        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find " + dialog), QByteArray("missing"), 10000);
        QCOMPARE(m_run.app.waitFor("drawn").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.process().state(), QProcess::Running);
        // The page built under the dialog is the one shown, and its tiles answer presses.
        QCOMPARE(m_run.shown(pressed), QByteArray("ok"));
        QCOMPARE(m_run.step("click " + pressed), QByteArray("ok"));
        QCOMPARE(m_run.shown(dialog), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + dialog + " Escape"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find " + dialog), QByteArray("missing"), 10000);
        QCOMPARE(m_run.app.process().state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestDialogRebuildLan)
#include "tst_dialogrebuild_lan.moc"
