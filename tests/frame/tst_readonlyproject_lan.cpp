// The real application on an X screen with its project folder read-only: start-up
// cannot write, the user is told so once, and an alarm from a wall panel that
// cannot be logged is named on the screen instead of vanishing.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/messagefixture.h"
#include "tests/support/readonlyfolder.h"

#include <QDir>
#include <QtTest>

class TestReadOnlyProjectLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QByteArray shot(const char *name)
    {
        m_run.app.waitFor("drawn");
        return m_run.app.command("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // The application keeps running on a project it cannot write, and the alarm is not logged.
    void alarmOnAReadOnlyProject()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, MessageFixture::definitionsSql()));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakePanel *panel = devices.addDevice<FakePanel>(1, 30);

        ReadOnlyFolder readOnly(QDir(m_run.app.applicationDirectory()).filePath(QStringLiteral("database")));
        if (!readOnly.isMounted())
            QSKIP("a read-only bind mount needs root");
        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QVERIFY(m_run.app.waitFor("find PageHome").startsWith("ok"));
        QCOMPARE(shot("readonly_project_start"), QByteArray("ok"));

        for (int i = 0; i < 40 && panel->answers().isEmpty(); ++i) {
            devices.broadcast(panel->press(5, true));
            QTest::qWait(500);
        }
        QVERIFY(!panel->answers().isEmpty());
        QCOMPARE(shot("readonly_project_alarm"), QByteArray("ok"));
        QCOMPARE(m_run.app.process().state(), QProcess::Running);
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from tbl_message_log")), QStringLiteral("0"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestReadOnlyProjectLan)
#include "tst_readonlyproject_lan.moc"
