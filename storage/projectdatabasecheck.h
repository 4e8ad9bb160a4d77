#pragma once

// Whether a file is a project database of this system, found out without
// trusting it: the file may come from another PC or the cloud, so nothing it
// defines (views, triggers) is ever run, and every statement on it is stopped
// after a bounded amount of work.

#include <QString>

// Empty when the file is a sound project database of this system; otherwise why
// not, as a phrase to show the user. Opens a connection of its own, read-only,
// so g_cppSQLite3DB stays where it is. A database holding views or triggers is
// refused (a project database has none, and they would run on the GUI thread
// when the project is opened), and so is a tbl_version that is not a plain
// table with a "name" column naming "voq". With checkPages false the pages are
// not read through (a start-up that only looks for the projects on disk).
QString projectDatabaseProblem(const QString &path, bool checkPages = true);
