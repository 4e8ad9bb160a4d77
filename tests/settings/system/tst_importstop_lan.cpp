// A received archive imported by the real application, which is closed or told to
// stop while the import's thread is half way: it ends whole or without a trace. The
// test posts the archive as the sending PC does, from the devices' side of the LAN,
// and holds the import after its first project through the test driver.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/handoverlan.h"

#include <quazip/JlCompress.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

constexpr int kCode = 42;
constexpr quint16 kServerPort = 8080;

// The way the dialog ends in a row.
enum class End { CloseButton, StopSignal };

} // namespace

Q_DECLARE_METATYPE(End)

class TestImportStopLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;
    QTemporaryDir m_sent;
    QByteArray m_archive;

    QString database() const { return m_run.app.applicationDirectory() + QStringLiteral("/database"); }

    // The settings lock worked through, then the project list and its download dialog.
    QByteArray openDownloadDialog() { return ::openDownloadDialog(m_run, kCode); }

    // Posts the archive to the waiting dialog as the sending PC does; true once all of it is sent.
    bool post() { return postToWaitingDialog(m_run, kCode, kServerPort, m_archive); }

    QStringList listed()
    {
        g_appDirPath = m_run.app.applicationDirectory();
        return projectNames();
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        // Two projects of the sending PC, each a copy of a sound project database.
        for (const QString &name : {QStringLiteral("Office"), QStringLiteral("Lab")}) {
            const QString folder = m_sent.filePath(QStringLiteral("content/") + name);
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(m_run.app.databasePath(), folder + QLatin1Char('/') + name + QStringLiteral(".db3")));
        }
        const QString zip = m_sent.filePath(QStringLiteral("sent.zip"));
        QVERIFY(JlCompress::compressDir(zip, m_sent.filePath(QStringLiteral("content")), true));
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_archive = file.readAll();
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanup() { m_run.app.stop(); }

    void cleanupTestCase() { m_run.tearDown(); }

    void endedDuringTheImport_data()
    {
        QTest::addColumn<End>("end");
        QTest::newRow("close button") << End::CloseButton;
        // The stop ends the dialog's loop and the main loop; the import must not hold them.
        QTest::newRow("SIGTERM") << End::StopSignal;
    }

    // One of the two projects is copied when the dialog ends: afterwards no project is
    // listed without its folder, no folder is left without its entry and no temporary
    // folder or archive stays; a stopped application ends as by Exit.
    void endedDuringTheImport()
    {
        QFETCH(End, end);
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openDownloadDialog(), QByteArray("ok"));
        QCOMPARE(m_run.step("hold-import 1"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QVERIFY(post());
        QVERIFY(m_run.app.waitFor("import-held").startsWith("ok"));
        QCOMPARE(m_run.app.command("text ProjectDownloadDlg/QtMaterialLabel:0"), QByteArray("ok Importing..."));
        // The dialog answers while its import runs.
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        if (end == End::CloseButton)
            QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("project_download_importing"))),
                     QByteArray("ok"));
        QVERIFY(QDir(database()).exists(QStringLiteral("Lab")) || QDir(database()).exists(QStringLiteral("Office")));

        QProcess &app = m_run.app.process();
        if (end == End::CloseButton) {
            QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialIconButton"), QByteArray("ok"));
            QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem"), QByteArray("ok"));
            QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(m_run.app.command("find ProjectDownloadDlg"), QByteArray("missing"));
            // The list the page shows afterwards is the one on disk: Home alone.
            QCOMPARE(m_run.app.command("find PageSettingProject/ProjectSettingItem:1"), QByteArray("missing"));
            QCOMPARE(listed(), QStringList{"Home"});
        }
        QVERIFY(app.state() == QProcess::Running);
        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        // Only a hung application is caught here.
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(listed(), QStringList{"Home"});
        QCOMPARE(QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Home", "project.xml"}));
    }
};

QTEST_GUILESS_MAIN(TestImportStopLan)
#include "tst_importstop_lan.moc"
