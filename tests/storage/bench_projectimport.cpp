// Cost of importing received archives into an installation that holds only
// Home: many small projects (1,000 unless the first argument says otherwise),
// a few real ones (a full schema and a long log each), and an archive whose
// directory gives each of its 80 entries an extra field of 64 KiB in 4-byte
// fields, which the import must answer at once; and one of 10,000 top-level
// folders whose names the rule refuses (255 control bytes each), each left out.
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectimport.h"
#include "storage/projectlist.h"
#include "storage/schema.h"
#include "tests/support/rawzip.h"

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

// A project as a busy installation has it: every table, rooms, and logRows log sentences.
bool writeRealProjectDatabase(const QString &path, int logRows)
{
    createTables(path);
    g_cppSQLite3DB.close();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral(
                     "with recursive c(x) as (select 1 union all select x + 1 from c where x < 40) "
                     "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                     "select 'Room '||x,'room_1',x,1,1 from c"))
                && query.exec(QStringLiteral(
                    "with recursive c(x) as (select 1 union all select x + 1 from c where x < %1) "
                    "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                    "select 0,'North-Ground-Room '||(x%40),'light_Lamp '||(x%200),'Lamp '||(x%200)||' level '||(x%100),"
                    "'2024-01-01 00:00:00' from c")
                                  .arg(logRows));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

bool writeProjects(const QString &content, const QString &model, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Project %1").arg(i);
        const QString folder = content + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder) || !QFile::copy(model, folder + QLatin1Char('/') + name + QStringLiteral(".db3")))
            return false;
    }
    return QFile::remove(model);
}

// A stored zip of `entries` small files whose central records each carry an
// extra field of 16,383 empty 4-byte fields.
bool writeBloatedDirectoryArchive(const QString &path, int entries)
{
    QList<RawZipEntry> files;
    for (int i = 0; i < entries; ++i)
        files.append({QStringLiteral("Bloated/file%1.png").arg(i).toUtf8(), "picture"});
    const QByteArray bytes = rawZip(files, 16383);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Folders named by 255 control bytes, each different, each with one file.
bool writeRefusedFoldersArchive(const QString &path, int folders)
{
    QList<RawZipEntry> files;
    for (int i = 0; i < folders; ++i) {
        QByteArray name(255, '\x01');
        for (int digit = 0, rest = i; digit < 4; ++digit, rest /= 31)
            name[digit] = char(1 + rest % 31);
        files.append({name + "/a", "x"});
    }
    const QByteArray bytes = rawZip(files);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void report(const char *what, qint64 ms)
{
    std::printf("%-58s %8lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

// Imports the archive into an installation that holds only Home.
ProjectImportResult timedImport(const char *what, const QString &root, const QString &archive)
{
    g_appDirPath = root;
    QElapsedTimer clock;
    clock.start();
    const ProjectImportResult result = importProjects(archive);
    report(what, clock.elapsed());
    std::printf("  imported %lld, skipped %lld, unpacked %s\n", static_cast<long long>(result.imported.size()),
                static_cast<long long>(result.skipped.size()), result.unpacked ? "yes" : "no");
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int realCount = 20;
    const int logRows = 50000;
    QTemporaryDir small;
    QTemporaryDir real;
    QTemporaryDir bloated;
    QTemporaryDir refused;
    QTemporaryDir content;
    if (!small.isValid() || !real.isValid() || !bloated.isValid() || !refused.isValid() || !content.isValid()
        || count < 1)
        return 1;
    g_retainDays = QStringLiteral("3650000");
    for (const QTemporaryDir *root : {&small, &real, &bloated, &refused}) {
        g_appDirPath = root->path();
        initDatabase();
        g_cppSQLite3DB.close();
    }

    const QString smallArchive = small.filePath(QStringLiteral("received.zip"));
    const QString model = content.filePath(QStringLiteral(".model.db3"));
    if (!writeSmallProjectDatabase(model) || !writeProjects(content.filePath(QStringLiteral("small")), model, count)
        || !JlCompress::compressDir(smallArchive, content.filePath(QStringLiteral("small")), true))
        return 1;
    const QString realArchive = real.filePath(QStringLiteral("received.zip"));
    if (!writeRealProjectDatabase(model, logRows) || !writeProjects(content.filePath(QStringLiteral("real")), model, realCount)
        || !JlCompress::compressDir(realArchive, content.filePath(QStringLiteral("real")), true))
        return 1;
    const QString bloatedArchive = bloated.filePath(QStringLiteral("received.zip"));
    if (!writeBloatedDirectoryArchive(bloatedArchive, 80))
        return 1;

    std::printf("archive with %d small projects\n", count);
    const ProjectImportResult smallResult = timedImport("importProjects, every name free", small.path(), smallArchive);
    std::printf("archive with %d projects of %d log rows\n", realCount, logRows);
    const ProjectImportResult realResult = timedImport("importProjects, real projects", real.path(), realArchive);
    std::printf("archive of 80 entries with 64 KiB extra fields in its directory\n");
    timedImport("importProjects, bloated directory", bloated.path(), bloatedArchive);
    const QString refusedArchive = refused.filePath(QStringLiteral("received.zip"));
    if (!writeRefusedFoldersArchive(refusedArchive, 10000))
        return 1;
    std::printf("archive of 10,000 folders whose names are refused\n");
    timedImport("importProjects, refused folders", refused.path(), refusedArchive);
    return smallResult.imported.size() == count && realResult.imported.size() == realCount ? 0 : 1;
}
