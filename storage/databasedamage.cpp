#include "storage/databasedamage.h"

#include "storage/cppsqlite3db.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString damageText(const char *text)
{
    return QCoreApplication::translate("DatabaseDamage", text);
}

// SQLite's result code for a file that is no database at all.
const QLatin1String kNotADatabase("26");

QString damaged(const QString &detail)
{
    return damageText("the file is damaged (%1)").arg(detail);
}

// The first problem the check names; the line that names the database is skipped.
QString firstProblem(const QString &report)
{
    for (const QString &line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("***")))
            return line.trimmed();
    }
    return report.trimmed();
}

} // namespace

QString databaseDamage(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return damageText("a folder stands where the database file belongs");
    if (!info.exists() || info.size() == 0)
        return QString();

    g_cppSQLite3DB.close();
    g_cppSQLite3DB.setDatabaseName(path);
    QString damage;
    g_cppSQLite3DB.open();
    if (!g_cppSQLite3DB.isOpen()) {
        damage = damageText("the file cannot be opened (%1)").arg(g_cppSQLite3DB.lastErrorText());
    } else {
        // The application declares no CHECK constraint: one in the file came from
        // elsewhere, and evaluating it on every row could hold the start.
        g_cppSQLite3DB.execSql(QStringLiteral("pragma ignore_check_constraints = on"));
        // Reads every page once and writes nothing; a journal left by an
        // interrupted write is rolled back first, as any opening would.
        QSqlQuery check = g_cppSQLite3DB.querySql(QStringLiteral("pragma quick_check"));
        if (!check.isActive()) {
            const QSqlError error = check.lastError();
            damage = error.nativeErrorCode() == kNotADatabase ? damageText("the file is not a database")
                                                              : damaged(error.databaseText());
        } else if (!check.next()) {
            damage = damaged(check.lastError().databaseText());
        } else if (check.value(0).toString() != QLatin1String("ok")) {
            damage = damaged(firstProblem(check.value(0).toString()));
        }
    }
    g_cppSQLite3DB.close();
    return damage;
}
