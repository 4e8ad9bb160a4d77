// A received archive imported by the real application, which is closed or told to
// stop while the import's thread is half way: it ends whole or without a trace; or
// which is killed at a step of the import: the next start leaves nothing of it but
// what was listed. The test posts the archive as the sending PC does, from the
// devices' side of the LAN, and holds the import at a step through the test driver.

#include "core/globals.h"
#include "storage/databasestartup.h"
#include "storage/projectlist.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/handoverlan.h"

#include <quazip/JlCompress.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <functional>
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
    bool post() { return post(m_archive); }
    bool post(const QByteArray &archive) { return postToWaitingDialog(m_run, kCode, kServerPort, archive); }

    QStringList listed()
    {
        g_appDirPath = m_run.app.applicationDirectory();
        return projectNames();
    }

    // Everything in the database folder, dot entries too.
    QStringList entries() const
    {
        QStringList names = QDir(database()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // project.xml reads, and every project it lists has its folder and its database.
    QString listedWithoutDatabase()
    {
        QStringList names;
        g_appDirPath = m_run.app.applicationDirectory();
        if (!projectNames(names))
            return QStringLiteral("project.xml does not read");
        for (const QString &name : names) {
            if (QFileInfo(projectDatabasePath(name)).size() == 0)
                return name;
        }
        return QString();
    }

    // Until the condition holds; only a hung application runs into the bound.
    bool seen(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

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
        // The project it has named waits in the import's own folder, not under its name.
        QCOMPARE(QDir(database()).entryList({QStringLiteral(".import-*")}, QDir::Dirs | QDir::Hidden).size(), 1);
        QVERIFY(!QDir(database()).exists(QStringLiteral("Lab")) && !QDir(database()).exists(QStringLiteral("Office")));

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

    // Closed while the import unpacks a picture of 1,000,000,000 bytes: the project list is back
    // at once, and what the import wrote goes before the application ends.
    void closedDuringALargeFile()
    {
        g_appDirPath = m_run.app.applicationDirectory();
        const QString zip = m_sent.filePath(QStringLiteral("large.zip"));
        QVERIFY(writeArchiveWithLargePicture(zip, QStringLiteral("Big"), 1000000000LL));
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray archive = file.readAll();
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openDownloadDialog(), QByteArray("ok"));
        // 4 MiB into the picture.
        QCOMPARE(m_run.step("hold-import unpacking 64"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QVERIFY(post(archive));
        QVERIFY(m_run.app.waitFor("import-held").startsWith("ok"));
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialIconButton"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find ProjectDownloadDlg"), QByteArray("missing"));
        QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("project_download_closed_in_large_file"))),
                 QByteArray("ok"));
        QCOMPARE(listed(), QStringList{"Home"});

        QProcess &app = m_run.app.process();
        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(entries(), (QStringList{"Home", "project.xml"}));
    }

    void killedDuringTheImport_data()
    {
        QTest::addColumn<QByteArray>("hold");      // the test driver's step
        QTest::addColumn<bool>("twoSignals");     // ended by two stop signals, not by SIGKILL
        QTest::addColumn<QStringList>("kept");    // projects listed once it has started again
        const QStringList home{"Home"};
        QTest::newRow("unpacking a file") << QByteArray("unpacking 2") << false << home;
        QTest::newRow("unpacked") << QByteArray("0") << false << home;
        QTest::newRow("one project checked and named") << QByteArray("1") << false << home;
        // The GUI thread stuck between moving the projects to their names and listing them.
        QTest::newRow("under their names, not listed") << QByteArray("placed") << false << home;
        QTest::newRow("listed, the import's folder not yet cleared") << QByteArray("listed") << false
                                                                     << QStringList{"Home", "Lab", "Office"};
        // The first signal closes the dialog, whose import then removes what it made; the second
        // ends the process meanwhile.
        QTest::newRow("two stop signals") << QByteArray("clearing") << true << home;
    }

    // The application ends without unwinding at a step of an import: project.xml still reads
    // and lists no project without its database, and the next start leaves nothing of the
    // import but the projects that were listed.
    void killedDuringTheImport()
    {
        QFETCH(QByteArray, hold);
        QFETCH(bool, twoSignals);
        QFETCH(QStringList, kept);
        // A clean folder for each row: what an earlier row left is not this one's.
        QDir(database()).removeRecursively();
        QVERIFY(m_run.app.createProjectDatabase());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openDownloadDialog(), QByteArray("ok"));
        QCOMPARE(m_run.step("hold-import " + (twoSignals ? QByteArray("1") : hold)), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QVERIFY(post());
        const QString lab = database() + QStringLiteral("/Lab");
        const QString office = database() + QStringLiteral("/Office");
        QProcess &app = m_run.app.process();
        if (hold == "placed") {
            // The GUI thread holds right after the last move, before project.xml names them.
            QVERIFY(seen([&] { return QFileInfo(lab).isDir() && QFileInfo(office).isDir(); }));
            QCOMPARE(listed(), QStringList{"Home"});
        } else if (hold == "listed") {
            QVERIFY(seen([&] { return listed().size() == 3; }));
        } else {
            QVERIFY(m_run.app.waitFor("import-held").startsWith("ok"));
        }
        if (twoSignals) {
            QCOMPARE(m_run.step("hold-import " + hold), QByteArray("ok"));
            const QStringList archives = QDir(database()).entryList({QStringLiteral(".transfer-*")}, QDir::Files | QDir::Hidden);
            QCOMPARE(archives.size(), 1);
            QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
            // The dialog is gone with its archive once the stop has closed it and let its import go.
            QVERIFY(seen([&] { return !QFile::exists(database() + QLatin1Char('/') + archives.first()); }));
            QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
            QVERIFY(app.waitForFinished(60000));
            QCOMPARE(app.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(::kill(pid_t(app.processId()), SIGKILL), 0);
            QVERIFY(app.waitForFinished(60000));
        }
        QCOMPARE(listedWithoutDatabase(), QString());
        // Something of the import is always left at this point.
        QVERIFY(entries().size() > 2);

        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(listed(), kept);
        QCOMPARE(listedWithoutDatabase(), QString());
        QCOMPARE(entries(), QStringList(kept + QStringList{"project.xml"}));
        if (kept.size() > 1) {
            QCOMPARE(m_run.step("go Project Setting|Project Setting||"), QByteArray("ok"));
            QCOMPARE(m_run.step("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
            QCOMPARE(m_run.step("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
            QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem:2"), QByteArray("ok"));
            QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("project_list_after_kill"))),
                     QByteArray("ok"));
        }
    }
};

QTEST_GUILESS_MAIN(TestImportStopLan)
#include "tst_importstop_lan.moc"
