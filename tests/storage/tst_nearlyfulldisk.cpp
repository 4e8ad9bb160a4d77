// The project on a nearly full disk: with the write-ahead log the application
// stores every report, sentence and message that the plain journal stores on
// the same disk, also after room is freed and taken again, and the file rests
// alone at the close. Each kind of the application's own writes is run twice
// on a fresh 4 MiB disk with 600 KiB free: in the plain journal mode (the
// control) and with the log.

#include "storage/cppsqlite3db.h"
#include "storage/eventlog.h"
#include "storage/lightrows.h"
#include "storage/messagelog.h"
#include "storage/replybatch.h"
#include "storage/replytransaction.h"
#include "storage/schema.h"

#include "tests/support/heldreader.h"
#include "tests/support/messagecapture.h"
#include "tests/support/smalldisk.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 kDiskBytes = 4 * 1024 * 1024;
constexpr qint64 kFreeBytes = 600 * 1024;
constexpr int kLights = 400;


// A light's level report as a reply stores it: the light's row and its sentence.
bool lightReport(int n)
{
    const ReplyTransaction reply;
    LightRecord light;
    light.light_id = n * 7 % kLights + 1;
    light.room_id = 1;
    light.brightness[0] = n % 101;
    const bool stored = storeLightLevel(light, 0);
    writeEventLog(QStringLiteral("light_%1").arg(light.light_id), QStringLiteral("status is %1% (%2)").arg(n % 101).arg(n),
                  1, 0);
    return stored;
}

// Reports in read batches of `batch`, each batch one commit.
std::function<bool(int, int)> lightReports(int batch)
{
    return [batch](int first, int count) {
        for (int n = first; n < first + count; n += batch) {
            const ReplyBatch readBatch;
            for (int i = n; i < n + batch && i < first + count; ++i)
                lightReport(i);
        }
        return true;
    };
}

bool sentence(int n)
{
    writeEventLog(QStringLiteral("sensor_%1").arg(n % 50), QStringLiteral("motion %1").arg(n), 1, 0);
    return true;
}

bool message(int n)
{
    return insertMessageLog(1, n % 2, 1, 1, QStringLiteral("2026-12-18 10:%1:%2").arg(n / 60 % 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'))) > 0;
}

// One transaction of `count` sentences, as a long job writes them.
bool sentencesInOneTransaction(int first, int count)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    for (int n = first; n < first + count; ++n)
        sentence(n);
    return g_cppSQLite3DB.commitTransaction();
}

// Rows of the table the work appends to.
int rowsOf(const QString &table)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from ") + table);
    const int rows = query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return rows;
}

QByteArray versions(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(20).mid(18) : QByteArray();
}

struct Stored
{
    int first = 0;
    int second = 0;
    int refusals = 0;
    // At rest one whole file, whatever the disk held.
    bool oneFile = false;
};

} // namespace

class TestNearlyFullDisk : public QObject
{
    Q_OBJECT

private:
    // A fresh project on a disk of its own with 600 KiB free: room 1, 400 lights.
    bool openProject(SmallDisk &disk, const QString &path, bool logged)
    {
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(path);
        for (const QString &table : projectTables()) {
            if (!createTable(table))
                return false;
        }
        g_cppSQLite3DB.close();
        if (!sqliteRun(path, QStringLiteral(
                "insert into tbl_region(region_id,region_name) values(1,'Villa');"
                "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
                "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Lounge','room_1');"
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,room_id) "
                "select i,0,'Light '||i,1,i,1,0,1 from n;")))
            return false;
        if (logged && (!g_cppSQLite3DB.useWriteAheadLog() || !g_cppSQLite3DB.checkpoint()))
            return false;
        return disk.leaveFree(kFreeBytes);
    }

    // The work done `count` times, then room freed and taken again and `again` times more.
    Stored run(bool logged, const QString &table, const std::function<bool(int, int)> &work, int count, int again)
    {
        Stored stored;
        const QString folder = QDir::temp().filePath(logged ? QStringLiteral("logged") : QStringLiteral("plain"));
        SmallDisk disk(folder, kDiskBytes);
        if (!disk.isMounted())
            return stored;
        const QString path = QDir(folder).filePath(QStringLiteral("project.db3"));
        if (!openProject(disk, path, logged))
            return stored;
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        const int before = rowsOf(table);
        work(0, count);
        stored.first = rowsOf(table) - before;
        disk.freeAgain();
        disk.leaveFree(kFreeBytes);
        work(count, again);
        stored.second = rowsOf(table) - before - stored.first;
        stored.refusals = refused.size();
        g_cppSQLite3DB.close();
        stored.oneFile = versions(path) == QByteArray("\x01\x01") && !QFileInfo::exists(path + QStringLiteral("-wal"));
        return stored;
    }

private slots:
    void cleanup() { g_cppSQLite3DB.close(); }

    void storesWhatThePlainJournalStores_data()
    {
        QTest::addColumn<QString>("kind");
        // A reply at a time, each its own commit: the log grows a few pages a commit.
        QTest::newRow("light reports one to a batch") << "one";
        // A busy bus's read batches: 64 rows and sentences a commit.
        QTest::newRow("light reports 64 to a batch") << "batch";
        // Sentences appended alone: each a write outside any transaction, run again alone.
        QTest::newRow("log sentences appended") << "sentences";
        // Alarms and service messages appended: their row ids are handed out at once.
        QTest::newRow("panel messages appended") << "messages";
        // Transactions of 400 sentences, larger than the connection's cache, spill into the
        // log before their commits: refused at a statement, one is played again whole.
        QTest::newRow("transactions that spill") << "spill";
    }

    void storesWhatThePlainJournalStores()
    {
        QFETCH(QString, kind);
        QString table = QStringLiteral("tbl_log");
        std::function<bool(int, int)> work;
        // Units written alone, outside any read batch.
        const auto each = [](bool (*unit)(int)) {
            return [unit](int first, int count) {
                for (int n = first; n < first + count; ++n)
                    unit(n);
                return true;
            };
        };
        if (kind == QLatin1String("one")) {
            work = lightReports(1);
        } else if (kind == QLatin1String("batch")) {
            work = lightReports(64);
        } else if (kind == QLatin1String("sentences")) {
            work = each(sentence);
        } else if (kind == QLatin1String("messages")) {
            table = QStringLiteral("tbl_message_log");
            work = each(message);
        } else {
            work = [](int first, int count) {
                // A small cache: the transactions' pages leave memory before their commits.
                g_cppSQLite3DB.execSql(QStringLiteral("pragma cache_size = 16"));
                for (int n = first; n < first + count; n += 400)
                    sentencesInOneTransaction(n, qMin(400, first + count - n));
                return true;
            };
        }
        MessageCapture capture;
        const Stored plain = run(false, table, work, 2400, 1200);
        if (plain.first == 0 && plain.second == 0)
            QSKIP("a small disk needs root");
        const Stored logged = run(true, table, work, 2400, 1200);
        // The control stores everything: the disk has room for all of it.
        QCOMPARE(plain.first, 2400);
        QCOMPARE(plain.second, 1200);
        QCOMPARE(logged.first, plain.first);
        QCOMPARE(logged.second, plain.second);
        QCOMPARE(logged.refusals, 0);
        QVERIFY(logged.oneFile);
    }
};

QTEST_GUILESS_MAIN(TestNearlyFullDisk)
#include "tst_nearlyfulldisk.moc"
