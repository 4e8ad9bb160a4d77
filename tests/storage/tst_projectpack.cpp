// Packing projects for sending while the open project goes on being written
// (a bus reply stored, a sentence logged): what the archive holds, and how a
// pack ends when it is stopped half way.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectdatabasecheck.h"
#include "storage/projectfiles.h"
#include "storage/projectpack.h"
#include "storage/projectpackrun.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/stephold.h"
#include "tests/support/sqlitetool.h"

#include <quazip/JlCompress.h>

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Log rows of about 200 bytes each: some hundreds of pages, copied a few pages at a time.
constexpr int kLogRows = 10000;

bool fillLog(int rows)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < ?) "
                       "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                       "select 0,'North-Ground-Lounge','light_'||x,printf('%.*c',180,'x'),'2024-01-01 00:00:00' from c"),
        {rows});
}

// A sentence logged and the newest count kept in the log's first row: one write at the
// table's end, one in a page copied long before.
bool writeBetweenSteps(int n)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,"
                                                 "log_time) values(0,'North','written',?,'2024-01-02 00:00:00')"),
                                  {n})
        && g_cppSQLite3DB.execSql(QStringLiteral("update tbl_log set log_event = ? where id = 1"), {n});
}

// The file descriptors of this process that are open on the file.
int openDescriptors(const QString &path)
{
    int count = 0;
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() == target)
            ++count;
    }
    return count;
}

} // namespace

