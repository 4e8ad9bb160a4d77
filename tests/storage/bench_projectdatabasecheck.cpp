// Cost of the check of a received project database: a project whose log holds
// many realistic sentences (1,000,000 unless the first argument says
// otherwise), and one of about 1 GiB made of 4,000 log sentences of 262,143
// characters each. The files lie in the folder of the second argument (a
// temporary folder by default). Each is checked three times; the first reads
// from the disk cache as the import would, right after unpacking. Last, a
// fresh project database checked 1,000 times, as an archive of many projects
// has it checked.
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectdatabasecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A fresh project database whose log gets `rows` rows of the given values.
bool writeProjectDatabase(const QString &path, int rows, const QString &values)
{
    QFile::remove(path);
    createTables(path);
    g_cppSQLite3DB.close();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c "
                                           "where x < %1) insert into tbl_log(log_type,log_address,log_device,"
                                           "log_event,log_time) select %2 from c")
                                .arg(rows)
                                .arg(values));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

void timedChecks(const char *what, const QString &path)
{
    std::printf("%s (%.1f MiB)\n", what, QFileInfo(path).size() / (1024.0 * 1024.0));
    for (int round = 1; round <= 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QString problem = projectDatabaseProblem(path);
        std::printf("  projectDatabaseProblem, round %d %8lld ms  %s\n", round,
                    static_cast<long long>(clock.elapsed()),
                    problem.isEmpty() ? "(sound)" : qPrintable(problem));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int logRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir temporary;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    if (logRows < 1 || !QDir(dir).exists())
        return 1;
    // The log is not purged when the files are made.
    g_retainDays = QStringLiteral("3650000");

    const QString longLog = QDir(dir).filePath(QStringLiteral("bench-long-log.db3"));
    if (!writeProjectDatabase(longLog, logRows,
                              QStringLiteral("0,'North-Ground-Lounge','light_'||(x%50),'Lounge light '||(x%50)||' on',"
                                             "datetime('2024-01-01', '+'||x||' seconds')")))
        return 1;
    timedChecks(qPrintable(QStringLiteral("log of %1 rows").arg(logRows)), longLog);
    QFile::remove(longLog);

    const QString large = QDir(dir).filePath(QStringLiteral("bench-large.db3"));
    if (!writeProjectDatabase(large, 4000,
                              QStringLiteral("0,'North-Ground-Lounge','light_1',printf('%.*c', 262143, 'x'),"
                                             "datetime('2024-01-01', '+'||x||' seconds')")))
        return 1;
    timedChecks("4,000 log sentences of 262,143 characters", large);
    QFile::remove(large);

    const QString fresh = QDir(dir).filePath(QStringLiteral("bench-fresh.db3"));
    if (!writeProjectDatabase(fresh, 0, QStringLiteral("0,'','','',''")))
        return 1;
    QElapsedTimer clock;
    clock.start();
    int sound = 0;
    for (int i = 0; i < 1000; ++i)
        sound += projectDatabaseProblem(fresh).isEmpty();
    std::printf("a fresh project database, 1,000 checks %8lld ms  (%d sound)\n",
                static_cast<long long>(clock.elapsed()), sound);
    QFile::remove(fresh);
    return 0;
}
