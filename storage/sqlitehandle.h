#pragma once

// The SQLite connection beneath a Qt connection, for what the Qt driver does
// not offer (limits, progress handler, transaction state).

struct sqlite3;
class QSqlDatabase;

// Null when the connection is closed or not an SQLite one.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
