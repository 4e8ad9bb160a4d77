/*
 * Empties a table and refills it over the shared connection, with one insert text built from the
 * column list and used for each row.
 */
#include "storage/seedtable.h"

#include "storage/cppsqlite3db.h"

QString insertStatement(const QString &table, const QStringList &columns)
{
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

void seedTable(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    g_cppSQLite3DB.execSql(QStringLiteral("delete from %1").arg(table));
    const QString insert = insertStatement(table, columns);
    // A row's values must match the columns in number and order, as they are bound by position.
    for (const QVariantList &row : rows)
        g_cppSQLite3DB.execSql(insert, row);
}
