#pragma once

// The rows of tbl_log as the event-log page reads, exports and deletes them.
// Times are compared as text: "yyyy-MM-dd HH:mm:ss" sorts as time does.

#include "core/logrecord.h"
#include "storage/cppsqlite3db.h"

#include <QList>
#include <QString>
#include <QStringList>

// The ids of the rows with start <= log_time <= end, newest first (rows of one
// second by falling id); empty when the query fails.
QList<int> logIdsInRange(const QString &start, const QString &end);
// The row with this id; false when it is gone or the query fails.
bool readLogRecord(int id, LogRecord &record);

// For each id, in the order given, whose row still exists: its time, address,
// device, event and the name of its type in tbl_log_type (empty for a type
// without a name), all in full. An export reads a list in slices of a few
// hundred ids on a connection of its own: one short read each.
QList<QStringList> logExportRows(const QList<int> &ids, CppSQLite3DB &db = g_cppSQLite3DB);

// Deletes exactly the rows with these ids, all or none, in a transaction of its
// own or as part of the caller's (undone by the caller on false): false when a
// statement fails or a row is not there. Nothing to delete is a success.
bool deleteLogRows(const QList<int> &ids, CppSQLite3DB &db = g_cppSQLite3DB);
// As deleteLogRows, inside the transaction the caller holds (which it undoes
// on false). When the ids are every row of their span (lowest to highest id)
// with start <= log_time <= end, by that condition rather than id by id.
bool deleteLogRowsInRange(const QList<int> &ids, const QString &start, const QString &end,
                          CppSQLite3DB &db = g_cppSQLite3DB);
