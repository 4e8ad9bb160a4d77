#include "tests/support/heldreader.h"
#include "tests/support/messagecapture.h"
#include "tests/support/otherreader.h"
#include "tests/support/smalldisk.h"
#include "tests/support/sqlitetool.h"
#include "storage/cppsqlite3db.h"
#include "storage/writeaheadlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

QString folderPath(const QString &name)
{
    return QDir::temp().filePath(name);
}

// A project file of its own folder, opened by the application's connection and turned to a log.
bool openLogged(const QString &path)
{
    g_cppSQLite3DB.close();
    QDir().mkpath(QFileInfo(path).path());
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    g_cppSQLite3DB.setDatabaseName(path);
    return g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key, v blob)"))
           && g_cppSQLite3DB.useWriteAheadLog();
}

// One read batch's commit: `rows` rows of `bytes` bytes each.
bool commitRows(int rows, int bytes)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    for (int i = 0; i < rows; ++i) {
        if (!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(zeroblob(?))"), {bytes}))
            return false;
    }
    return g_cppSQLite3DB.commitTransaction();
}

QString rowCount(const QString &path)
{
    return sqliteRead(path, QStringLiteral("select count(*) from t"));
}

// Bytes 18 and 19 of the file's header: 1 1 in the plain journal mode, 2 2 with a log.
// Read only while no connection of the process is open on the file: closing a
// handle of a file drops every lock the process holds on it.
QByteArray versions(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(20).mid(18) : QByteArray();
}

// The rows a copy of the file alone holds, as a copy taken without its log would.
QString rowsOfTheFileAlone(const QString &path)
{
    const QString copy = folderPath(QStringLiteral("alone/copy.db3"));
    QDir(folderPath(QStringLiteral("alone"))).removeRecursively();
    QDir().mkpath(folderPath(QStringLiteral("alone")));
    if (!QFile::copy(path, copy))
        return QStringLiteral("<no copy>");
    return rowCount(copy);
}

qint64 logSize(const QString &path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size();
}

QStringList linesWith(const char *text)
{
    return MessageCapture::linesNow().filter(QLatin1String(text));
}

// 400 lights of 900-byte rows (some 100 pages), all in the file.
bool addLights()
{
    return g_cppSQLite3DB.execSql(QStringLiteral("create table light(id integer primary key, level int, name blob)"))
           && g_cppSQLite3DB.execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n "
                                                    "where i < 399) insert into light select i, 0, zeroblob(900) from n"))
           && g_cppSQLite3DB.checkpoint();
}

bool everyLightTo(int level)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("update light set level = ?"), {level});
}

QString levels()
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select group_concat(distinct level) from light"));
    const QString text = query.next() ? query.value(0).toString() : QString();
    query.finish();
    return text;
}

