#pragma once

// The questions most often asked of the project database, each one query on
// g_cppSQLite3DB with its values bound. A failing query reads as one
// without rows; a column the query does not return reads as empty or 0.

#include "storage/cppsqlite3db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

bool dbHasRows(const QString &sql, const QVariantList &values);
// Leaves `value` as it was when there is no row.
bool dbValueString(const QString &sql, const QVariantList &values, const QString &column, QString &value);
int dbValueInt(const QString &sql, const QVariantList &values, const QString &column);
double dbValueDouble(const QString &sql, const QVariantList &values, const QString &column);
// Every column of the first row, in the statement's order; false, with `row`
// untouched, when there is no row.
bool dbFirstRow(const QString &sql, const QVariantList &values, QVariantList &row);
// Empties `list`, then appends the column of every row; returns the count.
int dbColumnStrings(const QString &sql, const QVariantList &values, const QString &column, QStringList &list);
// As dbColumnStrings, each value as decimal integer text.
int dbColumnInts(const QString &sql, const QVariantList &values, const QString &column, QStringList &list);

// Deletes exactly the rows of the table (a fixed name) with these ids, on the
// connection given: all or none, in a transaction of its own, or as part of
// the one the caller holds, which the caller then undoes on false. False when
// a statement fails or when fewer rows were there than ids given (a row
// already gone, or an id read wrongly): such a delete must not pass as done.
// Nothing to delete is a success.
bool dbDeleteRows(const QString &table, const QList<int> &ids, CppSQLite3DB &db = g_cppSQLite3DB);
