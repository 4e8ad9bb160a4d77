#pragma once

// Refills a seeded reference table with its built-in rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// "insert into <table>(<columns>) values(?,...)", one placeholder per column.
QString insertStatement(const QString &table, const QStringList &columns);

// Deletes every row of the table, then inserts the rows in order, one bound
// statement each. Table and column names come from the seeding code only.
// A failing statement is logged by the connection and the next one runs.
void seedTable(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