// The calling thread obeys file permissions as any user does: root writes into
// a read-only folder otherwise. Capabilities are the thread's own.
class PermissionsObeyed
{
public:
    PermissionsObeyed()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        const quint32 mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        lowered[0].effective &= ~mask;
        m_obeyed = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsObeyed()
    {
        if (m_obeyed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsObeyed(const PermissionsObeyed &) = delete;
    PermissionsObeyed &operator=(const PermissionsObeyed &) = delete;

    bool isObeyed() const { return m_obeyed; }

private:
    __user_cap_header_struct m_header;
    __user_cap_data_struct m_saved[2] = {};
    bool m_obeyed = false;
};

} // namespace

class TestWriteAheadLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        g_cppSQLite3DB.close();
        WriteAheadLog::setPeriods(WriteAheadLog::kSyncMs, WriteAheadLog::kRetryMs);
    }

    void movedFile_data()
    {
        QTest::addColumn<bool>("removed");
        // Another program renames the project's folder: its commits stay with the moved
        // file, and nothing more goes into it unseen.
        QTest::newRow("folder renamed") << false;
        // Another program removes the folder: what would go into the removed file is lost
        // at the close, so the user must hear of it at the first write.
        QTest::newRow("folder removed") << true;
    }

    // A project whose file is no longer at its path refuses every write from then on,
    // a read batch's and a lone statement's, and the user is told once, as the plain
    // journal refused the first write into a moved file.
    void movedFile()
    {
        QFETCH(bool, removed);
        const QString folder = folderPath(QStringLiteral("Home"));
        const QString moved = folderPath(QStringLiteral("Home-moved"));
        QDir(moved).removeRecursively();
        const QString path = QDir(folder).filePath(QStringLiteral("Home.db3"));
        QVERIFY(openLogged(path));
        QVERIFY(commitRows(10, 10));
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        MessageCapture capture;
        if (removed)
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QDir().rename(folder, moved));

        for (int round = 0; round < 3; ++round) {
            QVERIFY(!commitRows(1, 10));
            QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(1)")));
        }
        QCOMPARE(refused.size(), 1);
        QVERIFY(g_cppSQLite3DB.writeRefused());
        QCOMPARE(linesWith("cannot be written").size(), 1);
        QVERIFY(linesWith("moved or removed").size() == 1);
        // Reads go on from the file as it is.
        QCOMPARE(g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from t")).next(), true);
        g_cppSQLite3DB.close();
        QVERIFY(!QFileInfo::exists(path));
        if (!removed)
            QCOMPARE(rowCount(QDir(moved).filePath(QStringLiteral("Home.db3"))), QStringLiteral("10"));
    }

    void commitReachesTheDisk_data()
    {
        QTest::addColumn<bool>("oldReader");
        QTest::addColumn<int>("bytes");
        // A commit and then silence: nothing later brings its sync.
        QTest::newRow("a lone commit") << false << 10;
        // Past the log's checkpoint mark beside a reader of an old snapshot, a checkpoint
        // copies and syncs nothing: the sync of the commits must not wait for it.
        QTest::newRow("a long log beside an old reader") << true << 8000;
    }

    // Every commit reaches the disk soon after it, whatever another program reads.
    void commitReachesTheDisk()
    {
        QFETCH(bool, oldReader);
        QFETCH(int, bytes);
        WriteAheadLog::setPeriods(20, 20);
        const QString path = folderPath(QStringLiteral("synced/synced.db3"));
        QVERIFY(openLogged(path));
        QVERIFY(commitRows(1, 10));
        std::unique_ptr<OtherReader> reader;
        if (oldReader) {
            reader = std::make_unique<OtherReader>(path, true);
            QVERIFY(reader->isReading());
        }
        // Rows of 8 KB: the log passes its checkpoint mark in about 500 commits.
        for (int i = 0; oldReader && i < WriteAheadLog::kLogPages; ++i)
            QVERIFY(commitRows(1, bytes));
        g_cppSQLite3DB.writeAheadLog()->settle();
        const int synced = WriteAheadLog::syncs();
        QVERIFY(commitRows(1, 10));
        QTRY_VERIFY_WITH_TIMEOUT(WriteAheadLog::syncs() > synced, 60000);
    }

    void logShrinks_data()
    {
        QTest::addColumn<bool>("reader");
        // A burst of commits passes the checkpoint mark while the log is copied: once all
        // of it is in the file, the log starts over and is cut back.
        QTest::newRow("after a burst") << false;
        // A reader of an old snapshot keeps the whole burst in the log; once it lets go,
        // the log is copied and cut back without a further commit.
        QTest::newRow("after a long reader lets go") << true;
    }

    // After a burst, or a long reader, has let go, the log is back within its limit.
    void logShrinks()
    {
        QFETCH(bool, reader);
        WriteAheadLog::setPeriods(WriteAheadLog::kSyncMs, 20);
        const QString path = folderPath(QStringLiteral("burst/burst.db3"));
        QVERIFY(openLogged(path));
        QVERIFY(commitRows(1, 10));
        std::unique_ptr<OtherReader> other;
        if (reader) {
            other = std::make_unique<OtherReader>(path, true);
            QVERIFY(other->isReading());
        }
        // 3,000 commits of 4 KB rows: some 12 MB through the log.
        for (int i = 0; i < 3 * WriteAheadLog::kLogPages; ++i)
            QVERIFY(commitRows(1, 4000));
        if (reader) {
            QVERIFY(logSize(path) > 3 * WriteAheadLog::kLogLimitBytes);
            other->letGo();
        }
        QTRY_VERIFY_WITH_TIMEOUT(logSize(path) <= WriteAheadLog::kLogLimitBytes, 60000);
        QCOMPARE(g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from t")).next(), true);
        g_cppSQLite3DB.close();
        QCOMPARE(rowCount(path), QString::number(3 * WriteAheadLog::kLogPages + 1));
    }

    // With the project on a nearly full disk, the log takes no room the file needs:
    // a commit refused for want of room has the log written into the file and is tried
    // once more. Every level report is stored, also after room is freed and taken again,
    // and the file rests alone at the close.
    void nearlyFullDisk()
    {
        const QString folder = folderPath(QStringLiteral("small"));
        SmallDisk disk(folder, 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        const QString path = QDir(folder).filePath(QStringLiteral("small.db3"));
        QVERIFY(openLogged(path));
        // 400 lights whose rows fill some 100 pages: a batch of reports touches dozens of them.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table light(id integer primary key, level int, name blob)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n "
                                                      "where i < 399) insert into light select i, 0, zeroblob(900) from n")));
        QVERIFY(commitRows(1, 10));
        QVERIFY(g_cppSQLite3DB.checkpoint());
        QVERIFY(disk.leaveFree(600 * 1024));
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        // Level reports, 64 to a read batch: a light's row and its log sentence.
        const auto reports = [](int count) {
            for (int done = 0; done < count; done += 64) {
                if (!g_cppSQLite3DB.beginTransaction())
                    return false;
                for (int i = done; i < done + 64 && i < count; ++i) {
                    if (!g_cppSQLite3DB.execSql(QStringLiteral("update light set level = ? where id = ?"),
                                                {i % 101, i * 7 % 400})
                        || !g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(?)"),
                                                   {QStringLiteral("Light %1 is on at %2%").arg(i * 7 % 400).arg(i % 101)}))
                        return false;
                }
                if (!g_cppSQLite3DB.commitTransaction())
                    return false;
            }
            return true;
        };
        QVERIFY(reports(2400));
        QVERIFY(disk.freeAgain());
        QVERIFY(disk.leaveFree(600 * 1024));
        QVERIFY(reports(1200));
        QCOMPARE(refused.size(), 0);
        g_cppSQLite3DB.close();
        QCOMPARE(versions(path), QByteArray("\x01\x01"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        QCOMPARE(rowsOfTheFileAlone(path), QStringLiteral("3601"));
    }

    void refusedWriteRunsAgain_data()
    {
        QTest::addColumn<QString>("write");
        // A statement outside any transaction: run again alone once the log made room.
        QTest::newRow("a lone write") << "lone";
        // A read batch's transaction refused at its commit: played again, then committed.
        QTest::newRow("a refused commit") << "commit";
        // A transaction whose pages leave the cache for the log before its commit: refused
        // at a statement, it is played again from its start.
        QTest::newRow("a refused statement") << "statement";
    }

    // A disk that has no room left while the log holds pages the file already has room
    // for: a write refused for want of room has the log written into the file and
    // emptied, and runs again, unseen by the user.
    void refusedWriteRunsAgain()
    {
        QFETCH(QString, write);
        const QString folder = folderPath(QStringLiteral("again"));
        SmallDisk disk(folder, 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        QVERIFY(openLogged(QDir(folder).filePath(QStringLiteral("again.db3"))));
        QVERIFY(addLights());
        QVERIFY(everyLightTo(1));
        QVERIFY(disk.leaveFree(0));
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        if (write == QLatin1String("lone")) {
            QVERIFY(everyLightTo(2));
        } else {
            if (write == QLatin1String("statement"))
                QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("pragma cache_size = 8")));
            QVERIFY(g_cppSQLite3DB.beginTransaction());
            for (int light = 0; light < 400; ++light)
                QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update light set level = 2 where id = ?"), {light}));
            QVERIFY(g_cppSQLite3DB.commitTransaction());
        }
        QCOMPARE(levels(), QStringLiteral("2"));
        QCOMPARE(refused.size(), 0);
    }

    void replayKeepsRowIds_data()
    {
        QTest::addColumn<bool>("otherWrites");
        // Room made and nobody else wrote: the transaction is played again as it ran.
        QTest::newRow("nobody between") << false;
        // Another connection of the process adds a row once the room is made: played again,
        // the insert would name a row other than the one the caller was given.
        QTest::newRow("another connection between") << true;
    }

    // A transaction played again after a refused commit keeps the row ids its first run
    // handed out (an alarm's message row, shown by id), or is refused and told.
    void replayKeepsRowIds()
    {
        QFETCH(bool, otherWrites);
        const QString folder = folderPath(QStringLiteral("ids"));
        SmallDisk disk(folder, 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        const QString path = QDir(folder).filePath(QStringLiteral("ids.db3"));
        QVERIFY(openLogged(path));
        QVERIFY(addLights());
        QVERIFY(everyLightTo(1));
        QVERIFY(disk.leaveFree(0));
        CppSQLite3DB other;
        other.setDatabaseName(path);
        CppSQLite3DB::setBeforeReplayHook([&other, otherWrites] {
            if (otherWrites)
                other.execSql(QStringLiteral("insert into t(v) values('the other one')"));
        });
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QSqlQuery insert = g_cppSQLite3DB.querySql(QStringLiteral("insert into t(v) values('an alarm')"));
        const int id = insert.lastInsertId().toInt();
        insert.finish();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update light set level = 2 where id < 10")));
        const bool committed = g_cppSQLite3DB.commitTransaction();
        CppSQLite3DB::setBeforeReplayHook(nullptr);
        QSqlQuery row = g_cppSQLite3DB.querySql(QStringLiteral("select v from t where id = ?"), {id});
        const QString named = row.next() ? row.value(0).toString() : QString();
        row.finish();
        if (committed) {
            QCOMPARE(named, QStringLiteral("an alarm"));
            QCOMPARE(refused.size(), 0);
        } else {
            QCOMPARE(refused.size(), 1);
            QCOMPARE(levels(), QStringLiteral("1"));
        }
        QCOMPARE(committed, !otherWrites);
        other.close();
    }

    // On a full disk beside another program's read, which keeps the log from being
    // emptied: the first refused write waits a moment for room, those after it are
    // refused at once, the user is told once, and the writes pass again once the
    // reader lets go.
    void fullDiskBesideAReader()
    {
        WriteAheadLog::setPeriods(WriteAheadLog::kSyncMs, 50);
        const QString folder = folderPath(QStringLiteral("beside"));
        SmallDisk disk(folder, 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        const QString path = QDir(folder).filePath(QStringLiteral("beside.db3"));
        QVERIFY(openLogged(path));
        QVERIFY(addLights());
        auto reader = std::make_unique<OtherReader>(path, true);
        QVERIFY(reader->isReading());
        QVERIFY(everyLightTo(1));
        QVERIFY(disk.leaveFree(0));
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        MessageCapture capture;
        const int waitsBefore = WriteAheadLog::roomWaits();
        for (int alarm = 0; alarm < 10; ++alarm)
            QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(zeroblob(5000))")));
        QCOMPARE(WriteAheadLog::roomWaits() - waitsBefore, 1);
        QCOMPARE(refused.size(), 1);
        QVERIFY(linesWith("could not be written into its file").isEmpty());
        reader->letGo();
        QTRY_VERIFY_WITH_TIMEOUT(g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(zeroblob(5000))")),
                                 60000);
    }

    // The log thread keeps its read of a whole log when a transaction of the window
    // holds the write lock past the thread's wait; a write of that transaction refused
    // for want of room drops that read and has the log emptied.
    void fullDiskBesideTheThreadsRead()
    {
        WriteAheadLog::setPeriods(WriteAheadLog::kSyncMs, 60000, 0);
        const QString folder = folderPath(QStringLiteral("pinned"));
        SmallDisk disk(folder, 64 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        QVERIFY(openLogged(QDir(folder).filePath(QStringLiteral("pinned.db3"))));
        QVERIFY(g_cppSQLite3DB.writeAheadLog());
        const QString path = QDir(folder).filePath(QStringLiteral("pinned.db3"));
        QVERIFY(addLights());
        int level = 1;
        const auto frames = [&path] { return (logSize(path) - 32) / 4120; };
        while (frames() < WriteAheadLog::kLogPages - 150)
            QVERIFY(everyLightTo(level++));
        // A light at a time, each a page: the commit that passes the checkpoint mark is the last.
        for (int light = 0; frames() < WriteAheadLog::kLogPages - 1; light = (light + 1) % 400)
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update light set level = ? where id = ?"), {level, light}));
        const int copies = WriteAheadLog::checkpoints();
        // Past the checkpoint mark: the thread copies the log, then waits for the lock.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update light set level = ? where id = 0"), {level + 1}));
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QTRY_VERIFY_WITH_TIMEOUT(WriteAheadLog::checkpoints() > copies, 60000);
        QThread::msleep(1500);
        QVERIFY(disk.leaveFree(0));
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        QVERIFY(everyLightTo(100));
        QVERIFY(g_cppSQLite3DB.commitTransaction());
        QCOMPARE(levels(), QStringLiteral("100"));
        QCOMPARE(refused.size(), 0);
    }

    // The log starts over (which syncs its new header under the write lock) only once
    // the commits pause, not between two commits of a burst.
    void logStartsOverInAPause()
    {
        WriteAheadLog::setPeriods(WriteAheadLog::kSyncMs, WriteAheadLog::kRetryMs, 1000);
        QVERIFY(openLogged(folderPath(QStringLiteral("pause/pause.db3"))));
        QVERIFY(addLights());
        const int startOvers = WriteAheadLog::startOvers();
        // Past the checkpoint mark, then commits 10 ms apart for a while.
        for (int level = 1; level < 12; ++level)
            QVERIFY(everyLightTo(level));
        QElapsedTimer burst;
        burst.start();
        while (burst.elapsed() < 2000) {
            QVERIFY(commitRows(1, 10));
            QThread::msleep(10);
        }
        QCOMPARE(WriteAheadLog::startOvers(), startOvers);
        QTRY_VERIFY_WITH_TIMEOUT(WriteAheadLog::startOvers() > startOvers, 60000);
    }

    void lastClose_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("oneFile");
        QTest::addColumn<QString>("logged");
        // Nobody else: the file rests alone in the plain journal mode.
        QTest::newRow("alone") << "none" << true << "";
        // A file whose read version alone says log (as a received one may) is the log's too.
        QTest::newRow("log by its read version alone") << "read version" << true << "";
        // Another program reads for a moment during the close: the close waits for it.
        QTest::newRow("a short read") << "short read" << true << "";
        // Another program keeps the file open, reading nothing: the mode cannot turn,
        // but the file alone holds every commit, and a line says so.
        QTest::newRow("an idle reader") << "idle" << false << "the file alone holds every commit";
        // Another program reads past the time Exit has: the close gives up before it
        // lets go, its last commits left in the log, and a line says so.
        QTest::newRow("a read past Exit's time") << "long read" << false << "until another program lets go";
        // A disk that filled up: the log cannot be written into the file, and the line
        // says so, not that another program holds the file.
        QTest::newRow("a full disk") << "full disk" << false << "could not be written into the file";
        // A folder that turned read-only keeps the mode from turning; the file alone
        // still holds every commit, and a line says so.
        QTest::newRow("a read-only folder") << "read-only folder" << false << "the file alone holds every commit";
    }

    // At rest a project is one whole file: the last close writes the log into it and
    // turns it back to the plain journal mode, waiting briefly for another program;
    // where the mode cannot turn, the file alone still holds every commit.
    void lastClose()
    {
        QFETCH(QString, other);
        QFETCH(bool, oneFile);
        QFETCH(QString, logged);
        const QString folder = folderPath(QStringLiteral("closed"));
        const QString path = QDir(folder).filePath(QStringLiteral("closed.db3"));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        std::unique_ptr<SmallDisk> disk;
        if (other == QLatin1String("full disk")) {
            disk = std::make_unique<SmallDisk>(folder, 4 * 1024 * 1024);
            if (!disk->isMounted())
                QSKIP("a small disk needs root");
        }
        QVERIFY(openLogged(path));
        if (other == QLatin1String("read version")) {
            g_cppSQLite3DB.close();
            QVERIFY(sqliteRun(path, QStringLiteral("pragma journal_mode = wal;")));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(18) && file.putChar(1));
            file.close();
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("select count(*) from t")));
            QVERIFY(g_cppSQLite3DB.writeAheadLog());
        }
        for (int i = 0; i < 20; ++i)
            QVERIFY(commitRows(20, 100));
        std::unique_ptr<OtherReader> reader;
        std::thread lettingGo;
        if (other == QLatin1String("short read") || other == QLatin1String("idle")
            || other == QLatin1String("long read")) {
            reader = std::make_unique<OtherReader>(path, other != QLatin1String("idle"));
            QVERIFY(reader->isReading());
        }
        // The read began before the last commits: its snapshot keeps them out of the file.
        QVERIFY(commitRows(20, 100));
        std::atomic<bool> letGo{false};
        if (other == QLatin1String("short read") || other == QLatin1String("long read"))
            lettingGo = std::thread([&reader, &letGo, other] {
                // Past the close's own wait, within the connection's.
                QThread::msleep(other == QLatin1String("short read") ? 200 : 3000);
                reader->letGo();
                letGo = true;
            });
        if (disk)
            QVERIFY(disk->leaveFree(0));
        MessageCapture capture;
        if (other == QLatin1String("read-only folder")) {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
            PermissionsObeyed obeyed;
            if (!obeyed.isObeyed())
                QSKIP("the thread's capabilities cannot be lowered");
            g_cppSQLite3DB.close();
        } else {
            g_cppSQLite3DB.close();
        }
        // Exit has 3 s: the close ends before a reader that holds on.
        const bool closedFirst = !letGo;
        if (lettingGo.joinable())
            lettingGo.join();
        reader.reset();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (!disk)
            QCOMPARE(rowsOfTheFileAlone(path), QStringLiteral("420"));
        if (oneFile) {
            QCOMPARE(versions(path), QByteArray("\x01\x01"));
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
        }
        if (other == QLatin1String("long read"))
            QVERIFY(closedFirst);
        QCOMPARE(linesWith("stays in write-ahead-log mode").size(), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QCOMPARE(linesWith(qPrintable(logged)).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWriteAheadLog)
#include "tst_writeaheadlog.moc"
