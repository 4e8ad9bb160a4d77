// Projects sent to the cloud service by the real application, which is closed,
// told to stop or killed while the projects are packed or sent: the pack ends
// without a trace (after a kill, once the application has started again) and
// nothing is sent, or the post ends on the wire and nothing is stored. The
// service listens where the application looks for it by default (its own
// address on the LAN); a pack is held after its first entry through the test
// driver, a post by the service's slow reading.

#include "tests/settings/system/transferfixture.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/handoverlan.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The way the dialog ends in a row.
enum class End { CloseButton, StopSignal, Kill };

} // namespace

Q_DECLARE_METATYPE(End)

class TestPackStopLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;
    FakeCloudProjectService m_service;

    QString database() const { return m_run.app.applicationDirectory() + QStringLiteral("/database"); }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        QVERIFY(m_run.lan.enter(VirtualLan::App));
        const bool listening = m_service.listen(VirtualLan::address(VirtualLan::App), 6001);
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanup() { m_run.app.stop(); }

    void cleanupTestCase() { m_run.tearDown(); }

    void endedWhilePacking_data()
    {
        QTest::addColumn<End>("end");
        QTest::newRow("close button") << End::CloseButton;
        // The stop ends the dialog's loop and the main loop; the pack must not hold them.
        QTest::newRow("SIGTERM") << End::StopSignal;
        // Nothing unwinds: the database copies are left to the next start.
        QTest::newRow("SIGKILL") << End::Kill;
    }

    // The dialog says it packs and answers meanwhile; once it ends, no archive, copy or
    // pack folder is left, nothing reached the service, and a stopped application ends as
    // by Exit; a killed one leaves nothing once it has started again.
    void endedWhilePacking()
    {
        QFETCH(End, end);
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openUploadDialog(m_run), QByteArray("ok"));
        QCOMPARE(m_run.step("hold-pack 1"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QVERIFY(m_run.app.waitFor("pack-held").startsWith("ok"));
        QCOMPARE(m_run.app.command("text ProjectUploadDlg/QtMaterialLabel:1"), QByteArray("ok Packing..."));
        // A second send is answered while the pack runs.
        QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        if (end == End::CloseButton)
            QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("project_upload_packing"))),
                     QByteArray("ok"));
        // The pack's copies lie in the database folder meanwhile.
        QVERIFY(QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() > 2);

        QProcess &app = m_run.app.process();
        if (end == End::CloseButton) {
            QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialIconButton"), QByteArray("ok"));
            QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem"), QByteArray("ok"));
            QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(m_run.app.command("find ProjectUploadDlg"), QByteArray("missing"));
            QCOMPARE(QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{"Home", "project.xml"}));
        }
        QVERIFY(app.state() == QProcess::Running);
        if (end == End::Kill) {
            QCOMPARE(::kill(pid_t(app.processId()), SIGKILL), 0);
            QVERIFY(app.waitForFinished(60000));
            QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
            QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        }
        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        // Only a hung application is caught here.
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Home", "project.xml"}));
        QCOMPARE(m_service.requests().size(), 0);
    }

    void endedWhileSending_data()
    {
        QTest::addColumn<End>("end");
        QTest::newRow("close button") << End::CloseButton;
        // The stop ends the post's own wait with the others.
        QTest::newRow("SIGTERM") << End::StopSignal;
    }

    // Closing the dialog, or stopping the application, while the archive goes out ends the
    // post on the wire: the service finds the connection closed long before the archive is
    // through and stores nothing, no code is kept, and no archive is left.
    void endedWhileSending()
    {
        QFETCH(End, end);
        constexpr qint64 kPicture = 30LL * 1000 * 1000;
        const QString picture = database() + QStringLiteral("/Home/photo_Room_9.png");
        QVERIFY(addIncompressiblePicture(database() + QStringLiteral("/Home"), kPicture));
        const int closedBefore = m_service.closedConnections();
        const int requestsBefore = m_service.requests().size();
        const qint64 receivedBefore = m_service.receivedBytes();
        m_service.setReadRate(3 * 1000 * 1000);
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openUploadDialog(m_run), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(m_service.receivedBytes() - receivedBefore >= 1024 * 1024, 120000);

        QProcess &app = m_run.app.process();
        const auto stop = [&app] {
            QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
            // Only a hung application is caught here.
            QVERIFY(app.waitForFinished(60000));
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
        };
        if (end == End::CloseButton) {
            QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialIconButton"), QByteArray("ok"));
            QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem"), QByteArray("ok"));
            QCOMPARE(m_run.app.command("find ProjectUploadDlg"), QByteArray("missing"));
        } else {
            stop();
        }
        // What the connection still held is read; then the service finds it closed (while a
        // closed dialog's application still runs).
        m_service.setReadRate(0);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_service.closedConnections() > closedBefore || m_service.requests().size() > requestsBefore, 60000);
        QCOMPARE(m_service.requests().size(), requestsBefore);
        QVERIFY(m_service.receivedBytes() - receivedBefore < kPicture / 2);
        if (end == End::CloseButton)
            stop();
        QFile settings(m_run.app.rootPath() + QStringLiteral("/config/ZEL/VOQ.ini"));
        QVERIFY(!settings.open(QIODevice::ReadOnly) || !settings.readAll().contains("upload_code="));
        QVERIFY(QFile::remove(picture));
        QCOMPARE(QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Home", "project.xml"}));
    }
};

QTEST_GUILESS_MAIN(TestPackStopLan)
#include "tst_packstop_lan.moc"
