#include "storage/projectdatabasecheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
}

// The handler runs every kStepsPerCall virtual machine steps; a statement is
// stopped after kCallBudget calls, far beyond what the checks of a sound file
// of the largest allowed size need, but short of a query that never ends.
constexpr int kStepsPerCall = 1000;
constexpr int kCallBudget = 200000;

int stopWhenSpent(void *calls)
{
    int &left = *static_cast<int *>(calls);
    return --left < 0 ? 1 : 0;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// One statement under a fresh budget; false when it failed or was stopped.
bool run(QSqlQuery &query, const QString &sql, int &calls)
{
    calls = kCallBudget;
    return query.exec(sql);
}

QString check(QSqlDatabase &db, bool checkPages)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return translated("its database cannot be opened");
    int calls = kCallBudget;
    sqlite3_progress_handler(handle, kStepsPerCall, &stopWhenSpent, &calls);
    // Functions with side effects stay out of whatever the schema holds, and no
    // single text or blob grows beyond what a project row ever needs.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    QString problem;
    {
        QSqlQuery query(db);
        if (checkPages
            && (!run(query, QStringLiteral("pragma quick_check"), calls) || !query.next()
                || query.value(0).toString() != QLatin1String("ok"))) {
            problem = translated("its database is damaged");
        }
        // The schema is read as text: nothing of it is run.
        bool versionTable = false;
        if (problem.isEmpty()) {
            if (!run(query, QStringLiteral("select type, name, sql from sqlite_master"), calls)) {
                problem = translated("its database is damaged");
            } else {
                while (query.next()) {
                    const QString type = query.value(0).toString();
                    const QString name = query.value(1).toString();
                    if (type == QLatin1String("view") || type == QLatin1String("trigger")
                        || query.value(2).toString().startsWith(QLatin1String("create virtual"), Qt::CaseInsensitive)) {
                        problem = translated("its database holds views or triggers");
                        break;
                    }
                    if (type == QLatin1String("table") && name == QLatin1String("tbl_version"))
                        versionTable = true;
                }
            }
        }
        if (problem.isEmpty() && !versionTable)
            problem = translated("it holds no project database");
        // A plain column: a generated one would compute its value on reading.
        if (problem.isEmpty()) {
            bool nameColumn = false;
            if (run(query, QStringLiteral("pragma table_xinfo(tbl_version)"), calls)) {
                while (query.next()) {
                    if (query.value(1).toString() == QLatin1String("name") && query.value(6).toInt() == 0)
                        nameColumn = true;
                }
            }
            if (!nameColumn)
                problem = translated("it holds no project database");
        }
        if (problem.isEmpty()
            && (!run(query, QStringLiteral("select name from tbl_version limit 1"), calls) || !query.next()
                || query.value(0).toString() != QLatin1String("voq")))
            problem = translated("it holds no project database");
        query.finish();
    }
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    return problem;
}

} // namespace

QString projectDatabaseProblem(const QString &path, bool checkPages)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return translated("it holds no project database");
    if (info.size() == 0)
        return translated("its database is empty");
    const QString connection = QStringLiteral("database-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Read-only: a file that is no database is neither made nor changed.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        problem = db.open() ? check(db, checkPages) : translated("its database cannot be opened");
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}
