#pragma once

// Tells whether a project database file is damaged before anything is written
// to it: a folder in its place, a file that is not SQLite, or one whose pages
// fail SQLite's quick check (truncated or overwritten).

#include <QString>

// Empty when the file is sound, missing or empty (SQLite makes a new database
// of those); otherwise what is wrong, as a phrase to show the user. A CHECK
// constraint the file holds is not evaluated. Leaves g_cppSQLite3DB closed.
QString databaseDamage(const QString &path);
