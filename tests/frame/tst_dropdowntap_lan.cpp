// A double tap on an entry of a drop-down list with the real application on an X screen:
// the Message page's Type list chooses "alarm message", and the second tap does not open
// the Status list that lay beneath it. A screenshot for the eye.

#include "tests/support/lanrun.h"

#include <QtTest>

class TestDropDownTapLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
    }

    void cleanupTestCase() { m_run.tearDown(); }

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

QTEST_MAIN(TestDropDownTapLan)
#include "tst_dropdowntap_lan.moc"
