/*
 * Runs a query and hands back a plain answer: whether there is a row, one value, one column as
 * texts or the whole first row. The single-value functions share firstValue and the column
 * functions share columnTexts; the readers finish their query before they return. dbDeleteRows
 * stands apart: it works on the connection it is given and opens a transaction only when none is
 * running there.
 */
#include "storage/sqlvalues.h"

#include "storage/cppsqlite3db.h"

#include <QDebug>
#include <QSet>
#include <QSqlQuery>

#include <QSqlRecord>

namespace {

// By index, so a missing column gives an empty value without Qt's warning.
QVariant columnValue(const QSqlQuery &query, const QString &column)
{
    const int index = query.record().indexOf(column);
    return index < 0 ? QVariant() : query.value(index);
}

// The first row's column, or an invalid value when there is no row.
bool firstValue(const QString &sql, const QVariantList &values, const QString &column, QVariant &value)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    const bool found = query.next();
    if (found)
        value = columnValue(query, column);
    // An unfinished select can keep SQLite's read lock, so the statement is reset here; the value
    // has been copied out by then.
    query.finish();
    return found;
}

int columnTexts(const QString &sql, const QVariantList &values, const QString &column, QStringList &list,
                bool asInt)
{
    list.clear();
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    while (query.next()) {
        const QVariant value = columnValue(query, column);
        // As integers, the text "007" is listed as "7" and a null as "0".
        list.append(asInt ? QString::number(value.toInt()) : value.toString());
    }
    query.finish();
    return list.size();
}

} // namespace

bool dbHasRows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    const bool found = query.next();
    query.finish();
    return found;
}

bool dbValueString(const QString &sql, const QVariantList &values, const QString &column, QString &value)
{
    QVariant found;
    if (!firstValue(sql, values, column, found))
        return false;
    value = found.toString();
    return true;
}

int dbValueInt(const QString &sql, const QVariantList &values, const QString &column)
{
    QVariant found;
    // The result can be ignored: without a row `found` stays invalid and converts to 0. A caller
    // that must tell a stored 0 from no row needs dbHasRows.
    firstValue(sql, values, column, found);
    return found.toInt();
}

double dbValueDouble(const QString &sql, const QVariantList &values, const QString &column)
{
    QVariant found;
    firstValue(sql, values, column, found);
    return found.toDouble();
}

int dbColumnStrings(const QString &sql, const QVariantList &values, const QString &column, QStringList &list)
{
    return columnTexts(sql, values, column, list, false);
}

int dbColumnInts(const QString &sql, const QVariantList &values, const QString &column, QStringList &list)
{
    return columnTexts(sql, values, column, list, true);
}

bool dbFirstRow(const QString &sql, const QVariantList &values, QVariantList &row)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    const bool found = query.next();
    if (found) {
        row.clear();
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
    }
    query.finish();
    return found;
}

bool dbDeleteRows(const QString &table, const QList<int> &ids, CppSQLite3DB &db)
{
    // Well below SQLite's smallest limit on bound values in one statement.
    constexpr int kIdsPerStatement = 500;
    // A repeated id would be deleted once but counted twice, and the count check below would fail:
    // {3, 3, 5} must count as two.
    const QList<int> distinct = QSet<int>(ids.cbegin(), ids.cend()).values();
    if (distinct.isEmpty())
        return true;
    // Inside the caller's transaction (a deletion in pieces) the caller undoes
    // it all: a savepoint of its own would copy every page it changes once more.
    const bool own = !db.inTransaction();
    if (own && !db.beginTransaction())
        return false;
    // The common way out on failure. It rolls back only a transaction begun here; one held by the
    // caller stays open for the caller to undo.
    const auto undo = [&db, own] {
        if (own)
            db.rollbackTransaction();
        return false;
    };
    int removed = 0;
    for (int first = 0; first < distinct.size(); first += kIdsPerStatement) {
        // mid() stops at the end of the list, so 1200 ids go in pieces of 500, 500 and 200.
        const QList<int> chunk = distinct.mid(first, kIdsPerStatement);
        QVariantList values;
        QStringList marks;
        for (int id : chunk) {
            values << id;
            marks << QStringLiteral("?");
        }
        QSqlQuery query = db.querySql(
            QStringLiteral("delete from %1 where id in (%2)").arg(table, marks.join(QLatin1Char(','))), values);
        // An inactive query is one whose statement failed.
        if (!query.isActive())
            return undo();
        removed += query.numRowsAffected();
    }
    // Checked before the commit, while the pieces already deleted can still be undone.
    if (removed != distinct.size()) {
        qWarning().noquote() << "Error:" << distinct.size() - removed << "of the" << distinct.size() << "rows of"
                             << table << "to delete were not there; none deleted.";
        return undo();
    }
    // A commit that fails, on a busy database for instance, can leave the transaction open, hence
    // the rollback.
    if (own && !db.commitTransaction())
        return undo();
    return true;
}