class TestProjectPack : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_out;

    QString archive() const { return m_out.filePath(QStringLiteral("sent.zip")); }

    // The archive unpacked by the zip tool's reading of it, into a folder of its own.
    QString unpacked()
    {
        const QString folder = m_out.filePath(QStringLiteral("unpacked"));
        QDir(folder).removeRecursively();
        return JlCompress::extractDir(archive(), folder).isEmpty() ? QString() : folder;
    }

    static QStringList leftovers()
    {
        return QDir(databaseFolderPath()).entryList({QStringLiteral(".transfer-*")}, QDir::AllEntries | QDir::Hidden);
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        QVERIFY(fillLog(kLogRows));
        QFile::remove(archive());
    }

    void cleanup()
    {
        ProjectPackRun::setPagesPerStep(0);
        ProjectPackRun::setCopyStepHook(nullptr);
        setPackStepHook(nullptr);
    }

    // The open project is written after every step of its copy. The copy still ends (one
    // through a connection of its own would start over at every write), and the archive
    // holds a sound database with every row committed before it ended, the change to a
    // page copied long before included. A project nobody writes goes in whole, without
    // the journal beside it.
    void writesBetweenTheSteps()
    {
        const QString lab = databaseFolderPath() + QStringLiteral("/Lab");
        QVERIFY(QDir().mkpath(lab));
        // The open project's file alone holds its rows once its log is written into it.
        QVERIFY(g_cppSQLite3DB.checkpoint());
        QVERIFY(QFile::copy(projectDatabasePath(QStringLiteral("Home")), lab + QStringLiteral("/Lab.db3")));
        QFile journal(lab + QStringLiteral("/Lab.db3-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        ProjectPackRun::setPagesPerStep(4);
        int written = 0;
        ProjectPackRun::setCopyStepHook([&written] {
            ++written;
            QVERIFY(writeBetweenSteps(written));
        });
        ProjectPackRun run;
        QSignalSpy finished(&run, &ProjectPackRun::finished);
        QVERIFY(run.start({QStringLiteral("Home"), QStringLiteral("Lab")}, archive()));
        QVERIFY(finished.wait(120000));

        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY2(written > 100, qPrintable(QString::number(written)));
        QStringList entries = JlCompress::getFileList(archive());
        entries.sort();
        QCOMPARE(entries, (QStringList{"Home/", "Home/Home.db3", "Lab/", "Lab/Lab.db3"}));
        const QString folder = unpacked();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + QStringLiteral("/Home/Home.db3");
        QCOMPARE(sqliteRead(home, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        QCOMPARE(sqliteRead(home, QStringLiteral("select count(*) from tbl_log where log_device = 'written'")),
                 QString::number(written));
        QCOMPARE(sqliteRead(home, QStringLiteral("select log_event from tbl_log where id = 1")),
                 QString::number(written));
        const QString lab2 = folder + QStringLiteral("/Lab/Lab.db3");
        QCOMPARE(sqliteRead(lab2, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        QCOMPARE(sqliteRead(lab2, QStringLiteral("select count(*) from tbl_log")), QString::number(kLogRows));
        QCOMPARE(leftovers(), QStringList());
        // The open project itself is as sound, and goes on being written.
        QVERIFY(writeBetweenSteps(written + 1));
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(projectDatabasePath(QStringLiteral("Home")), QStringLiteral("pragma integrity_check")),
                 QStringLiteral("ok"));
    }

    // The open project's newest rows are in its write-ahead log only, and a closed project
    // is in that mode too: each goes into the archive whole by itself, as a file of the
    // plain journal mode, as archives always carried them; nothing is left beside the
    // closed project's file.
    void writeAheadLogFilesGoAsPlainFiles()
    {
        const QString home = projectDatabasePath(QStringLiteral("Home"));
        const QString lab = databaseFolderPath() + QStringLiteral("/Lab");
        QVERIFY(QDir().mkpath(lab));
        QVERIFY(g_cppSQLite3DB.checkpoint());
        QVERIFY(QFile::copy(home, lab + QStringLiteral("/Lab.db3")));
        QVERIFY(writeBetweenSteps(1));
        QVERIFY(QFileInfo(home + QStringLiteral("-wal")).size() > 0);
        ProjectPackRun run;
        QSignalSpy finished(&run, &ProjectPackRun::finished);
        QVERIFY(run.start({QStringLiteral("Home"), QStringLiteral("Lab")}, archive()));
        QVERIFY(finished.wait(120000));

        QCOMPARE(finished.first().first().toBool(), true);
        QStringList entries = JlCompress::getFileList(archive());
        entries.sort();
        QCOMPARE(entries, (QStringList{"Home/", "Home/Home.db3", "Lab/", "Lab/Lab.db3"}));
        QCOMPARE(QDir(lab).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Lab.db3")});
        const QString folder = unpacked();
        QVERIFY(!folder.isEmpty());
        for (const QString &name : {QStringLiteral("Home"), QStringLiteral("Lab")}) {
            const QString packed = folder + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".db3");
            QFile file(packed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(20).mid(18), QByteArray("\x01\x01"));
            file.close();
            QCOMPARE(projectDatabaseProblem(packed), QString());
            QCOMPARE(sqliteRead(packed, QStringLiteral("select count(*) from tbl_log where log_device = 'written'")),
                     name == QLatin1String("Home") ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(sqliteRead(packed, QStringLiteral("select count(*) from tbl_log")),
                     QString::number(kLogRows + (name == QLatin1String("Home") ? 1 : 0)));
        }
    }

    void stopped_data()
    {
        QTest::addColumn<bool>("onThread");   // held on the pack's thread, else during the open project's copy
        QTest::addColumn<bool>("destroyed");  // the run destroyed rather than cancelled
        QTest::newRow("cancelled while the open project is copied") << false << false;
        QTest::newRow("cancelled while the thread packs") << true << false;
        // An application told to stop unwinds the dialog that owns the run.
        QTest::newRow("destroyed while the thread packs") << true << true;
    }

    // A pack stopped half way leaves no archive and no copy, says nothing, and the open
    // project goes on as before.
    void stopped()
    {
        QFETCH(bool, onThread);
        QFETCH(bool, destroyed);
        ProjectPackRun::setPagesPerStep(4);
        auto run = std::make_unique<ProjectPackRun>();
        int steps = 0;
        // Stopped between two steps of the copy, as a close would come.
        ProjectPackRun::setCopyStepHook([&] {
            if (++steps == 3 && !onThread)
                run->cancel();
        });
        QSemaphore held;
        setPackStepHook(holdAtStep(2, held));
        QSignalSpy finished(run.get(), &ProjectPackRun::finished);
        QVERIFY(run->start({QStringLiteral("Home")}, archive()));
        if (onThread) {
            QTRY_VERIFY_WITH_TIMEOUT(held.available() > 0, 60000);
            QVERIFY(QFileInfo::exists(archive()));
            QCOMPARE(leftovers().size(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(steps >= 3, 60000);
        }

        if (destroyed) {
            run.reset();
        } else {
            if (onThread)
                run->cancel();
            QVERIFY(!run->isRunning());
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QVERIFY(!QFileInfo::exists(archive()));
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(writeBetweenSteps(1));
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(projectDatabasePath(QStringLiteral("Home")), QStringLiteral("pragma integrity_check")),
                 QStringLiteral("ok"));
    }

    // A cancel that comes after the pack's thread has ended, but before its end reached the
    // GUI thread, is the last word: that end, still queued when a new pack starts on the same
    // object, must not end the new one, whose own end comes as usual.
    void cancelOvertakesTheEnd()
    {
        std::atomic<QThread *> packThread{nullptr};
        QSemaphore go;
        setPackStepHook([&](int, const std::atomic<bool> &) {
            packThread = QThread::currentThread();
            go.acquire();
        });
        ProjectPackRun run;
        QSignalSpy finished(&run, &ProjectPackRun::finished);
        // Lab is no open project: the thread starts at once.
        QVERIFY(QDir().mkpath(databaseFolderPath() + QStringLiteral("/Lab")));
        QVERIFY(run.start({QStringLiteral("Lab")}, archive()));
        QTRY_VERIFY_WITH_TIMEOUT(packThread.load() != nullptr, 60000);
        // Let go and ended, its end queued to this thread, which does not look at it meanwhile.
        go.release();
        QVERIFY(packThread.load()->wait(60000));
        run.cancel();
        QCOMPARE(finished.size(), 0);
        QVERIFY(!QFileInfo::exists(archive()));

        // Queued behind the stale end and ahead of anything the next pack sends: what that end left.
        int finishedAfterStaleEnd = -1;
        bool runningAfterStaleEnd = false;
        QMetaObject::invokeMethod(
            &run,
            [&] {
                finishedAfterStaleEnd = finished.size();
                runningAfterStaleEnd = run.isRunning();
            },
            Qt::QueuedConnection);
        setPackStepHook(nullptr);
        QVERIFY(run.start({QStringLiteral("Lab")}, archive()));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finishedAfterStaleEnd, 0);
        QVERIFY(runningAfterStaleEnd);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(QFileInfo::exists(archive()));
    }

    // The open project's connection closed during its copy (a project switch) lets go of
    // the file at once; the copy goes on from the file, which nobody writes any more.
    void connectionClosedDuringTheCopy()
    {
        ProjectPackRun::setPagesPerStep(4);
        int steps = 0;
        ProjectPackRun::setCopyStepHook([&steps] {
            if (++steps == 3)
                g_cppSQLite3DB.close();
        });
        ProjectPackRun run;
        QSignalSpy finished(&run, &ProjectPackRun::finished);
        QVERIFY(run.start({QStringLiteral("Home")}, archive()));
        QVERIFY(finished.wait(120000));

        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(openDescriptors(projectDatabasePath(QStringLiteral("Home"))), 0);
        const QString folder = unpacked();
        QCOMPARE(sqliteRead(folder + QStringLiteral("/Home/Home.db3"), QStringLiteral("select count(*) from tbl_log")),
                 QString::number(kLogRows));
    }
};

QTEST_GUILESS_MAIN(TestProjectPack)
#include "tst_projectpack.moc"
