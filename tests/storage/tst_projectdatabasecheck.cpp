#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectdatabasecheck.h"
#include "storage/schema.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The bytes this process has read so far, from the disk or its cache: how far a check has got.
qint64 bytesReadHere()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

// The check of a received project database: the bound on the work of each of its statements,
// the values and indexes it lets in, and the check on worker threads.
class TestProjectDatabaseCheck : public QObject
{
    Q_OBJECT

private:
    QString m_path;

    // A fresh project database at m_path, with the statements run on it by the sqlite3 tool.
    bool makeProject(const QString &sql)
    {
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        createTables(m_path);
        g_cppSQLite3DB.close();
        return sql.isEmpty() || sqliteRun(m_path, sql);
    }

    // Gives tbl_log's index the entries of a table of its columns, filled by `fill`, as a file
    // could come: the two indexes' root pages swapped in the schema, then that table dropped.
    // With `swap` false the table is dropped alone.
    bool giveLogIndexOtherRows(const QString &fill, bool swap)
    {
        if (!sqliteRun(m_path, QStringLiteral("create table shadow(log_device,log_address,log_type,log_time);") + fill
                                   + QStringLiteral("create index idx_shadow on shadow(log_device,log_address,"
                                                    "log_type,log_time);")))
            return false;
        const QString rootPage = QStringLiteral("select rootpage from sqlite_master where name = '%1'");
        const int logIndex = sqliteRead(m_path, rootPage.arg("idx_log_device_newest")).toInt();
        const int shadowIndex = sqliteRead(m_path, rootPage.arg("idx_shadow")).toInt();
        if (logIndex < 2 || shadowIndex < 2)
            return false;
        if (swap
            && !sqliteRun(m_path, QStringLiteral("pragma writable_schema = 1;"
                                                 "update sqlite_master set rootpage = %1 where name = '%3';"
                                                 "update sqlite_master set rootpage = %2 where name = '%4';")
                                      .arg(shadowIndex)
                                      .arg(logIndex)
                                      .arg("idx_log_device_newest", "idx_shadow")))
            return false;
        // A new connection reads the schema as changed; the drop frees the shadow's pages.
        return sqliteRun(m_path, QStringLiteral("drop table shadow;"));
    }

