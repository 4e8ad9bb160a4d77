#include "tests/support/databaselock.h"
#include "tests/support/messagecapture.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/smalldisk.h"
#include "tests/support/sqlitetool.h"
#include "storage/cppsqlite3db.h"
#include "storage/securityrows.h"
#include "storage/sqlvalues.h"

#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QStringList linesWith(const char *text)
{
    return MessageCapture::lines().filter(QLatin1String(text));
}

bool insertRegion(int id)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                                  {QStringLiteral("North"), id});
}

} // namespace

class TestCppSQLite3DB : public QObject
{
    Q_OBJECT

private slots:
    // Must run first: connection names count from 0 per run and are never reused.
    void connectionNamesCountUp()
    {
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        g_cppSQLite3DB.setDatabaseName(testDatabasePath(QStringLiteral("names")));
        QVERIFY(!g_cppSQLite3DB.isOpen());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key)")));
        QVERIFY(g_cppSQLite3DB.isOpen());
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList{QStringLiteral("default_0")});

        g_cppSQLite3DB.close();
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QVERIFY(g_cppSQLite3DB.tableExists(QStringLiteral("t")));
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList{QStringLiteral("default_1")});

        // A second close has nothing left to do.
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.close();
        QVERIFY(!g_cppSQLite3DB.isOpen());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    // Testing for a table on a new path creates the empty file and finds nothing.
    void missingFileIsCreatedEmpty()
    {
        const QString path = testDatabasePath(QStringLiteral("missing"));
        QFile::remove(path);
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(path);
        QVERIFY(!g_cppSQLite3DB.tableExists(QStringLiteral("tbl_version")));
        QVERIFY(QFile::exists(path));
        QVERIFY(g_cppSQLite3DB.tables().isEmpty());
    }

    // A new path waits for the next opening; callers move the connection by close first.
    void newPathWaitsForNextOpening()
    {
        QVERIFY(openFreshProjectDatabase(QStringLiteral("first")));
        g_cppSQLite3DB.setDatabaseName(testDatabasePath(QStringLiteral("second")));
        QVERIFY(g_cppSQLite3DB.tableExists(QStringLiteral("tbl_room")));
        g_cppSQLite3DB.close();
        QVERIFY(!g_cppSQLite3DB.tableExists(QStringLiteral("tbl_room")));
    }

    void tableAndColumnTests_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("tableFound");
        QTest::addColumn<bool>("columnFound");
        // Plain hits.
        QTest::newRow("room_id in tbl_room") << "tbl_room" << "room_id" << true << true;
        // The column test is a text search: "name" sits inside "room_name".
        QTest::newRow("name inside room_name") << "tbl_room" << "name" << true << true;
        // LIKE ignores case; the table test does not.
        QTest::newRow("column case ignored") << "tbl_room" << "ROOM_ID" << true << true;
        QTest::newRow("table case kept") << "TBL_LOG" << "log_time" << false << false;
        QTest::newRow("absent column") << "tbl_room" << "update_time" << true << false;
        QTest::newRow("absent table") << "tbl_nothing" << "id" << false << false;
        // A quote in a name is a value, never part of the statement.
        QTest::newRow("quote in table name") << "tbl_room' or '1'='1" << "room_id" << false << false;
    }
    void tableAndColumnTests()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, tableFound);
        QFETCH(bool, columnFound);
        QVERIFY(openFreshProjectDatabase());
        QCOMPARE(g_cppSQLite3DB.tableExists(table), tableFound);
        QCOMPARE(g_cppSQLite3DB.fieldExists(column, table), columnFound);
    }

    // Texts meant to break out of a statement must be stored and read back unchanged.
    void hostileValueRoundTrips()
    {
        QVERIFY(openFreshProjectDatabase());
        const QString hostile = QStringLiteral("Kid's room'); drop table tbl_room; --\"; select 1");
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)"),
            {hostile, QStringLiteral("room_1"), 7, 1, 1}));
        QVERIFY(g_cppSQLite3DB.tableExists(QStringLiteral("tbl_room")));
        QString read;
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room where room_name = ?"), {hostile},
                              QStringLiteral("room_name"), read));
        QCOMPARE(read, hostile);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_room"), {}, QStringLiteral("n")), 1);
    }

    // A failed statement says so once, never shows its values, and the connection stays usable.
    void failedStatementIsReportedWithoutValues()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("create table guarded(id integer primary key,pwd nvarchar check(length(pwd) = 4))")));
        const QString secret = QStringLiteral("s3cr3t-passw0rd");
        MessageCapture capture;
        // One fails at preparing, one only when it runs.
        QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_nothing(pwd) values(?)"), {secret}));
        QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into guarded(pwd) values(?)"), {secret}));
        QSqlQuery failed = g_cppSQLite3DB.querySql(QStringLiteral("select * from tbl_room where x = ?"), {secret});
        QVERIFY(!failed.isActive());
        QVERIFY(!failed.next());

        const QStringList lines = MessageCapture::lines();
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("Error: Fail to exec sql. ")), qPrintable(line));
            QVERIFY2(!line.contains(secret), qPrintable(line));
        }
        QVERIFY(g_cppSQLite3DB.isOpen());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into guarded(pwd) values(?)"), {QStringLiteral("1234")}));
    }

    // Kept statements are prepared once and run again with new values: each run reads
    // its own values, a read leaves the file to other connections between runs, and
    // after a reopening on another file they run on the new file, not the old one.
    void keptStatementsRunAgain()
    {
        QVERIFY(openFreshProjectDatabase(QStringLiteral("kept-old")));
        QVERIFY(insertRegion(1));
        const QString byId = QStringLiteral("select region_name,region_id from tbl_region where region_id = ?");
        QVERIFY(g_cppSQLite3DB.execKept(QStringLiteral("update tbl_region set region_name = ? where region_id = ?"),
                                        {QStringLiteral("South"), 1}));
        QVERIFY(g_cppSQLite3DB.execKept(QStringLiteral("update tbl_region set region_name = ? where region_id = ?"),
                                        {QStringLiteral("East"), 1}));
        QVariantList row;
        QVERIFY(g_cppSQLite3DB.firstRowKept(byId, {1}, row));
        QCOMPARE(row, (QVariantList{QStringLiteral("East"), 1}));
        const QVariantList before = row;
        QVERIFY(!g_cppSQLite3DB.firstRowKept(byId, {2}, row));
        QCOMPARE(row, before);

        CppSQLite3DB other;
        other.setDatabaseName(g_cppSQLite3DB.databaseName());
        other.setBusyWait(0, nullptr);
        QVERIFY(other.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('West',2)")));
        QVERIFY(g_cppSQLite3DB.firstRowKept(byId, {2}, row));
        QCOMPARE(row, (QVariantList{QStringLiteral("West"), 2}));
        QVERIFY(other.beginTransaction());
        QVERIFY(other.execSql(QStringLiteral("delete from tbl_region")));
        QVERIFY(other.commitTransaction());
        other.close();

        QVERIFY(openFreshProjectDatabase(QStringLiteral("kept-new")));
        QVERIFY(!g_cppSQLite3DB.firstRowKept(byId, {1}, row));
        QVERIFY(g_cppSQLite3DB.execKept(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                                        {QStringLiteral("North"), 3}));
        QVERIFY(g_cppSQLite3DB.firstRowKept(byId, {3}, row));
        QCOMPARE(row, (QVariantList{QStringLiteral("North"), 3}));
    }

    // A kept statement fails as any other: counted (a reply's savepoint is undone by
    // the count), logged without its values; a write outside a transaction is offered
    // to the hook that gives it one, a read is not.
    void keptStatementsFailAndHookAsOthers()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("create table guarded(id integer primary key,pwd nvarchar check(length(pwd) = 4))")));
        int hooked = 0;
        g_cppSQLite3DB.setBeforeWrite([&hooked] { ++hooked; });
        const QString secret = QStringLiteral("s3cr3t-passw0rd");
        const int failures = g_cppSQLite3DB.failureCount();
        MessageCapture capture;
        QVariantList row;
        QVERIFY(!g_cppSQLite3DB.firstRowKept(QStringLiteral("select * from tbl_nothing where x = ?"), {secret}, row));
        QVERIFY(!g_cppSQLite3DB.execKept(QStringLiteral("insert into guarded(pwd) values(?)"), {secret}));
        QCOMPARE(g_cppSQLite3DB.failureCount(), failures + 2);
        QVERIFY(g_cppSQLite3DB.execKept(QStringLiteral("insert into guarded(pwd) values(?)"), {QStringLiteral("1234")}));
        QVERIFY(g_cppSQLite3DB.firstRowKept(QStringLiteral("select pwd from guarded where pwd = ?"),
                                            {QStringLiteral("1234")}, row));
        g_cppSQLite3DB.setBeforeWrite({});
        QCOMPARE(hooked, 2);
        const QStringList lines = MessageCapture::lines();
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("Error: Fail to exec sql. ")), qPrintable(line));
            QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    // A file that cannot be opened gives the debug line and the driver's error, and is retried.
    void openFailureIsKept()
    {
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(QDir::temp().filePath(QStringLiteral("no/such/folder/x.db3")));
        MessageCapture capture;
        QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("select 1")));
        QVERIFY(!g_cppSQLite3DB.isOpen());
        QVERIFY(MessageCapture::lines().contains(QStringLiteral("database open error.")));
        QVERIFY(!g_cppSQLite3DB.lastErrorText().isEmpty());
        const QStringList namesAfterFailure = QSqlDatabase::connectionNames();
        QCOMPARE(namesAfterFailure.size(), 1);
        QVERIFY(!g_cppSQLite3DB.tableExists(QStringLiteral("tbl_room")));
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
        QVERIFY(QSqlDatabase::connectionNames() != namesAfterFailure);
    }

    // Work done inside a rolled-back transaction leaves no trace.
    void rollbackUndoes()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                                       {QStringLiteral("North"), 1}));
        g_cppSQLite3DB.rollbackTransaction();
        QVERIFY(!dbHasRows(QStringLiteral("select id from tbl_region"), {}));
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                                       {QStringLiteral("North"), 1}));
        QVERIFY(g_cppSQLite3DB.commitTransaction());
        QVERIFY(dbHasRows(QStringLiteral("select id from tbl_region"), {}));
    }

    // A read-only project refuses every reply's row: the user hears of it once per opening
    // and the developer log gets one line, not one per row.
    void refusedWritesAreToldOnce()
    {
        QVERIFY(openFreshProjectDatabase());
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        MessageCapture capture;
        // The connection's own read-only switch refuses writes as a read-only folder does.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("pragma query_only = 1")));
        QVERIFY(!g_cppSQLite3DB.writeRefused());
        for (int i = 1; i <= 50; ++i)
            QVERIFY(!insertRegion(i));
        // The switch refuses even the write lock a transaction takes as it begins.
        QVERIFY(!g_cppSQLite3DB.beginTransaction());
        QVERIFY(!insertRegion(51));
        QVERIFY(!g_cppSQLite3DB.commitTransaction());
        QCOMPARE(refused.size(), 1);
        QVERIFY(g_cppSQLite3DB.writeRefused());
        QCOMPARE(MessageCapture::lines().size(), 1);
        QVERIFY2(MessageCapture::lines().at(0).contains(QLatin1String("readonly")), qPrintable(MessageCapture::lines().at(0)));
        // Other failures are not refused writes, and keep a line each.
        QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("select nothing from tbl_region")));
        QCOMPARE(MessageCapture::lines().size(), 2);
        QVERIFY(!MessageCapture::lines().at(1).contains(QLatin1String("readonly")));

        g_cppSQLite3DB.close();
        QCOMPARE(linesWith("51 more writes refused").size(), 1);
        // Opened again (a project switch), the file is told of anew.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("pragma query_only = 1")));
        QVERIFY(!g_cppSQLite3DB.writeRefused());
        QVERIFY(!insertRegion(1));
        QCOMPARE(refused.size(), 2);
        g_cppSQLite3DB.close();
    }

    // On a full disk SQLite rolls the transaction back itself: neither COMMIT nor ROLLBACK
    // is sent after that, and the full disk counts as a refused write.
    void fullDiskEndsTheTransaction()
    {
        const QString folder = QDir::temp().filePath(QStringLiteral("small"));
        SmallDisk disk(folder, 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        g_cppSQLite3DB.close();
        const QString path = QDir(folder).filePath(QStringLiteral("full.db3"));
        g_cppSQLite3DB.setDatabaseName(path);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key, v blob)")));
        QVERIFY(disk.leaveFree(0));

        MessageCapture capture;
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(zeroblob(100000))")));
        QVERIFY(!g_cppSQLite3DB.commitTransaction());
        g_cppSQLite3DB.rollbackTransaction();
        QCOMPARE(linesWith("transaction").size(), 0);
        QVERIFY(g_cppSQLite3DB.writeRefused());
        QCOMPARE(MessageCapture::lines().size(), 1);
        QVERIFY2(MessageCapture::lines().at(0).contains(QLatin1String("full")), qPrintable(MessageCapture::lines().at(0)));
        g_cppSQLite3DB.close();
    }

    void refusedWritesOfEveryKindAreToldOnce_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("logged");
        // A read batch's writes reach the disk at its commit: a full disk refuses them there,
        // and the driver's error for a commit carries no code of SQLite's.
        QTest::newRow("full disk at the commit") << "commit" << "full";
        // A folder that cannot take a new file: the journal of the first write cannot be made.
        QTest::newRow("journal not made") << "journal" << "unable to open";
    }

    // Each write the file refuses, at a statement or at the commit, is told to the user
    // once and logged once, however many follow: one line for a burst of replies.
    void refusedWritesOfEveryKindAreToldOnce()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, logged);
        const QString folder = QDir::temp().filePath(QStringLiteral("small"));
        SmallDisk disk(folder, 4 * 1024 * 1024, 64);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(QDir(folder).filePath(QStringLiteral("refused.db3")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key, v blob)")));
        if (refusal == QLatin1String("commit"))
            QVERIFY(disk.leaveFree(16 * 1024));
        else
            QVERIFY(disk.useUpFiles() > 0);

        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        MessageCapture capture;
        for (int round = 0; round < 3; ++round) {
            QVERIFY(g_cppSQLite3DB.beginTransaction());
            const bool written = g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(zeroblob(100000))"));
            QCOMPARE(written, refusal == QLatin1String("commit"));
            const bool committed = g_cppSQLite3DB.commitTransaction();
            QVERIFY(!written || !committed);
            g_cppSQLite3DB.rollbackTransaction();
        }
        QCOMPARE(refused.size(), 1);
        QVERIFY(g_cppSQLite3DB.writeRefused());
        QCOMPARE(MessageCapture::lines().size(), 1);
        QVERIFY2(MessageCapture::lines().at(0).contains(logged), qPrintable(MessageCapture::lines().at(0)));
        QVERIFY(MessageCapture::lines().at(0).contains(QLatin1String("cannot be written")));
        g_cppSQLite3DB.close();
        QCOMPARE(linesWith("2 more writes refused").size(), 1);
    }

    // A password change whose BEGIN fails (a transaction is already open) rolls nothing
    // back: the transaction it met is someone else's.
    void failedBeginRollsNothingBack()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(insertDefaultSecurityRow(1, 1, 40, 1));
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(insertRegion(1));
        {
            MessageCapture capture;
            QCOMPARE(changeRoomSecurityPassword(1, false, QStringLiteral(VOQ_DEFAULT_SECURITY_UNLOCK_PASSWORD),
                                                QStringLiteral("1357")),
                     SecurityPasswordChange::NotWritten);
            QCOMPARE(linesWith("roll back").size(), 0);
        }
        QVERIFY(g_cppSQLite3DB.commitTransaction());
        QVERIFY(dbHasRows(QStringLiteral("select id from tbl_region"), {}));
    }

    // The insert runs only when the update touched no row, and never after a failed update.
    void updateElseInsert()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table pair(k integer, v nvarchar)")));
        const QString update = QStringLiteral("update pair set v=? where k=?");
        const QString insert = QStringLiteral("insert into pair(v,k) values(?,?)");
        QVERIFY(g_cppSQLite3DB.updateElseInsert(update, insert, {QStringLiteral("a"), 1}));
        QVERIFY(g_cppSQLite3DB.updateElseInsert(update, insert, {QStringLiteral("b"), 1}));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from pair"), {}, QStringLiteral("n")), 1);
        QString v;
        QVERIFY(dbValueString(QStringLiteral("select v from pair where k=1"), {}, QStringLiteral("v"), v));
        QCOMPARE(v, QStringLiteral("b"));

        MessageCapture capture;
        QVERIFY(!g_cppSQLite3DB.updateElseInsert(QStringLiteral("update pair set nothing=? where k=?"), insert,
                                                 {QStringLiteral("c"), 2}));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from pair"), {}, QStringLiteral("n")), 1);
    }

    void busyIsToldApart_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<int>("busy");
        // Another connection holding the file is told apart: the same statement may pass later.
        QTest::newRow("held past the wait") << true << false << 20 << 60000 << 1;
        // The wait set replaces the driver's 5 s: a commit held longer is waited out.
        QTest::newRow("held shorter than the wait") << true << false << 600000 << 6000 << 0;
        // A cancelled export must not sit out the wait: it ends while the file is still held.
        QTest::newRow("held, cancelled") << true << true << 600000 << 60000 << 1;
        // A statement that cannot run is no busy file, whatever the wait.
        QTest::newRow("no such table") << false << false << 600000 << 60000 << 0;
    }
    void busyIsToldApart()
    {
        QFETCH(bool, held);
        QFETCH(bool, cancelled);
        QFETCH(int, waitMs);
        QFETCH(int, patienceMs);
        QFETCH(int, busy);
        QVERIFY(openFreshProjectDatabase());
        const QString path = g_cppSQLite3DB.databaseName();
        g_cppSQLite3DB.close();
        const std::atomic<bool> cancel{cancelled};
        CppSQLite3DB db;
        db.setDatabaseName(path);
        db.setReadOnly(true);
        db.setBusyWait(waitMs, &cancel);
        std::unique_ptr<DatabaseLock> lock;
        if (held) {
            lock = std::make_unique<DatabaseLock>(path, patienceMs);
            QVERIFY(lock->isHeld());
        }
        MessageCapture capture;
        const QString sql = held ? QStringLiteral("select count(*) from tbl_region")
                                 : QStringLiteral("select count(*) from tbl_nothing");
        QCOMPARE(db.querySql(sql).isActive(), held && busy == 0);
        QCOMPARE(db.failureCount(), held && busy == 0 ? 0 : 1);
        QCOMPARE(db.busyCount(), busy);
        if (cancelled)
            QVERIFY(lock->isHeld());
    }

    // An export cancelled while its statement waited for the file sat out the whole
    // wait: the wait looks at its cancel at each of its short steps, and ends while
    // the file is still held.
    void cancelledWhileItWaits()
    {
        QVERIFY(openFreshProjectDatabase());
        const QString path = g_cppSQLite3DB.databaseName();
        g_cppSQLite3DB.close();
        DatabaseLock lock(path, 600000, true);
        QVERIFY(lock.isHeld());
        CppSQLite3DB observer;
        observer.setDatabaseName(path);
        std::atomic<bool> cancel{false};
        std::atomic<int> written{-1};
        std::thread waiter([&] {
            CppSQLite3DB db;
            db.setDatabaseName(path);
            db.setBusyWait(120000, &cancel);
            written = db.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('North',1)")) ? 1 : 0;
        });
        struct Joined {
            std::thread &thread;
            ~Joined() { thread.join(); }
        } joined{waiter};
        QTRY_VERIFY(observer.othersWaiting());
        cancel = true;
        QTRY_VERIFY_WITH_TIMEOUT(written != -1, 60000);
        QCOMPARE(written.load(), 0);
        QVERIFY(lock.isHeld());
    }

    void othersSeeAWaitingConnection_data()
    {
        QTest::addColumn<bool>("beneath");
        // Its statement ends the wait: the sign goes at once.
        QTest::newRow("a statement") << false;
        // A call on the SQLite connection beneath waits unseen by its end: the sign goes
        // once the wait's last step is old.
        QTest::newRow("a call on the connection beneath") << true;
    }

    // A connection without a wait of its own waits out a file held for a while, as the
    // driver did, and while it waits another connection of the process sees it waiting:
    // a deletion in pieces lets it pass. Once it has the file the sign goes, while the
    // connection stays open: a deletion must not give way to a wait that is over.
    void othersSeeAWaitingConnection()
    {
        QFETCH(bool, beneath);
        QVERIFY(openFreshProjectDatabase());
        const QString path = g_cppSQLite3DB.databaseName();
        g_cppSQLite3DB.close();
        DatabaseLock lock(path);
        QVERIFY(lock.isHeld());
        CppSQLite3DB observer;
        observer.setDatabaseName(path);
        QVERIFY(!observer.othersWaiting());
        std::atomic<bool> inserted{false};
        QSemaphore done;
        QSemaphore closing;
        std::thread waiter([&] {
            CppSQLite3DB db;
            db.setDatabaseName(path);
            const char insert[] = "insert into tbl_region(region_name,region_id) values('North',1)";
            if (beneath)
                inserted = sqlite3_exec(db.connection(), insert, nullptr, nullptr, nullptr) == SQLITE_OK;
            else
                inserted = db.execSql(QLatin1String(insert));
            done.release();
            closing.acquire();
        });
        QTRY_VERIFY(observer.othersWaiting());
        lock.release();
        done.acquire();
        QVERIFY(inserted);
        if (beneath)
            QTRY_VERIFY_WITH_TIMEOUT(!observer.othersWaiting(), 60000);
        else
            QVERIFY(!observer.othersWaiting());
        closing.release();
        waiter.join();
    }

    // A commit waits for no sync, and the application's process may be killed right
    // after: the row is in the file's write-ahead log, which the next opening reads.
    void committedRowOutlivesAKill()
    {
        const QString path = testDatabasePath(QStringLiteral("killed"));
        QFile::remove(path);
        QProcess holder;
        holder.start(qEnvironmentVariable("VOQ_DB_EXIT_HOLDER"), {QStringLiteral("wait-for-kill"), path});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.state() == QProcess::NotRunning, 60000);
        QCOMPARE(QString::fromLatin1(holder.readLine()).trimmed(), QStringLiteral("ran"));
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
        holder.kill();
        QVERIFY(holder.waitForFinished(60000));
        QCOMPARE(sqliteRead(path, QStringLiteral("select v from t")), QStringLiteral("x"));
    }

    // A second connection of the process (a deletion's, an export's) opened beside the
    // first must leave the process's hold on the file whole: a program that then reads
    // the file and closes it must not take the file's log from under the first, whose
    // next commits would go into a log nobody reads any more.
    void secondConnectionKeepsTheFileHeld()
    {
        const QString path = testDatabasePath(QStringLiteral("held"));
        QFile::remove(path);
        CppSQLite3DB first;
        first.setDatabaseName(path);
        QVERIFY(first.execSql(QStringLiteral("create table t(id integer primary key)")));
        QVERIFY(first.useWriteAheadLog());
        QVERIFY(first.execSql(QStringLiteral("insert into t values(1)")));
        CppSQLite3DB second;
        second.setDatabaseName(path);
        QVERIFY(second.execSql(QStringLiteral("select id from t")));
        QCOMPARE(sqliteRead(path, QStringLiteral("select count(*) from t")), QStringLiteral("1"));
        QVERIFY(first.execSql(QStringLiteral("insert into t values(2)")));
        QCOMPARE(sqliteRead(path, QStringLiteral("select count(*) from t")), QStringLiteral("2"));
        second.close();
        first.close();
        QCOMPARE(sqliteRead(path, QStringLiteral("select count(*) from t")), QStringLiteral("2"));
    }

    void quietExit_data()
    {
        QTest::addColumn<QString>("mode");
        // The usual end: the application object is gone before the statics.
        QTest::newRow("application deleted") << "delete-app";
        // A connection still open when even the application object was never deleted.
        QTest::newRow("application kept") << "keep-app";
    }
    // The static connection outlives main(); taking it down must be silent and clean.
    void quietExit()
    {
        QFETCH(QString, mode);
        QProcess holder;
        holder.start(qEnvironmentVariable("VOQ_DB_EXIT_HOLDER"),
                     {mode, testDatabasePath(QStringLiteral("exit_") + mode)});
        QVERIFY(holder.waitForFinished(20000));
        const QString errors = QString::fromLocal8Bit(holder.readAllStandardError());
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QVERIFY2(holder.exitCode() == 0, qPrintable(errors));
        QVERIFY2(errors.trimmed().isEmpty(), qPrintable(errors));
        QCOMPARE(QString::fromLatin1(holder.readAllStandardOutput()).trimmed(), QStringLiteral("ran"));
    }
};

QTEST_GUILESS_MAIN(TestCppSQLite3DB)
#include "tst_cppsqlite3db.moc"
