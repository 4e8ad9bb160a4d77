// The Log and Message pages touched as a user would, with the real application on an X
// screen: a wheel notch over either list moves three rows (the system's wheel setting), and
// a double tap on the Message page's Type list chooses "alarm message" without opening the
// Status list that lay beneath it. A screenshot for the eye.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

class TestListPageTouchLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        // 100 rows of the last hours on each page.
        QVERIFY(sqliteRun(m_run.app.databasePath(), QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<100) "
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
            "select i,0,'Villa-Ground-Hall','light_Desk','status is '||i||'%',"
            "strftime('%Y-%m-%d %H:%M:%S','now','localtime','-'||i||' minutes') from n;"
            "with recursive n(i) as (select 1 union all select i+1 from n where i<100) "
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,"
            "message_log_remark,recv_time,deal_time) "
            "select i,1,0,0,1,1,'',strftime('%Y-%m-%d %H:%M:%S','now','localtime','-'||i||' minutes'),'' from n;")));
        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void wheelNotch_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("row");
        // A notch moved the Log and Message pages' lists by one row, where the other lists move three.
        QTest::newRow("Log") << QByteArray("Log") << QByteArray("PageLog/LogItem:5");
        QTest::newRow("Message") << QByteArray("Message") << QByteArray("PageMessage/MessageItem:5");
    }

    // A notch over the list moves it by three rows of 60 px.
    void wheelNotch()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, row);
        QCOMPARE(m_run.step("go " + page + '|' + page + "||"), QByteArray("ok"));
        QCOMPARE(m_run.shown(row), QByteArray("ok"));
        QCOMPARE(m_run.app.command("wheel " + row + " 1"), QByteArray("ok 180"));
        QCOMPARE(m_run.app.command("wheel " + row + " -1"), QByteArray("ok -180"));
    }

    // Choosing "alarm message" by a double tap opened the Status list beneath (4 of 4).
    void doubleTapOnAnEntry()
    {
        QCOMPARE(m_run.step("go Message|Message||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageMessage/QtMaterialComboBox:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageMessage/QtMaterialComboBox:0"), QByteArray("ok All Types"));
        // Opened from the keyboard: a list opened by a press ignores a release that comes soon after.
        QCOMPARE(m_run.step("key PageMessage/QtMaterialComboBox:0 F4"), QByteArray("ok"));
        QCOMPARE(m_run.shown("QComboBoxPrivateContainer/QListView"), QByteArray("ok"));
        // The list's last entry covers the Status list: the taps go to the middle of the Status
        // list, and land on what lies over it when each comes.
        const QList<QByteArray> list = m_run.app.command("find QComboBoxPrivateContainer/QListView").split(' ');
        const QList<QByteArray> status = m_run.app.command("find PageMessage/QtMaterialComboBox:1").split(' ');
        const QRect lay(list.value(1).toInt(), list.value(2).toInt(), list.value(3).toInt(), list.value(4).toInt());
        const QRect beneath(status.value(1).toInt(), status.value(2).toInt(), status.value(3).toInt(),
                            status.value(4).toInt());
        QVERIFY2(lay.contains(beneath.center()), (list.join(' ') + " / " + status.join(' ')).constData());
        QCOMPARE(m_run.step("double-tap PageMessage/QtMaterialComboBox:1 120"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageMessage/QtMaterialComboBox:0"),
                                  QByteArray("ok alarm message"), 10000);
        QCOMPARE(m_run.app.command("find QComboBoxPrivateContainer"), QByteArray("missing"));
        QCOMPARE(m_run.grab("dropdown_double_tap"), QByteArray("ok"));
    }
};

QTEST_MAIN(TestListPageTouchLan)
#include "tst_listpagetouch_lan.moc"
