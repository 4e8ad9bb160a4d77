#pragma once

// The tables of a project database. Each is created by one fixed statement
// whose stored text the column test searches, so the text must not change.

#include <QString>
#include <QStringList>

// The 39 tables of a complete project database, in the order they are
// tested and created at each opening.
const QStringList &projectTables();

// "create table <name>(id integer primary key,<column> <type>,...)" for a
// project table or one of the upgrade work tables (tbl_voq_temp,
// tbl_water_manager_temp); empty for any other name.
QString createTableSql(const QString &table);

// Runs the table's CREATE statement on g_cppSQLite3DB; false for an unknown
// name or a failed statement.
bool createTable(const QString &table);

// "create index if not exists <name> on <table>(<column>,...)": the one index
// that every opening gives tbl_log, tbl_message_log or tbl_light; empty for any other table.
QString createIndexSql(const QString &table);

// Every CREATE statement this application writes, in its own text: the project
// tables, the upgrade work tables and the indexes.
QStringList ownCreateStatements();
