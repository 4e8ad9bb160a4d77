#pragma once

// Column lists of the project tables, as declared and as found in a file.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ColumnDefinition
{
    QString name;  // as written in the statement ("[index]" keeps its brackets)
    QString type;  // "integer", "nvarchar" or "double"
};

// The columns after id of a project or work table, from its fixed CREATE
// statement, in order; empty for an unknown name.
QList<ColumnDefinition> tableColumns(const QString &table);

// The column names of the table in the open database, in lower case; empty when
// the table is missing or the query fails.
QStringList existingColumns(const QString &table);

// Adds every declared column the table lacks (at the end), so an older file
// keeps its rows. Existing rows get 0 or empty text in an added column, or the
// value given for it. False when a statement failed.
bool addMissingColumns(const QString &table, const QString &fillColumn = QString(),
                       const QVariant &fillValue = QVariant());
