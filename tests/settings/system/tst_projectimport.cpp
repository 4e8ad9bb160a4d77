// Importing a received archive: which folders become projects, under which
// names, and that nothing of a refused folder or archive stays behind.

#include "storage/importworkspace.h"
#include "storage/projectimport.h"
#include "storage/projectimportrun.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/importhold.h"
#include "tests/support/rawzip.h"
#include "tests/support/smalldisk.h"
#include "tests/support/unusablenames.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using Folders = QList<QPair<QString, FolderKind>>;

class TestProjectImport : public QObject
{
    Q_OBJECT

private:
    QString archive() const { return databaseFolderPath() + QStringLiteral("/.transfer-test.zip"); }

    // An archive of one project more than the moves take in a piece; the last one's name, or
    // empty when it could not be written.
    QString writeArchiveOfTwoPieces() const
    {
        Folders folders;
        for (int i = 0; i <= ProjectImportRun::kMovesPerPiece; ++i)
            folders.append({QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), FolderKind::Project});
        return writeArchive(archive(), folders) ? folders.last().first : QString();
    }

    // The archive of the folders in `content`, with the sound project "Good" beside them.
    bool packBesideGood(const QTemporaryDir &content) const
    {
        return writeProjectFolder(content.filePath(QStringLiteral("Good")), QStringLiteral("Good"), FolderKind::Project)
            && JlCompress::compressDir(archive(), content.path(), true);
    }

