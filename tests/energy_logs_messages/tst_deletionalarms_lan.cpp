// A wall panel's alarms during a long deletion, with the real application on
// an X screen and the panel on the LAN: while the Log page deletes 300,000 rows
// in pieces on a thread of its own, each holding the file's write lock, the
// panel presses its alarm switch again and again. Every press is logged, and
// none is refused first: a refused one told the user "could not be logged"
// and reached neither the message bar nor the alarm dialog until it was tried
// again a second or more later.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/listpagestop.h"
#include "tests/support/messagefixture.h"
#include "tests/support/sqlitetool.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Many pieces, so that presses meet them.
constexpr int kRows = 300000;
// Presses while the deletion runs, one every 50 ms.
constexpr int kPresses = 40;

} // namespace

class TestDeletionAlarmsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    FakeInstallation m_devices;
    QString m_database;
    QString m_display;

    // Whether the page says a deletion is under way.
    bool deleting()
    {
        const QRegularExpression said(QStringLiteral("^Deleting .+ of %1 rows$")
                                          .arg(QRegularExpression::escape(QLocale().toString(kRows))));
        for (const QString &text : visibleLabelTexts(m_run.app, "PageLog")) {
            if (said.match(text).hasMatch())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        m_database = m_run.app.databasePath();
        QVERIFY(sqliteRun(m_database, MessageFixture::definitionsSql()));
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(sqliteRun(m_database,
                          QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                                         "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                         "select 0,'Villa-Ground-Lounge','light_'||(i%1000),'status is '||(i%101)||'%',"
                                         "strftime('%Y-%m-%d %H:%M:%S','%2',-(i)||' seconds') from n;")
                              .arg(kRows)
                              .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        const bool listening =
            m_devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // Alarms pressed while pieces of a deletion hold the file are each logged at
    // their press, and nobody is told that one could not be.
    void alarmsDuringADeletion()
    {
        FakePanel *panel = m_devices.addDevice<FakePanel>(1, 30);
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        // The first press is answered once the application listens.
        for (int i = 0; i < 40 && panel->answers().isEmpty(); ++i) {
            m_devices.broadcast(panel->press(5, true));
            QTest::qWait(500);
        }
        QVERIFY(!panel->answers().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_message_log")).toInt(),
                                  panel->answers().size(), 30000);
        // Whatever is said from here on stays in the window's snackbar.
        QCOMPARE(m_run.step("keep-messages"), QByteArray("ok"));
        QCOMPARE(m_run.step("go Log|Log||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageLog/LogItem"), QByteArray("ok"));

        // Delete, Select All, Delete and the question's Ok.
        QCOMPARE(m_run.steps({"click PageLog/QtMaterialLabel:3", "click PageLog/QtMaterialFlatButton:1",
                              "click PageLog/QtMaterialLabel:3", "click ZELMessageBox/QtMaterialFlatButton:0"}),
                 QByteArray("ok"));
        QVERIFY(QTest::qWaitFor([this] { return deleting(); }, 60000));
        int pressedWhileDeleting = 0;
        for (int i = 0; i < kPresses && deleting(); ++i) {
            m_devices.broadcast(panel->press(5, true));
            ++pressedWhileDeleting;
            QTest::qWait(50);
        }
        QVERIFY2(pressedWhileDeleting > 0, "the deletion ended before the first press");
        // Only a hung deletion is caught here.
        QVERIFY(QTest::qWaitFor([this] { return !deleting(); }, 300000));
        QCOMPARE(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_log")).trimmed(), QStringLiteral("0"));

        // Each answered press is one alarm row: a press still on its way is counted once it is answered.
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_message_log")).toInt(),
                                  panel->answers().size(), 30000);
        QCOMPARE(m_run.snackbarTexts(), QStringList());
        QCOMPARE(m_run.grab("alarms_after_deletion"), QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(TestDeletionAlarmsLan)
#include "tst_deletionalarms_lan.moc"
