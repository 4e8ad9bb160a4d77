// Cost of importing a received archive of many small projects (1,000 unless the
// first argument says otherwise) into an installation that holds only Home.
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectimport.h"
#include "storage/projectlist.h"
#include "storage/schema.h"

#include <quazip/JlCompress.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The least a received folder needs to pass the import's checks: a version row.
bool writeSmallProjectDatabase(const QString &path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(createTableSql(QStringLiteral("tbl_version")))
                && query.exec(QStringLiteral("insert into tbl_version(name, version, date) "
                                             "values('voq', '1', '2024-01-01')"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

void report(const char *what, qint64 ms)
{
    std::printf("%-58s %8lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir root;
    QTemporaryDir content;
    if (!root.isValid() || !content.isValid() || count < 1)
        return 1;
    g_appDirPath = root.path();
    g_retainDays = QStringLiteral("30");
    std::printf("archive with %d projects\n", count);

    initDatabase();
    g_cppSQLite3DB.close();

    const QString model = content.filePath(QStringLiteral(".model.db3"));
    if (!writeSmallProjectDatabase(model))
        return 1;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Project %1").arg(i);
        const QString folder = content.filePath(name);
        if (!QDir().mkpath(folder) || !QFile::copy(model, folder + QLatin1Char('/') + name + QStringLiteral(".db3")))
            return 1;
    }
    QFile::remove(model);
    const QString archive = root.filePath(QStringLiteral("received.zip"));
    if (!JlCompress::compressDir(archive, content.path(), true))
        return 1;

    QElapsedTimer clock;
    clock.start();
    const ProjectImportResult result = importProjects(archive);
    report("importProjects, every name free", clock.elapsed());
    std::printf("imported %lld, skipped %lld, listed %lld\n", static_cast<long long>(result.imported.size()),
                static_cast<long long>(result.skipped.size()), static_cast<long long>(projectNames().size()));
    return result.imported.size() == count ? 0 : 1;
}