private slots:
    void init() { QVERIFY(freshInstallation()); }

    void importsTheArchivesProjects_data()
    {
        QTest::addColumn<QStringList>("listed");     // projects besides Home, with their folders
        QTest::addColumn<QStringList>("stale");      // folders without a list entry
        QTest::addColumn<int>("archiveKind");        // 0 zip of `folders`, 1 none, 2 text, 3 zip without entries
        QTest::addColumn<Folders>("folders");
        QTest::addColumn<bool>("unpacked");
        QTest::addColumn<QStringList>("imported");   // new name, then the room it holds: "<name>=<room>"
        QTest::addColumn<QStringList>("skipped");    // folder names left out

        // Clashes count the projects here and the names given earlier; the database follows the folder.
        QTest::newRow("Office and Lab into Office, Office_1")
            << QStringList{"Office", "Office_1"} << QStringList() << 0
            << Folders{{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}} << true
            << QStringList{"Lab=Lab room", "Office_2=Office room"} << QStringList();
        // A name that differs only in case would share a folder where case is ignored.
        QTest::newRow("office into Office")
            << QStringList{"Office"} << QStringList() << 0 << Folders{{"office", FolderKind::Project}} << true
            << QStringList{"office_1=office room"} << QStringList();
        // The archive's own Office_1 must not meet the folder renamed to Office_1.
        QTest::newRow("Office and Office_1 into Office")
            << QStringList{"Office"} << QStringList() << 0
            << Folders{{"Office", FolderKind::Project}, {"Office_1", FolderKind::Project}} << true
            << QStringList{"Office_1=Office room", "Office_1_1=Office_1 room"} << QStringList();
        // A folder left on disk by an earlier project is taken too: its files are not merged into.
        QTest::newRow("stale folder") << QStringList() << QStringList{"Lab"} << 0
                                      << Folders{{"Lab", FolderKind::Project}} << true
                                      << QStringList{"Lab_1=Lab room"} << QStringList();
        // Only a folder with a sound project database of its own name comes in.
        QTest::newRow("folders without a valid database")
            << QStringList() << QStringList() << 0
            << Folders{{"Bare", FolderKind::NoDatabase}, {"Good", FolderKind::Project}, {"Junk", FolderKind::Garbage}}
            << true << QStringList{"Good=Good room"} << QStringList{"Bare", "Junk"};
        // A folder whose database cannot take its new name is not listed half made.
        QTest::newRow("rename fails") << QStringList{"Office"} << QStringList() << 0
                                      << Folders{{"Office", FolderKind::Crowded}, {"Lab", FolderKind::Project}}
                                      << true << QStringList{"Lab=Lab room"} << QStringList{"Office"};
        // A folder whose name the rule refuses is left out and named; the project beside it comes in.
        for (const UnusableName &bad : unusableNames()) {
            QTest::addRow("unusable name, %s", bad.tag)
                << QStringList() << QStringList() << 0
                << Folders{{bad.name, FolderKind::Project}, {"Good", FolderKind::Project}} << true
                << QStringList{"Good=Good room"} << QStringList{bad.shown};
        }
        QTest::newRow("no zip") << QStringList() << QStringList() << 1 << Folders() << false << QStringList()
                                << QStringList();
        QTest::newRow("not a zip") << QStringList() << QStringList() << 2 << Folders() << false << QStringList()
                                   << QStringList();
        // What common tools write for nothing: an archive that holds no project, not an unreadable one.
        QTest::newRow("empty archive") << QStringList() << QStringList() << 3 << Folders() << true << QStringList()
                                       << QStringList();
    }

    void importsTheArchivesProjects()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, stale);
        QFETCH(int, archiveKind);
        QFETCH(Folders, folders);
        QFETCH(bool, unpacked);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, skipped);

        for (const QString &name : listed) {
            QVERIFY(addProject(name));
            QVERIFY(writeProjectFolder(projectFolderPath(name), name, FolderKind::Project));
        }
        for (const QString &name : stale)
            QVERIFY(writeProjectFolder(projectFolderPath(name), name, FolderKind::Project, QStringLiteral("Stale room")));
        switch (archiveKind) {
        case 0:
            QVERIFY(writeArchive(archive(), folders));
            break;
        case 2: {
            QFile file(archive());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<html>not found</html>") > 0);
            break;
        }
        case 3: {
            QFile file(archive());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
            break;
        }
        }
        const QStringList before = projectNames();
        const QString current = projectDatabasePath(QStringLiteral("Home"));
        QCOMPARE(g_cppSQLite3DB.databaseName(), current);

        const ProjectImportResult result = importProjects(archive());

        QCOMPARE(result.unpacked, unpacked);
        QStringList names;
        QStringList got;
        for (const QString &name : result.imported) {
            names << name;
            got << name + QLatin1Char('=') + roomOf(name);
        }
        QCOMPARE(got, imported);
        QStringList skippedNames;
        for (const QString &line : result.skipped)
            skippedNames << line.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(skippedNames, skipped);
        // Entries join after the projects that were there, in the archive's order.
        QCOMPARE(projectNames(), before + names);
        for (const QString &name : names)
            QVERIFY(QFile::exists(projectFolderPath(name) + QStringLiteral("/photo_Room_1.png")));
        for (const QString &name : skipped) {
            if (!listed.contains(name))
                QVERIFY(!QFileInfo::exists(projectFolderPath(name)));
            QVERIFY(!QFileInfo::exists(projectFolderPath(name + QStringLiteral("_1"))));
        }
        for (const QString &name : stale)
            QCOMPARE(roomOf(name), QStringLiteral("Stale room"));
        // The checks read the received files on a connection of their own.
        QCOMPARE(g_cppSQLite3DB.databaseName(), current);
        QCOMPARE(transferLeftovers(), archiveKind == 1 ? QStringList() : QStringList{".transfer-test.zip"});
    }

    // The import's work runs on a thread of its own; its end lists the projects on the GUI
    // thread, once, after every folder is in place.
    void runImportsAwayFromTheGuiThread()
    {
        QVERIFY(writeArchive(archive(), {{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}}));
        QThread *worker = nullptr;
        QStringList listedMeanwhile;
        QStringList foldersMeanwhile;
        setImportStepHook([&](ImportStep step, int count, const std::atomic<bool> &) {
            if (step == ImportStep::Staged)
                worker = QThread::currentThread();
            if (step == ImportStep::Staged && count == 2) {
                listedMeanwhile = projectNames();
                foldersMeanwhile = projectFolders();
            }
        });
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        QVERIFY(!run.start(archive()));
        QVERIFY(finished.wait(60000));
        setImportStepHook(nullptr);

        QVERIFY(worker && worker != QThread::currentThread());
        // Checked and named, the projects wait in the import's own folder until they are listed.
        QCOMPARE(listedMeanwhile, QStringList{"Home"});
        QCOMPARE(foldersMeanwhile, QStringList{"Home"});
        QCOMPARE(finished.count(), 1);
        const auto result = finished.first().first().value<ProjectImportResult>();
        QCOMPARE(result.imported, (QStringList{"Lab", "Office"}));
        QVERIFY(!run.isRunning());
        QCOMPARE(projectNames(), (QStringList{"Home", "Lab", "Office"}));
        QCOMPARE(roomOf(QStringLiteral("Office")), QStringLiteral("Office room"));
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
    }

    // The list that names the projects is written, and waited for on the disk, by the import's
    // thread: the GUI thread only renames it into place. Its atomic write there waited up to a
    // third of a second for the import's own data to reach the disk.
    void listWrittenBeforeTheGuiThreadNeedsIt()
    {
        QVERIFY(writeArchive(archive(), {{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}}));
        QByteArray preparedThen;
        ino_t preparedInode = 0;
        setImportStepHook([&](ImportStep step, int, const std::atomic<bool> &) {
            if (step != ImportStep::Placed)
                return;
            // On the GUI thread, with the projects under their names and not yet listed.
            const QStringList workspaces = QDir(databaseFolderPath()).entryList({QStringLiteral(".import-*")},
                                                                                QDir::Dirs | QDir::Hidden);
            QFile list(databaseFolderPath() + QLatin1Char('/') + workspaces.value(0) + QStringLiteral("/list"));
            struct stat info;
            if (list.open(QIODevice::ReadOnly) && ::fstat(list.handle(), &info) == 0) {
                preparedThen = list.readAll();
                preparedInode = info.st_ino;
            }
        });
        const auto unhook = qScopeGuard([] { setImportStepHook(nullptr); });
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        QVERIFY(finished.wait(60000));

        QCOMPARE(projectNames(), (QStringList{"Home", "Lab", "Office"}));
        QCOMPARE(projectListSnapshot(), preparedThen);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(databaseFolderPath() + QStringLiteral("/project.xml")).constData(), &info), 0);
        QCOMPARE(info.st_ino, preparedInode);
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
    }

    // A list changed while the thread worked is not overwritten: the entries are added to it.
    void listChangedDuringTheImport()
    {
        QVERIFY(writeArchive(archive(), {{"Office", FolderKind::Project}}));
        QSemaphore reached;
        QSemaphore go;
        holdImportUntilReleased(ImportStep::Staged, 1, reached, go);
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        QVERIFY(reached.tryAcquire(1, 60000));
        QVERIFY(setProjectValue(QStringLiteral("Home"), QStringLiteral("electricity_price"), QStringLiteral("0.25")));
        QVERIFY(addProject(QStringLiteral("Lab")));
        go.release();
        QVERIFY(finished.wait(60000));
        setImportStepHook(nullptr);

        QCOMPARE(projectNames(), (QStringList{"Home", "Lab", "Office"}));
        QCOMPARE(projectValue(QStringLiteral("Home"), QStringLiteral("electricity_price")), QStringLiteral("0.25"));
        QCOMPARE(roomOf(QStringLiteral("Office")), QStringLiteral("Office room"));
    }

    void cancelledImportLeavesNoTrace_data()
    {
        QTest::addColumn<int>("step");   // -1 stopped before it began; 0 once unpacked; n once n projects are named
        QTest::newRow("before the unpack") << -1;
        QTest::newRow("after the unpack") << 0;
        QTest::newRow("after the first of two projects") << 1;
        // Its work is done but nothing is listed yet: what it made goes again.
        QTest::newRow("after the last project") << 2;
    }

    // The dialog closed, or the application stopped, during an import: its thread gives up at
    // its next step, and no project is listed without its folder, no folder is left without its
    // entry and no temporary folder stays once what it made is removed.
    void cancelledImportLeavesNoTrace()
    {
        QFETCH(int, step);
        QVERIFY(writeArchive(archive(), {{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}}));
        const QStringList foldersBefore = projectFolders();
        if (step < 0) {
            const std::atomic<bool> stop{true};
            QVERIFY(stageReceivedProjects(archive(), projectListSnapshot(), &stop).cancelled);
        } else {
            QSemaphore reached;
            holdImportAt(step, reached);
            ProjectImportRun run;
            QSignalSpy finished(&run, &ProjectImportRun::finished);
            QVERIFY(run.start(archive()));
            QVERIFY(reached.tryAcquire(1, 60000));
            run.cancel();
            QVERIFY(!run.isRunning());
            // A queued end of the thread would arrive here.
            QCoreApplication::processEvents();
            QCOMPARE(finished.count(), 0);
            setImportStepHook(nullptr);
        }
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(projectFolders(), foldersBefore);
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
    }

    // The thread had ended and its end was queued when the import was stopped, and the same
    // object started again before that end came: the stale end must neither list, nor touch a
    // thread that is gone, nor take the new import, whose own end lists its projects.
    void queuedEndAfterCancel()
    {
        QVERIFY(writeArchive(archive(), {{"Office", FolderKind::Project}}));
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        QThread *thread = run.findChild<QThread *>();
        QVERIFY(thread);
        // The GUI thread runs no events until the import's thread has returned: its end is queued.
        QVERIFY(thread->wait(60000));
        run.cancel();
        QCOMPARE(finished.count(), 0);
        QVERIFY(!run.isRunning());
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(projectFolders(), QStringList{"Home"});

        // Queued behind the stale end and ahead of anything the next import sends: what that end left.
        int finishedAfterStaleEnd = -1;
        bool runningAfterStaleEnd = false;
        QMetaObject::invokeMethod(
            &run,
            [&] {
                finishedAfterStaleEnd = finished.count();
                runningAfterStaleEnd = run.isRunning();
            },
            Qt::QueuedConnection);
        // The next import of the same object runs as any.
        QVERIFY(run.start(archive()));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finishedAfterStaleEnd, 0);
        QVERIFY(runningAfterStaleEnd);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<ProjectImportResult>().imported, QStringList{"Office"});
        QCOMPARE(projectNames(), (QStringList{"Home", "Office"}));
    }

    void placedInPieces_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("to the end") << false;
        QTest::newRow("closed while they move") << true;
    }

    // The projects move to their names a piece at a time, with the window's events between the
    // pieces, and nothing is listed until all are in place; their names are held meanwhile, so
    // that a project added then cannot take one. Stopped then, what was moved out goes again.
    void placedInPieces()
    {
        QFETCH(bool, closed);
        const QString last = writeArchiveOfTwoPieces();
        QVERIFY(!last.isEmpty());
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        // Between two pieces: some of them under their names, none listed.
        int seen = 0;
        QStringList listedThen;
        ProjectAddResult addedThen = ProjectAddResult::Added;
        QTimer sample;
        sample.setInterval(0);
        connect(&sample, &QTimer::timeout, this, [&] {
            const int moved = projectFolders().size() - 1;
            if (seen || moved == 0 || moved > ProjectImportRun::kMovesPerPiece)
                return;
            seen = moved;
            listedThen = projectNames();
            // Not yet moved, and named as a folder is found where case is ignored.
            addedThen = addNewProject(last.toLower());
            if (closed)
                run.cancel();
        });
        sample.start();
        if (closed)
            QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 60000);
        else
            QVERIFY(finished.wait(60000));
        sample.stop();

        QCOMPARE(seen, ProjectImportRun::kMovesPerPiece);
        QCOMPARE(listedThen, QStringList{"Home"});
        QCOMPARE(addedThen, ProjectAddResult::EntryFailed);
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
        if (closed) {
            QCOMPARE(finished.count(), 0);
            QCOMPARE(projectNames(), QStringList{"Home"});
            QCOMPARE(projectFolders(), QStringList{"Home"});
            // Let go once what was moved out is gone.
            QCOMPARE(addNewProject(last.toLower()), ProjectAddResult::Added);
        } else {
            QCOMPARE(projectNames().size(), ProjectImportRun::kMovesPerPiece + 2);  // Home and one more than a piece
            QCOMPARE(roomOf(last), last + QStringLiteral(" room"));
        }
    }

    // Stopped while the projects move, the import clears its folder; a kill part way through
    // that removal (or a second stop signal) must leave no record of moves naming a staged
    // folder already removed: the next start would take that for a project moved to its name
    // and remove a folder of that name that someone else made meanwhile.
    void clearCutShortTakesBackNothingElse()
    {
        const QString last = writeArchiveOfTwoPieces();
        QVERIFY(!last.isEmpty());
        QSemaphore reached;
        QSemaphore go;
        // Also when a check fails: the clearing thread holds these semaphores.
        const auto release = qScopeGuard([&] {
            go.release();
            ProjectImportRun::waitForBackgroundWork();
            setImportStepHook(nullptr);
        });
        holdImportUntilReleased(ImportStep::Clearing, 1, reached, go);
        ProjectImportRun run;
        QVERIFY(run.start(archive()));
        QTimer sample;
        sample.setInterval(0);
        connect(&sample, &QTimer::timeout, this, [&] {
            if (projectFolders().size() > 1) {
                sample.stop();
                run.cancel();
            }
        });
        sample.start();
        // The moves run on this thread: it takes its events while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(reached.available() > 0, 60000);

        // Where the clear holds, what it moved out is gone, and so is its record.
        QCOMPARE(projectFolders(), QStringList{"Home"});
        const QStringList workspaces = QDir(databaseFolderPath()).entryList({QStringLiteral(".import-*")},
                                                                            QDir::Dirs | QDir::Hidden);
        QCOMPARE(workspaces.size(), 1);
        QDir workspace(databaseFolderPath() + QLatin1Char('/') + workspaces.first());
        QVERIFY(!workspace.exists(QStringLiteral("placing")));
        // A kill once the removal has taken the staged folders, with a folder of the last
        // project's name made by someone else meanwhile; then the next start.
        for (const QString &staged : workspace.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QDir(workspace.filePath(staged)).removeRecursively());
        const QString theirs = projectFolderPath(last);
        QVERIFY(QDir().mkpath(theirs));
        QFile mine(theirs + QStringLiteral("/mine.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("x") == 1);
        mine.close();
        sweepUnfinishedImports();
        QVERIFY(QFile::exists(theirs + QStringLiteral("/mine.txt")));
        QVERIFY(!workspace.exists());

        go.release();
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
        QCOMPARE(projectNames(), QStringList{"Home"});
    }

    void nameTakenMeanwhile_data()
    {
        QTest::addColumn<QString>("taken");   // the name someone else takes while the import waits after Lab
        QTest::addColumn<bool>("listed");     // by a listed project, or by a bare folder
        QTest::newRow("project added after the import named its own") << "Lab" << true;
        QTest::newRow("project added before the import reached it") << "Office" << true;
        QTest::newRow("folder made after the import named its own") << "Lab" << false;
        QTest::newRow("folder made before the import reached it") << "Office" << false;
    }

    // Someone else takes a name the import gives (the test driver's clicks reach the project list
    // past the modal dialog): what they made stays theirs, and the import takes the next free
    // name as it lists.
    void nameTakenMeanwhile()
    {
        QFETCH(QString, taken);
        QFETCH(bool, listed);
        QVERIFY(writeArchive(archive(), {{"Lab", FolderKind::Project}, {"Office", FolderKind::Project}}));
        QSemaphore reached;
        QSemaphore go;
        holdImportUntilReleased(ImportStep::Staged, 1, reached, go);
        // A failed check must not leave the import's thread waiting for good.
        const auto letGo = qScopeGuard([&go] {
            setImportStepHook(nullptr);
            go.release();
        });
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        QVERIFY(reached.tryAcquire(1, 60000));
        const QString folder = projectFolderPath(taken);
        if (listed) {
            QCOMPARE(addNewProject(taken), ProjectAddResult::Added);
        } else {
            QVERIFY(QDir().mkdir(folder));
            QFile mine(folder + QStringLiteral("/mine.txt"));
            QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        }
        const QStringList theirs = QDir(folder).entryList(QDir::Files);
        go.release();
        QVERIFY(finished.wait(60000));

        const QString renamed = taken + QStringLiteral("_1");
        const QStringList imported = taken == QLatin1String("Lab") ? QStringList{renamed, "Office"}
                                                                  : QStringList{"Lab", renamed};
        QCOMPARE(finished.first().first().value<ProjectImportResult>().imported, imported);
        QCOMPARE(projectNames(), (listed ? QStringList{"Home", taken} : QStringList{"Home"}) + imported);
        QCOMPARE(roomOf(renamed), taken + QStringLiteral(" room"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), theirs);
        if (listed)
            QVERIFY(QFileInfo(projectDatabasePath(taken)).size() > 0);
        QCOMPARE(transferLeftovers(), QStringList{".transfer-test.zip"});
    }

    void overlongNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");   // after "<name>: "; empty when the project comes in
        const QString tooLong = QStringLiteral("its name is too long for a project here");
        // From a file system that counts 255 UTF-16 units a name: 300 bytes, no folder here.
        QTest::newRow("folder of 100 CJK characters, an entry of 605 bytes") << 0 << tooLong;
        QTest::newRow("path of 512 bytes") << 1 << QStringLiteral("it holds a file whose path is too long");
        // A folder of 248 bytes is made, but its database's journal could not be.
        QTest::newRow("name of 62 four-byte characters") << 2 << tooLong;
        QTest::newRow("longest name whose paths open here") << 3 << QString();
        QTest::newRow("a byte longer") << 4 << tooLong;
    }

    // A name longer than this system can hold here costs its own folder only, and says so; the
    // longest that fits comes in, and its database opens and takes writes under its name.
    void overlongNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        int longest = 0;
        while (longest < 255 && projectPathsFit(QString(longest + 1, QLatin1Char('a'))))
            ++longest;
        QVERIFY(longest > 0);
        const QVector<uint> smileys(62, 0x1F600);
        const QString name = kind == 0 ? QString(100, QChar(0x4E2D))
            : kind == 1                ? QStringLiteral("P")
            : kind == 2                ? QString::fromUcs4(smileys.constData(), smileys.size())
                                       : QString(kind == 3 ? longest : longest + 1, QLatin1Char('a'));
        const QByteArray entry = kind == 1 ? "P/" + QByteArray("d/").repeated(254) + "xx"
                                           : (name + QLatin1Char('/') + name + QStringLiteral(".db3")).toUtf8();
        QTemporaryDir content;
        QVERIFY(writeProjectFolder(content.filePath(QStringLiteral("Good")), QStringLiteral("Good"), FolderKind::Project));
        QFile database(content.filePath(QStringLiteral("Good/Good.db3")));
        QVERIFY(database.open(QIODevice::ReadOnly));
        const QByteArray bytes = database.readAll();
        const QByteArray zip = rawZip({{entry, bytes}, {"Good/Good.db3", bytes}});
        QFile out(archive());
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(zip) == zip.size());
        out.close();

        const ProjectImportResult result = importProjects(archive());

        QVERIFY(result.unpacked);
        if (!reason.isEmpty()) {
            QCOMPARE(result.imported, QStringList{"Good"});
            QCOMPARE(result.skipped, QStringList{name + QStringLiteral(": ") + reason});
            QCOMPARE(projectFolders(), (QStringList{"Good", "Home"}));
            return;
        }
        QCOMPARE(result.skipped, QStringList());
        QVERIFY(result.imported.contains(name));
        QVERIFY(switchProject(name, [](const QString &) {}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = 'written here'")));
        g_cppSQLite3DB.close();
        QCOMPARE(roomOf(name), QStringLiteral("written here"));
    }

    // The test seam may be set while an import runs: its thread reads the hook at every piece it
    // unpacks while the test replaces it again and again.
    void hookSetWhileAnImportRuns()
    {
        QVERIFY(writeArchiveWithLargePicture(archive(), QStringLiteral("Big"), 64LL << 20));
        ProjectImportRun run;
        QSignalSpy finished(&run, &ProjectImportRun::finished);
        QVERIFY(run.start(archive()));
        std::atomic<int> calls{0};
        // Too large for the function's own storage: each hook lives on the heap.
        const QString padding(64, QLatin1Char('x'));
        while (finished.isEmpty()) {
            setImportStepHook([&calls, padding](ImportStep, int, const std::atomic<bool> &) {
                calls += padding.isEmpty() ? 0 : 1;
            });
            QCoreApplication::processEvents();
        }
        setImportStepHook(nullptr);
        QVERIFY(calls > 0);
        QCOMPARE(projectNames(), (QStringList{"Home", "Big"}));
    }

    // A name no suffix can mend must come back empty at once rather than be counted up forever.
    void freeNameOfABadName()
    {
        const QStringList taken{QStringLiteral("Office")};
        QCOMPARE(freeProjectName(QStringLiteral("Office"), taken), QStringLiteral("Office_1"));
        for (const char *bad : {"a:b", "CON", "x.", ""})
            QCOMPARE(freeProjectName(QLatin1String(bad), taken), QString());
    }

    // A name is not a format: its "%1" stays, and the number goes at the end.
    void freeNameOfANameWithPercentSigns()
    {
        QCOMPARE(freeProjectName(QStringLiteral("Villa %1"), {QStringLiteral("Villa %1")}), QStringLiteral("Villa %1_1"));
    }

    void hostileDatabaseRefused_data()
    {
        QTest::addColumn<QString>("sql");      // run on the received project's database before packing
        QTest::addColumn<QString>("reason");   // what the skipped line says after "Evil: "
        const QString log = QStringLiteral("id integer primary key,log_type integer,log_address nvarchar,"
                                           "log_device nvarchar,log_event nvarchar,log_time nvarchar");
        // Costs seconds for each row it is evaluated on, and nothing to store.
        const QString slow = QStringLiteral("instr(printf('%.*c',2000000,'a'),log_event)");
        const QString check = QStringLiteral("its database holds a CHECK constraint");
        const QString generated = QStringLiteral("its database holds a generated column");
        const QString index = QStringLiteral("its database holds an index this system does not make");
        const QString viewOrTrigger = QStringLiteral("its database holds views or triggers");
        const QString virtualTable = QStringLiteral("its database holds a virtual table");
        // Selecting from it would never end: the check must refuse it from the schema alone.
        QTest::newRow("tbl_version a view over an endless recursion")
            << "drop table tbl_version; create view tbl_version as with recursive c(x) as "
               "(select 1 union all select x + 1 from c) select 'voq' as name, '3.11' as version, '' as date "
               "from c where x < 0;"
            << viewOrTrigger;
        // Would run on the GUI thread when the project is opened and its logs purged.
        QTest::newRow("trigger on the log") << "create trigger spin after delete on tbl_log begin select count(*) "
                                               "from (with recursive c(x) as (select 1 union all select x + 1 "
                                               "from c) select x from c); end;"
                                            << viewOrTrigger;
        QTest::newRow("name a generated column")
            << "drop table tbl_version; create table tbl_version(id integer primary key, version text, date text, "
               "name text generated always as ('voq') virtual); insert into tbl_version(version) values('3.11');"
            << generated;
        QTest::newRow("tbl_version without a name")
            << "drop table tbl_version; create table tbl_version(id integer primary key, version text); "
               "insert into tbl_version(version) values('3.11');"
            << "its table tbl_version is not as this system makes it";
        QTest::newRow("another system's database") << "update tbl_version set name = 'other';"
                                                    << "it holds no project database";
        // Evaluated by every page check of the opened project: each start held for minutes.
        QTest::newRow("CHECK on a filled log")
            << "with recursive c(x) as (select 1 union all select x + 1 from c where x < 500) insert into "
               "tbl_log(log_type,log_event,log_time) select 0,'on '||x,'2999-01-01 00:00:00' from c;"
               "pragma writable_schema = on; update sqlite_master set sql = 'create table tbl_log(" + log
                + ",check(" + QString(slow).replace(QLatin1Char('\''), QStringLiteral("''")) + "=0))' "
                  "where name = 'tbl_log';"
            << check;
        // Each of these is evaluated for every log sentence written.
        QTest::newRow("CHECK on the empty log")
            << "drop table tbl_log; create table tbl_log(" + log + ",check(" + slow + "=0));" << check;
        QTest::newRow("expression index under the log index's name")
            << "drop index idx_log_device_newest; create index idx_log_device_newest on tbl_log(log_device,"
                + slow + ");"
            << index;
        QTest::newRow("partial index under the log index's name")
            << "drop index idx_log_device_newest; create index idx_log_device_newest on tbl_log(log_device,"
               "log_address,log_type,log_time) where " + slow + "=0;"
            << index;
        QTest::newRow("NOT NULL generated column on the log")
            << "drop table tbl_log; create table tbl_log(" + log + ",spin integer not null generated always as ("
                + slow + ") virtual);"
            << generated;
        QTest::newRow("default computed for each sentence")
            << "drop table tbl_log; create table tbl_log(id integer primary key,log_type integer,log_address nvarchar,"
               "log_device nvarchar,log_event nvarchar default (printf('%.*c',2000000,'a')),log_time nvarchar);"
            << "its table tbl_log is not as this system makes it";
        // SQLite reads past blanks and comments that a text prefix does not.
        QTest::newRow("virtual table spelled with two blanks")
            << "pragma writable_schema = on; insert into sqlite_master(type,name,tbl_name,rootpage,sql) "
               "values('table','spin','spin',0,'create  virtual table spin using fts5(a)');"
            << virtualTable;
        QTest::newRow("virtual table spelled with a comment")
            << "pragma writable_schema = on; insert into sqlite_master(type,name,tbl_name,rootpage,sql) "
               "values('table','spin','spin',0,'create /**/virtual table spin using fts5(a)');"
            << virtualTable;
        QTest::newRow("extra table") << "create table notes(id integer primary key,text nvarchar);"
                                     << "its database holds objects this system does not make";
        QTest::newRow("extra view") << "create view rooms as select room_name from tbl_room;" << viewOrTrigger;
        QTest::newRow("extra index") << "create index idx_room_name on tbl_room(room_name);" << index;
    }

    // A received database is judged without running anything it defines: each of these is
    // left out at import with its reason (the test completing shows nothing hung), and
    // nothing of it stays.
    void hostileDatabaseRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        QTemporaryDir content;
        const QString folder = content.filePath(QStringLiteral("Evil"));
        QVERIFY(writeProjectFolder(folder, QStringLiteral("Evil"), FolderKind::Project));
        QVERIFY(sqliteRun(folder + QStringLiteral("/Evil.db3"), sql));
        QVERIFY(packBesideGood(content));

        const ProjectImportResult result = importProjects(archive());

        QVERIFY(result.unpacked);
        QCOMPARE(result.imported, QStringList{"Good"});
        QCOMPARE(result.skipped, QStringList{QStringLiteral("Evil: ") + reason});
        QCOMPARE(projectNames(), (QStringList{"Home", "Good"}));
        QVERIFY(!QFileInfo::exists(projectFolderPath(QStringLiteral("Evil"))));
    }

    void journalBesideDatabaseRefused_data()
    {
        QTest::addColumn<QString>("file");   // beside the database of the received "Home"
        // The file as it stands has an endless trigger on the log, which its write-ahead log drops.
        QTest::newRow("write-ahead log") << "Home.db3-wal";
        QTest::newRow("shared memory of a write-ahead log") << "Home.db3-shm";
        // Named for the database's new name: the rename puts the file beside it.
        QTest::newRow("journal of the name it would get") << "Home_1.db3-journal";
    }

    // A checked database must be the one that is opened: a journal beside it would be played
    // into it, and the name clash renames the database alone.
    void journalBesideDatabaseRefused()
    {
        QFETCH(QString, file);
        QTemporaryDir content;
        const QString folder = content.filePath(QStringLiteral("Home"));
        QVERIFY(writeProjectFolder(folder, QStringLiteral("Home"), FolderKind::Project));
        const QString database = folder + QStringLiteral("/Home.db3");
        const QString beside = folder + QLatin1Char('/') + file;
        if (file.endsWith(QLatin1String("-wal"))) {
            QVERIFY(sqliteRun(database, QStringLiteral("create trigger spin after insert on tbl_log begin select "
                                                       "count(*) from (with recursive c(x) as (select 1 union all "
                                                       "select x + 1 from c) select x from c); end; "
                                                       "pragma journal_mode = wal;")));
            // The log is kept as it is when the tool closes the file.
            QVERIFY(runTool(QStringLiteral("sqlite3"),
                            {QStringLiteral("-cmd"), QStringLiteral(".dbconfig no_ckpt_on_close on"), database,
                             QStringLiteral("drop trigger spin;")}));
            QVERIFY(QFileInfo(beside).size() > 0);
            QFile::remove(database + QStringLiteral("-shm"));
        } else {
            QFile journal(beside);
            QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(4096, '\0')) == 4096);
        }
        QVERIFY(packBesideGood(content));

        const ProjectImportResult result = importProjects(archive());

        QCOMPARE(result.imported, QStringList{"Good"});
        QCOMPARE(result.skipped, QStringList{"Home: its database comes with a journal file"});
        QCOMPARE(projectNames(), (QStringList{"Home", "Good"}));
        QVERIFY(!QFileInfo::exists(projectFolderPath(QStringLiteral("Home_1"))));
    }

    void olderDatabasesImportedAndOpened_data()
    {
        QTest::addColumn<QString>("sql");       // turns the received copy of Home's database into an older form
        QTest::addColumn<bool>("openedHere");   // opened by this application before it was packed
        const QString before307 = QStringLiteral(
            "drop index idx_log_device_newest; drop index idx_message_log_room_status;"
            "drop index if exists idx_light_room;"
            "drop table tbl_voq; create table tbl_voq(id integer primary key,voq_id integer,voq_type integer,"
            "voq_remark nvarchar,icon_name nvarchar,subnet_id integer,device_id integer,channel integer,unit nvarchar,"
            "measure_low double,measure_high double,open nvarchar,close nvarchar,room_id integer);"
            "insert into tbl_voq values(1,1,1,'Pressure','voq_01',1,20,1,'bar',4,20,'','',1);"
            "drop table tbl_water_manager; create table tbl_water_manager(id integer primary key,"
            "water_manager_id integer,water_manager_remark nvarchar,water_meter_subnet_id integer,"
            "water_meter_device_id integer,water_meter_channel integer,water_temp_subnet_id integer,"
            "water_temp_device_id integer,water_temp_channel integer,water_tank_subnet_id integer,"
            "water_tank_device_id integer,water_tank_channel integer,water_tank_type integer,"
            "water_tank_unit nvarchar,water_tank_max_capacity double,water_tank_min_capacity double,"
            "water_tank_max_value double,water_tank_min_value double,room_id integer);"
            "drop table tbl_network; create table tbl_network(id integer primary key,subnet_id integer,"
            "device_id integer,ip_port_mac nvarchar,password nvarchar,server_ip nvarchar,domain_name nvarchar);"
            "insert into tbl_network values(1,2,200,'11-12-13-14-15-16-17-18','abcd','','');"
            "drop table tbl_ip_port_mac; create table tbl_ip_port_mac(id integer primary key,ip_port_mac nvarchar,"
            "password nvarchar);"
            "drop table tbl_schedule_version; drop table tbl_energy_version;"
            "update tbl_version set version = '3.00';");
        // What the oldest releases wrote: tables in older forms or missing, no indexes.
        QTest::newRow("release before 3.07") << before307 << false;
        // The same file after an opening here: rebuilt tables, columns added at the end, indexes.
        QTest::newRow("release before 3.07, opened here") << before307 << true;
        // An upgrade of an older release stopped between dropping a table and refilling it.
        QTest::newRow("work table of an interrupted upgrade")
            << "drop table tbl_voq; create table tbl_voq_temp(id integer primary key,voq_id integer,voq_type integer,"
               "voq_remark nvarchar,icon_name nvarchar,subnet_id integer,device_id integer,channel integer,"
               "unit nvarchar,measure_low double,measure_high double,min_value double,max_value double,"
               "open nvarchar,close nvarchar,room_id integer);"
               "insert into tbl_voq_temp values(1,1,1,'Pressure','voq_01',1,20,1,'bar',0,10,4,20,'','',1);"
               "update tbl_version set version = '3.00';"
            << false;
    }

    // Every database this application ever made still comes in, and opens without being
    // replaced: the check knows the older forms that opening completes.
    void olderDatabasesImportedAndOpened()
    {
        QFETCH(QString, sql);
        QFETCH(bool, openedHere);
        QTemporaryDir content;
        const QString folder = content.filePath(QStringLiteral("Old"));
        QVERIFY(writeProjectFolder(folder, QStringLiteral("Old"), FolderKind::Project));
        const QString database = folder + QStringLiteral("/Old.db3");
        QVERIFY(sqliteRun(database, sql));
        if (openedHere) {
            createTables(database);
            g_cppSQLite3DB.close();
            QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from sqlite_master where type = 'index'")),
                     QStringLiteral("3"));
        }
        QVERIFY(JlCompress::compressDir(archive(), content.path(), true));

        const ProjectImportResult result = importProjects(archive());

        QCOMPARE(result.skipped, QStringList());
        QCOMPARE(result.imported, QStringList{"Old"});
        QStringList notices;
        QVERIFY(switchProject(QStringLiteral("Old"), [&notices](const QString &text) { notices << text; }));
        QCOMPARE(notices, QStringList());
        QCOMPARE(roomOf(QStringLiteral("Old")), QStringLiteral("Old room"));
        QCOMPARE(sqliteRead(projectDatabasePath(QStringLiteral("Old")),
                            QStringLiteral("select version from tbl_version")),
                 QStringLiteral("3.11"));
    }

    void fullDiskSaysSo_data()
    {
        QTest::addColumn<int>("free");   // 0: a few pages; 1: the unpacked archive and half again; 2: plenty
        QTest::addColumn<bool>("unpacked");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QString>("skipped");
        QTest::newRow("archive does not unpack") << 0 << false << QStringList() << QString();
        // The unpacked project is moved into place, never copied: room for it once is enough.
        QTest::newRow("room for the unpacked archive alone") << 1 << true << QStringList{"Lab"} << QString();
        // The same disk with room: the mark is not set for every import there.
        QTest::newRow("room enough") << 2 << true << QStringList{"Lab"} << QString();
    }

    // On a full disk the person reads that space ran out, not that the archive is unusable.
    void fullDiskSaysSo()
    {
        QFETCH(int, free);
        QFETCH(bool, unpacked);
        QFETCH(QStringList, imported);
        QFETCH(QString, skipped);
        QTemporaryDir outside;
        const QString zip = outside.filePath(QStringLiteral("received.zip"));
        QVERIFY(writeArchive(zip, {{QStringLiteral("Lab"), FolderKind::Project}}));
        const qint64 content = QFileInfo(projectDatabasePath(QStringLiteral("Home"))).size() + 4096;

        SmallDisk disk(databaseFolderPath(), 64LL * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        QVERIFY(createProjectXml());
        const qint64 left = free == 0 ? 8192 : free == 1 ? content + content / 2 : 32LL * 1024 * 1024;
        QVERIFY(disk.leaveFree(left));

        const ProjectImportResult result = importProjects(zip);

        QCOMPARE(result.unpacked, unpacked);
        QCOMPARE(result.noSpace, free == 0);
        QCOMPARE(result.imported, imported);
        QCOMPARE(result.skipped.join(QLatin1Char(';')), skipped);
        QCOMPARE(projectNames(), QStringList{"Home"} + imported);
        QCOMPARE(QFileInfo::exists(projectFolderPath(QStringLiteral("Lab"))), !imported.isEmpty());
        QCOMPARE(transferLeftovers(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProjectImport)
#include "tst_projectimport.moc"
