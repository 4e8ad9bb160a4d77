// The Log and Message pages touched as a user would, with the real application on an X
// screen: a wheel notch over either list moves three rows (the system's wheel setting); a
// finger's double tap, its second tap landing up to 20 px off the first, chooses "alarm
// message" on the Message page's Type list without opening the Status list that lay beneath
// it, cancels the Log page's question without ticking the row beneath it, and takes Back
// from the Log page Home without opening the project choice under the same corner.
// Screenshots for the eye.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

namespace {

QByteArray offText(const QPoint &off)
{
    return QByteArray::number(off.x()) + ' ' + QByteArray::number(off.y());
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The screenshot of a case whose second tap landed `off` the first.
QByteArray shotName(const char *base, const QPoint &off)
{
    return QByteArray(base) + '_' + QByteArray::number(qMax(qAbs(off.x()), qAbs(off.y()))) + "px";
}

} // namespace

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

    void doubleTapOnAnEntry_data()
    {
        QTest::addColumn<QPoint>("off");  // of the second tap from the first
        // Choosing "alarm message" by a double tap opened the Status list beneath (4 of 4).
        QTest::newRow("at one point") << QPoint(0, 0);
        // A finger's second tap lands 6-20 px off: that too opened it (3 of 3).
        QTest::newRow("6 px off") << QPoint(6, 0);
        QTest::newRow("12 px off") << QPoint(-12, 6);
        QTest::newRow("20 px off") << QPoint(20, -4);
    }

    void doubleTapOnAnEntry()
    {
        QFETCH(QPoint, off);
        QCOMPARE(m_run.step("go Message|Message||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageMessage/QtMaterialComboBox:1"), QByteArray("ok"));
        // Each case starts from the first entry, so the list opens where it did for the reporter.
        QCOMPARE(m_run.step("pick PageMessage/QtMaterialComboBox:0 All Types"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageMessage/QtMaterialComboBox:0"), QByteArray("ok All Types"));
        const QByteArray statusBefore = m_run.app.command("text PageMessage/QtMaterialComboBox:1");
        // Opened from the keyboard: a list opened by a press ignores a release that comes soon after.
        QCOMPARE(m_run.step("key PageMessage/QtMaterialComboBox:0 F4"), QByteArray("ok"));
        QCOMPARE(m_run.shown("QComboBoxPrivateContainer/QListView"), QByteArray("ok"));
        // The list's last entry covers the Status list: the taps go to the middle of the Status
        // list, and land on what lies over it when each comes; the second still on the Status list.
        const QRect lay = m_run.rectOf("QComboBoxPrivateContainer/QListView");
        const QRect beneath = m_run.rectOf("PageMessage/QtMaterialComboBox:1");
        QVERIFY2(lay.contains(beneath.center()), qPrintable(QStringLiteral("%1 / %2").arg(rectText(lay), rectText(beneath))));
        QVERIFY(beneath.contains(beneath.center() + off));
        QCOMPARE(m_run.step("double-tap PageMessage/QtMaterialComboBox:1 120 " + offText(off)), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageMessage/QtMaterialComboBox:0"),
                                  QByteArray("ok alarm message"), 10000);
        QCOMPARE(m_run.app.command("find QComboBoxPrivateContainer"), QByteArray("missing"));
        QCOMPARE(m_run.app.command("text PageMessage/QtMaterialComboBox:1"), statusBefore);
        QCOMPARE(m_run.grab(off.isNull() ? "dropdown_double_tap" : qPrintable(shotName("dropdown_double_tap", off))),
                 QByteArray("ok"));
    }

    void doubleTapOnQuestion_data()
    {
        QTest::addColumn<QPoint>("off");  // of the second tap from the first
        // The second tap of a double tap on the question's Cancel, 6 px and more off, ticked the Log row beneath (3 of 3).
        QTest::newRow("6 px off") << QPoint(6, 0);
        QTest::newRow("12 px off") << QPoint(0, 12);
        QTest::newRow("20 px off") << QPoint(-20, 20);
    }

    // The question of the Log page's deletion cancelled by a double tap: no row beneath it is
    // ticked, as the next question's count of rows to delete shows.
    void doubleTapOnQuestion()
    {
        QFETCH(QPoint, off);
        QCOMPARE(m_run.step("go Log|Log||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageLog/LogItem:5"), QByteArray("ok"));
        // Delete: the rows' check boxes show; Delete again asks about the ticked rows, none so far.
        QCOMPARE(m_run.step("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageLog/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(m_run.shown("ZELMessageBox/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text ZELMessageBox/QtMaterialLabel"), QByteArray("ok 0 logs will be deleted."));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        // Cancel, tapped twice; the second lands where the question was, over the rows.
        QCOMPARE(m_run.step("double-tap ZELMessageBox/QtMaterialFlatButton:1 120 " + offText(off)), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ZELMessageBox"), QByteArray("missing"), 10000);
        QCOMPARE(m_run.grab(qPrintable(shotName("log_question_double_tap", off))), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(m_run.shown("ZELMessageBox/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text ZELMessageBox/QtMaterialLabel"), QByteArray("ok 0 logs will be deleted."));
        QCOMPARE(m_run.step("click ZELMessageBox/QtMaterialFlatButton:1"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ZELMessageBox"), QByteArray("missing"), 10000);
        // The page's Cancel ends the selection, for the next case to start it anew.
        QCOMPARE(m_run.step("click PageLog/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find PageLog/QtMaterialFlatButton:0"), QByteArray("missing"), 10000);
    }

    void doubleTapOnBack_data()
    {
        QTest::addColumn<QPoint>("off");  // of the second tap from the first
        // One level from Home, a double tap on Back went Home and opened the project choice under the same corner (4 of 4).
        QTest::newRow("6 px off") << QPoint(6, 6);
        QTest::newRow("8 px off") << QPoint(8, -8);
        QTest::newRow("10 px off") << QPoint(-10, 10);
    }

    // Back from the Log page, tapped twice: Home, and no project choice over it.
    void doubleTapOnBack()
    {
        QFETCH(QPoint, off);
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        // The Log label of Home's bar: the Log page one level from Home.
        QCOMPARE(m_run.step("click MenuBar/QtMaterialLabel:4"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageLog/LogItem:5"), QByteArray("ok"));
        // Back is the bar's first label off Home, in its left corner, where Home shows the project.
        const QRect back = m_run.rectOf("MenuBar/QtMaterialLabel:0");
        QVERIFY2(back.left() < 20 && back.width() < 40, qPrintable(rectText(back)));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.step("double-tap MenuBar/QtMaterialLabel:0 120 " + offText(off)), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"));
        QCOMPARE(m_run.app.command("find PageLog"), QByteArray("missing"));
        QCOMPARE(m_run.grab(qPrintable(shotName("back_double_tap", off))), QByteArray("ok"));
        // Home's project icon lies under the second tap: a tap of its own there would open the choice.
        const QRect icon = m_run.rectOf("MenuBar/QtMaterialLabel:0");
        QVERIFY2(icon.contains(back.center() + off), qPrintable(rectText(icon)));
    }
};

QTEST_MAIN(TestListPageTouchLan)
#include "tst_listpagetouch_lan.moc"