    static QString longLogSql(int rows)
    {
        return QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < %1) "
                              "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                              "select 0,'North-Ground-Lounge','light_'||(x%50),'Lounge light '||(x%50)||' on',"
                              "datetime('2024-01-01', '+'||x||' seconds') from c;")
            .arg(rows);
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        m_path = QDir::temp().filePath(QStringLiteral("checked.db3"));
    }

    void cleanup() { setProjectDatabaseCheckBudget(0); }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    // The import checks on worker threads. First in this test, so that these checks are the
    // first of the process and all at once parse this system's own statements they compare with.
    void concurrentChecks()
    {
        QVERIFY(makeProject(QString()));
        constexpr int kThreads = 4;
        std::vector<QString> problems(kThreads, QStringLiteral("<not run>"));
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                problems[i] = projectDatabaseProblem(m_path);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (const QString &problem : problems)
            QCOMPARE(problem, QString());
    }

    // Threads meet in that first parse only now and then: the round above again in fresh processes.
    void concurrentChecksInFreshProcesses()
    {
        for (int round = 0; round < 20; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("concurrentChecks")});
            QVERIFY(child.waitForFinished(120000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     child.readAllStandardOutput().constData());
        }
    }

    void budget_data()
    {
        QTest::addColumn<int>("logRows");
        QTest::addColumn<int>("budget");   // progress handler calls for one statement; 0 the default
        QTest::addColumn<QString>("problem");
        // The integrity check of a long log needs about 300 calls, its value scan about 900.
        QTest::newRow("long log, default budget") << 20000 << 0 << QString();
        QTest::newRow("long log, small budget") << 20000 << 100 << "checking its database took too long";
        // Each statement starts with the whole budget again.
        QTest::newRow("short log, small budget") << 0 << 100 << QString();
    }

    // A statement of the check that spends its budget of virtual machine steps is stopped, and the
    // file is refused as taking too long rather than as damaged; one within the budget ends as usual.
    void budget()
    {
        QFETCH(int, logRows);
        QFETCH(int, budget);
        QFETCH(QString, problem);
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        createTables(m_path);
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(m_path, QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c "
                                                 "where x < %1) insert into tbl_log(log_type,log_address,log_device,"
                                                 "log_event,log_time) select 0,'North-Ground-Lounge','light_'||(x%50),"
                                                 "'Lounge light '||x||' on','2999-01-01 00:00:00' from c where %1 > 0;")
                                      .arg(logRows)));
        setProjectDatabaseCheckBudget(budget);

        QCOMPARE(projectDatabaseProblem(m_path), problem);
    }

    void values_data()
    {
        QTest::addColumn<QString>("sql");       // run on a fresh project database
        QTest::addColumn<QString>("problem");
        const QString longValue = QStringLiteral("its table %1 holds a value longer than this system writes");
        const QString badIds = QStringLiteral("its table %1 holds row ids this system cannot read");
        const QString nul = QStringLiteral("its table %1 holds a NUL character, which this system never writes");
        const QString name = QStringLiteral("printf('%.*c', 32767, 'n')");
        const QString room = QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                            "values(%1,'room_1',1,1,1);");
        const QString log = QStringLiteral("insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
                                           "values(%1,0,%2,'light_1',%3,'2999-01-01 00:00:00');");
        // The longest value this system writes: an address of three names at a line edit's limit.
        QTest::newRow("longest own address") << log.arg("1", name + "||'-'||" + name + "||'-'||" + name, "'on'")
                                             << QString();
        // Names in another script take up to 3 bytes a character (here the euro sign): the bound is in
        // bytes, and still lets it in.
        const QString wideName = QStringLiteral("printf('%.*c', 32767, char(8364))");
        QTest::newRow("longest own address beyond ASCII")
            << log.arg("1", wideName + "||'-'||" + wideName + "||'-'||" + wideName, "'on'") << QString();
        // The bound itself, 384 KiB as stored.
        QTest::newRow("value at the bound") << log.arg("1", "'a'", "printf('%.*c', 393216, 'e')") << QString();
        // 393,216 characters, but 393,217 bytes.
        QTest::newRow("value a byte beyond the bound")
            << log.arg("1", "'a'", "printf('%.*c', 393215, 'e')||char(233)") << longValue.arg("tbl_log");
        QTest::newRow("highest id kept") << log.arg("1073741824", "'a'", "'on'") << QString();
        // Each read of such a name held Home and every log sentence for seconds.
        QTest::newRow("room name of 16 MiB")
            << "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
               "values(printf('%.*c', 16777216, 'r'),'room_1',1,1,1);"
            << longValue.arg("tbl_room");
        // Beyond the check's own read limit of 16 MiB: named as too long, not as damage.
        QTest::newRow("room name of 20 MiB")
            << room.arg("printf('%.*c', 20971520, 'r')") << longValue.arg("tbl_room");
        QTest::newRow("blob of 20 MiB in a text column")
            << "insert into tbl_network(subnet_id,password) values(1,zeroblob(20971520));"
            << longValue.arg("tbl_network");
        QTest::newRow("log sentence of 16 MiB") << log.arg("1", "'a'", "printf('%.*c', 16777216, 'e')")
                                                << longValue.arg("tbl_log");
        // SQLite's length() stops at the NUL, Qt reads on: each read of this name took 1.4 s.
        QTest::newRow("room name of 15 MiB behind a NUL")
            << room.arg("'A'||char(0)||printf('%.*c', 15728640, 'r')") << longValue.arg("tbl_room");
        // A lead byte and 1 MiB of continuation bytes: one character to SQLite's length().
        QTest::newRow("room name of 1 MiB of invalid UTF-8")
            << room.arg("cast(x'c0' as text)||replace(printf('%.*c', 1048576, 'x'), 'x', cast(x'80' as text))")
            << longValue.arg("tbl_room");
        // This system never writes a NUL; what follows it is seen by Qt but not by SQLite's functions.
        QTest::newRow("room name with a NUL") << room.arg("'A'||char(0)||'B'") << nul.arg("tbl_room");
        QTest::newRow("text in an integer column") << log.arg("1", "'a'", "'on'")
                                                       + "update tbl_log set log_type = printf('%.*c', 393217, 't');"
                                                   << longValue.arg("tbl_log");
        // The log page reads ids as 32-bit integers: such rows were listed blank and never deleted.
        QTest::newRow("log id beyond 32 bits") << log.arg("4294967297", "'a'", "'on'") << badIds.arg("tbl_log");
        // From there SQLite gives every later row a random 64-bit id.
        QTest::newRow("log id 2^63-1") << log.arg("9223372036854775807", "'a'", "'on'") << badIds.arg("tbl_log");
        QTest::newRow("message id 0")
            << "insert into tbl_message_log(id,message_id,recv_time) values(0,1,'2999-01-01 00:00:00');"
            << badIds.arg("tbl_message_log");
    }

    // A received database whose values this system could never have written is refused,
    // with the table named, before any of it is opened; one at the limits comes in.
    void values()
    {
        QFETCH(QString, sql);
        QFETCH(QString, problem);
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        createTables(m_path);
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(m_path, sql));

        QCOMPARE(projectDatabaseProblem(m_path), problem);
    }

    void eitherJournalMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("problem");
        for (const char *mode : {"wal", "delete"}) {
            QTest::addRow("%s, sound", mode) << mode << QString() << QString();
            QTest::addRow("%s, a value too long", mode) << mode
                << QStringLiteral("insert into tbl_log(log_type,log_event) values(0,printf('%.*c',400000,'x'));")
                << "its table tbl_log holds a value longer than this system writes";
        }
        // SQLite opens a file with a log when its read version (byte 19) alone says so,
        // whatever its write version (byte 18) says.
        QTest::addRow("wal by its read version alone, sound") << "wal-read" << QString() << QString();
    }

    // A received file in the write-ahead-log mode the application keeps its projects in
    // is checked as one in the plain journal mode, and the check leaves nothing beside
    // it (a log and its index made there would go into the project folder with it).
    void eitherJournalMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, sql);
        QFETCH(QString, problem);
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
        const bool readVersionOnly = mode == QLatin1String("wal-read");
        QVERIFY(makeProject(sql + QStringLiteral("pragma journal_mode = %1;").arg(readVersionOnly ? QStringLiteral("wal") : mode)));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (readVersionOnly) {
            QVERIFY(file.seek(18));
            QVERIFY(file.putChar(1));
            QVERIFY(file.seek(0));
        }
        QCOMPARE(int(file.read(20).at(19)), mode == QLatin1String("delete") ? 1 : 2);
        file.close();

        QCOMPARE(projectDatabaseProblem(m_path), problem);
        QCOMPARE(QDir::temp().entryList({QStringLiteral("checked.db3*")}, QDir::Files),
                 QStringList{QStringLiteral("checked.db3")});
    }

    void indexes_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<QString>("problem");
        // The newest-sentence lookup found no row and wrote each sentence twice, and the index
        // answered reads of log_device with a value of 300,000 characters the rows do not hold.
        QTest::newRow("index holding other rows than its table") << true << "its database is damaged";
        QTest::newRow("index holding its table's rows") << false << QString();
    }

    // A received index that disagrees with its table's rows passes quick_check and a scan of
    // the rows.
    void indexes()
    {
        QFETCH(bool, swapped);
        QFETCH(QString, problem);
        QVERIFY(makeProject(QStringLiteral(
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
            "values(1,0,'North-Ground-Lounge','light_1','Lounge light 1 on','2999-01-01 00:00:00');")));
        QVERIFY(giveLogIndexOtherRows(QStringLiteral("insert into shadow(rowid,log_device,log_address,log_type,"
                                                     "log_time) values(1,printf('%.*c', 300000, 'd'),"
                                                     "'North-Ground-Lounge',0,'2999-01-01 00:00:00');"),
                                      swapped));
        QCOMPARE(sqliteRead(m_path, QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
        QCOMPARE(sqliteRead(m_path, QStringLiteral("select length(log_device) from tbl_log "
                                                   "indexed by idx_log_device_newest")),
                 swapped ? QStringLiteral("300000") : QStringLiteral("7"));

        QCOMPARE(projectDatabaseProblem(m_path), problem);
    }

    void cancel_data()
    {
        QTest::addColumn<int>("logRows");   // -1: no file at all
        QTest::addColumn<bool>("fromAnotherThread");
        // An import stopped before this project is reached looks at nothing of it, not even
        // whether its file is there.
        QTest::newRow("cancelled before the call") << -1 << false;
        // The import's worker is stopped within the running statement: the log's index disagrees
        // with its last row alone, so a statement that ran on to its end would answer damage.
        QTest::newRow("cancelled while a log of 1,000,000 rows is checked") << 1000000 << true;
    }

    // A check stopped by its caller answers so, never as a sound project.
    void cancel()
    {
        QFETCH(int, logRows);
        QFETCH(bool, fromAnotherThread);
        if (logRows < 0) {
            g_cppSQLite3DB.close();
            QVERIFY(!QFile::exists(m_path) || QFile::remove(m_path));
        } else {
            QVERIFY(makeProject(longLogSql(logRows)));
            QVERIFY(giveLogIndexOtherRows(
                QStringLiteral("insert into shadow(rowid,log_device,log_address,log_type,log_time) "
                               "select id,log_device,log_address,log_type,log_time from tbl_log;"
                               "update shadow set log_device = 'light_x' where rowid = %1;")
                    .arg(logRows),
                true));
        }
        std::atomic<bool> cancel{!fromAnotherThread};
        std::atomic<bool> done{false};
        std::thread canceller;
        if (fromAnotherThread) {
            // Once half the file is read the check is in the integrity check's walk of the pages,
            // before the comparison of the index with the rows.
            const qint64 start = bytesReadHere();
            const qint64 half = QFileInfo(m_path).size() / 2;
            QVERIFY(start >= 0);
            canceller = std::thread([&, start, half] {
                while (!done.load() && bytesReadHere() - start < half)
                    QThread::msleep(1);
                cancel = true;
            });
        }

        const QString problem = projectDatabaseProblem(m_path, true, &cancel);
        done = true;
        if (canceller.joinable())
            canceller.join();
        QCOMPARE(problem, QStringLiteral("the import was cancelled"));
        if (fromAnotherThread)
            QCOMPARE(projectDatabaseProblem(m_path), QStringLiteral("its database is damaged"));
    }

    // The check knows its own statements: a column form its grammar does not read would cut the
    // declared columns short and refuse every project of our own. Each statement the application
    // writes, in its own text and as SQLite stores it (columns added to an older file included),
    // is read whole.
    void ownStatementsReadWhole()
    {
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        QStringList stored;
        for (const QString &sql : ownCreateStatements()) {
            const int open = sql.indexOf(QLatin1Char('('));
            QStringList declared;
            for (const QString &part : sql.mid(open + 1, sql.lastIndexOf(QLatin1Char(')')) - open - 1).split(','))
                declared << part.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            QCOMPARE(checkedStatementColumns(sql), declared);
            stored << sql + QLatin1Char(';');
        }
        // An older tbl_network, completed at opening as addMissingColumns does.
        stored << "drop table tbl_network; create table tbl_network(id integer primary key,subnet_id integer,"
                  "device_id integer,ip_port_mac nvarchar,password nvarchar,server_ip nvarchar,domain_name nvarchar,"
                  "host_ip nvarchar); alter table tbl_network add column server_type integer;"
                  "alter table tbl_network add column static_server_ip nvarchar;"
                  "alter table tbl_network add column static_domain nvarchar;"
                  "insert into tbl_version(name,version,date) values('voq','3.11','2024-01-01');";
        QVERIFY(sqliteRun(m_path, stored.join(QLatin1Char(' '))));
        const QStringList texts =
            sqliteRead(m_path, QStringLiteral("select replace(sql, char(10), ' ') from sqlite_master"))
                .split(QLatin1Char('\n'));
        QCOMPARE(texts.size(), ownCreateStatements().size());
        for (const QString &text : texts)
            QVERIFY2(!checkedStatementColumns(text).isEmpty(), qPrintable(text));
        QCOMPARE(projectDatabaseProblem(m_path), QString());
    }
};

QTEST_GUILESS_MAIN(TestProjectDatabaseCheck)
#include "tst_projectdatabasecheck.moc"
