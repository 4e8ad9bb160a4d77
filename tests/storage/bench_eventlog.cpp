// What a light's reply costs the database: its row updated and its status
// sentence logged, timed over many replies on a project whose event log already
// holds many rows (100,000 unless the first argument says otherwise), with the
// commits SQLite makes per reply. The file lies in the folder of the second
// argument (the current folder by default): a disk, so each commit syncs as it
// would for a user. A third argument "old" measures the earlier way for
// comparison: no index on the log, and the row and the sentence committed each
// on its own; "batch" has the replies come in read batches of 64, as a burst
// brings them, each batch one commit (the time of a reply is then its share of
// its batch's). A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "core/lightrecord.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/eventlog.h"
#include "storage/lightrows.h"
#include "storage/replybatch.h"
#include "storage/replytransaction.h"
#include "storage/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

namespace {

int s_commits = 0;

int countCommit(void *)
{
    ++s_commits;
    return 0;
}

// The connection g_cppSQLite3DB holds: the only open one in this program.
sqlite3 *openHandle()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return *static_cast<sqlite3 *const *>(db.driver()->handle().data());
    }
    return nullptr;
}

bool fill(int logRows)
{
    return g_cppSQLite3DB.beginTransaction()
           && g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_id,region_name) values(1,'Villa')"))
           && g_cppSQLite3DB.execSql(
               QStringLiteral("insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground')"))
           && g_cppSQLite3DB.execSql(QStringLiteral(
               "with recursive n(i) as (select 1 union all select i+1 from n where i < 100) "
               "insert into tbl_room(room_id,floor_id,region_id,room_name) select i,1,1,'Room '||i from n"))
           && g_cppSQLite3DB.execSql(QStringLiteral(
               "with recursive n(i) as (select 1 union all select i+1 from n where i < 1000) "
               "insert into tbl_light(light_id,light_type,room_id,brightness,light_remark) "
               "select i,0,(i-1)/10+1,0,'Light '||i from n"))
           // A thousand lights' sentences over the last days, oldest first.
           && g_cppSQLite3DB.execSql(
               QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?) "
                              "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                              "select 0,'Villa-Ground-Room '||((i%1000)/10+1),'light_Light '||(i%1000+1),"
                              "'status is '||(i%101)||'%',"
                              "strftime('%Y-%m-%d %H:%M:%S','now','localtime','-6 days',(i*5)||' seconds') from n"),
               {logRows})
           && g_cppSQLite3DB.commitTransaction();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int logRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir root(QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath())
                           .filePath(QStringLiteral("bench_eventlog-XXXXXX")));
    if (!root.isValid() || logRows < 0)
        return 1;
    g_appDirPath = root.path();
    g_retainDays = QStringLiteral("30");
    const QString path = root.filePath(QStringLiteral("bench.db3"));
    const bool old = argc > 3 && qstrcmp(argv[3], "old") == 0;
    const bool batched = argc > 3 && qstrcmp(argv[3], "batch") == 0;

    // A file as an older release left it: the tables, the rows, nothing more.
    g_cppSQLite3DB.setDatabaseName(path);
    for (const QString &table : projectTables()) {
        if (!createTable(table))
            return 2;
    }
    if (!fill(logRows))
        return 3;
    // Opened as the application opens a project.
    createTables(path);
    if (old)
        g_cppSQLite3DB.execSql(QStringLiteral("drop index idx_log_device_newest"));
    sqlite3 *handle = openHandle();
    if (!handle)
        return 4;
    sqlite3_commit_hook(handle, countCommit, nullptr);

    constexpr int kBatch = 64;
    // Batched: 25 batches, their replies' times each their batch's share.
    const int replies = batched ? 25 * kBatch : 200;
    std::vector<double> times;
    s_commits = 0;
    std::optional<ReplyBatch> batch;
    QElapsedTimer batchTimer;
    int inBatch = 0;
    for (int i = 0; i < replies; ++i) {
        if (batched && inBatch == 0) {
            batchTimer.start();
            batch.emplace();
        }
        LightRecord light;
        light.light_id = i % 1000 + 1;
        light.room_id = i % 1000 / 10 + 1;
        light.brightness[0] = i % 2 ? 100 : 0;
        qstrncpy(light.light_remark, qPrintable(QStringLiteral("Light %1").arg(light.light_id)),
                 sizeof light.light_remark);
        QElapsedTimer timer;
        timer.start();
        {
            // What a light does with its reply: the row, then the sentence, in one transaction.
            std::optional<ReplyTransaction> reply;
            if (!old)
                reply.emplace();
            storeLightLevel(light, 0);
            writeEventLog(QStringLiteral("light_Light %1").arg(light.light_id),
                          QStringLiteral("status is %1").arg(i % 2 ? QStringLiteral("100%") : QStringLiteral("off")),
                          light.room_id, 0);
        }
        if (!batched) {
            times.push_back(timer.nsecsElapsed() / 1e6);
            continue;
        }
        if (++inBatch == kBatch) {
            batch.reset();
            times.push_back(batchTimer.nsecsElapsed() / 1e6 / kBatch);
            inBatch = 0;
        }
    }
    batch.reset();
    std::sort(times.begin(), times.end());
    std::printf("%s\n", old ? "separate commits, no index" : batched ? "read batches of 64, indexed" : "one transaction, indexed");
    std::printf("tbl_log rows            %d\n", logRows);
    std::printf("replies                 %d\n", replies);
    std::printf("reply -> written median %.2f ms\n", times[times.size() / 2]);
    std::printf("reply -> written p90    %.2f ms\n", times[times.size() * 9 / 10]);
    std::printf("commits per reply       %.2f\n", double(s_commits) / replies);
    g_cppSQLite3DB.close();
    return 0;
}
