/*
 * Lists, reads, exports and deletes event-log rows. A list is held as ids only: logIdsInRange
 * collects them, readLogRecord then fetches one row for display, and logExportRows fetches many in
 * blocks. Deletion takes the same ids, and deleteLogRowsInRange replaces the work per id by one
 * condition when that condition selects the same rows.
 */
#include "storage/logrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Well below SQLite's smallest limit on bound values in one statement.
constexpr int kIdsPerStatement = 500;

// One mark for each value to bind: 3 gives "?,?,?".
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Columns: id, log_type, log_address, log_device, log_event, log_time.
LogRecord logRecordFromRow(const QSqlQuery &query)
{
    // Values are read by position, so the select in readLogRecord must keep this column order.
    LogRecord record;
    record.id = query.value(0).toInt();
    record.log_type = query.value(1).toInt();
    copyToField(record.log_address, query.value(2).toString());
    copyToField(record.log_device, query.value(3).toString());
    copyToField(record.log_event, query.value(4).toString());
    copyToField(record.log_time, query.value(5).toString());
    return record;
}

} // namespace

QList<int> logIdsInRange(const QString &start, const QString &end)
{
    QList<int> ids;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select id from tbl_log where log_time >= ? and log_time <= ? order by log_time desc,id desc"),
        {start, end});
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

bool readLogRecord(int id, LogRecord &record)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select id,log_type,log_address,log_device,log_event,log_time from tbl_log where id = ?"), {id});
    if (!query.next())
        return false;
    record = logRecordFromRow(query);
    return true;
}

QList<QStringList> logExportRows(const QList<int> &ids, CppSQLite3DB &db)
{
    // "in (...)" promises no order, so the rows are gathered by id first and put into the caller's
    // order afterwards.
    QHash<int, QStringList> byId;
    // 1200 ids run as blocks of 500, 500 and 200; mid() shortens the last one by itself.
    for (int first = 0; first < ids.size(); first += kIdsPerStatement) {
        const QList<int> chunk = ids.mid(first, kIdsPerStatement);
        QVariantList values;
        for (int id : chunk)
            values << id;
        // The type name comes from a subselect, not a join: a type without a name still keeps its
        // row, and a type named twice doesn't double it.
        QSqlQuery query = db.querySql(
            QStringLiteral("select l.id,l.log_time,l.log_address,l.log_device,l.log_event,"
                           "(select t.log_type_name from tbl_log_type t where t.log_type = l.log_type limit 1) "
                           "from tbl_log l where l.id in (%1)")
                .arg(placeholders(chunk.size())),
            values);
        while (query.next()) {
            byId.insert(query.value(0).toInt(),
                        {query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toString(), query.value(5).toString()});
        }
    }
    QList<QStringList> rows;
    for (int id : ids) {
        const auto found = byId.constFind(id);
        if (found != byId.constEnd())
            rows << found.value();
    }
    return rows;
}

bool deleteLogRows(const QList<int> &ids, CppSQLite3DB &db)
{
    return dbDeleteRows(QStringLiteral("tbl_log"), ids, db);
}

bool deleteLogRowsInRange(const QList<int> &ids, const QString &start, const QString &end, CppSQLite3DB &db)
{
    if (ids.isEmpty())
        return true;
    // The ids may come in any order, such as newest first, while the span and the comparison below
    // need them ascending.
    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    const QVariantList bounds{sorted.first(), sorted.last(), start, end};
    const QString inRange = QStringLiteral("id >= ? and id <= ? and log_time >= ? and log_time <= ?");
    // The condition stands for the ids only while it finds exactly them: a row
    // left unticked, gone, or come since, in their span, and they go by id.
    QList<int> found;
    // Ids 7, 5, 6 give the span 5 to 7. Had only 5 and 7 been ticked while row 6 lies in the time
    // range, 5, 6, 7 would be found and the ids used instead.
    QSqlQuery query = db.querySql(QStringLiteral("select id from tbl_log where %1 order by id").arg(inRange), bounds);
    if (!query.isActive())
        return false;
    // Stops at one row more than expected, which is enough to prove a difference without reading a
    // long span to its end.
    while (query.next() && found.size() <= sorted.size())
        found << query.value(0).toInt();
    query.finish();
    if (found != sorted)
        return deleteLogRows(ids, db);
    QSqlQuery removal = db.querySql(QStringLiteral("delete from tbl_log where %1").arg(inRange), bounds);
    // The delete must hit as many rows as there are ids; any other count is reported as failure
    // for the caller to undo.
    return removal.isActive() && removal.numRowsAffected() == ids.size();
}
