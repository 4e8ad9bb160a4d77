/*
 * Works out a table's declared columns by cutting up its fixed CREATE text, asks SQLite which
 * columns the open file really has, and adds the ones that are missing. Names from both sides are
 * compared in lower case and without brackets, while the statements use them as declared.
 */
#include "storage/schemacolumns.h"

#include "storage/cppsqlite3db.h"
#include "storage/schema.h"

#include <QVariant>

namespace {

// SQLite reports a bracketed name without its brackets, so "[index]" must become "index" before
// the two lists can be compared.
QString bare(const QString &name)
{
    QString result = name;
    if (result.startsWith(QLatin1Char('[')) && result.endsWith(QLatin1Char(']')))
        result = result.mid(1, result.size() - 2);
    return result.toLower();
}

} // namespace

QList<ColumnDefinition> tableColumns(const QString &table)
{
    QList<ColumnDefinition> columns;
    const QString sql = createTableSql(table);
    const int open = sql.indexOf(QLatin1Char('('));
    const int close = sql.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return columns;
    // A plain comma split works only while no declaration holds a comma of its own, as a type like
    // decimal(5,2) would.
    const QStringList parts = sql.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2 || words.at(0) == QLatin1String("id"))
            continue;
        columns.append({words.at(0), words.at(1)});
    }
    return columns;
}

QStringList existingColumns(const QString &table)
{
    QStringList names;
    QSqlQuery query =
        g_cppSQLite3DB.querySql(QStringLiteral("select name from pragma_table_info(?)"), {table});
    while (query.next())
        names.append(query.value(0).toString().toLower());
    return names;
}

bool addMissingColumns(const QString &table, const QString &fillColumn, const QVariant &fillValue)
{
    const QStringList present = existingColumns(table);
    if (present.isEmpty())
        return false;
    // This only remembers a failure: the loop still tries the remaining columns, but a failed
    // ALTER skips its own UPDATE.
    bool ok = true;
    for (const ColumnDefinition &column : tableColumns(table)) {
        if (present.contains(bare(column.name)))
            continue;
        QVariant value;
        // The fill name must equal the declared one exactly, brackets and case included.
        if (column.name == fillColumn)
            value = fillValue;
        else if (column.type == QLatin1String("nvarchar"))
            value = QString(QLatin1String(""));
        else if (column.type == QLatin1String("double"))
            value = 0.0;
        else
            value = 0;
        // Names and types come from the fixed table definitions only.
        ok = g_cppSQLite3DB.execSql(
                 QStringLiteral("alter table %1 add column %2 %3").arg(table, column.name, column.type))
            && g_cppSQLite3DB.execSql(QStringLiteral("update %1 set %2 = ?").arg(table, column.name), {value})
            && ok;
    }
    return ok;
}
