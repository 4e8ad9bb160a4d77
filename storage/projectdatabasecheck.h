#pragma once

// Whether a file is a project database of this system, found out without
// trusting it: the file may come from another PC or the cloud, so nothing it
// defines is ever run, and every statement on it is stopped after a bounded
// amount of work.

#include <QString>
#include <QStringList>

#include <atomic>

// Empty when the file is a sound project database of this system; otherwise why
// not, as a phrase to show the user. Opens a connection of its own, read-only,
// so g_cppSQLite3DB stays where it is, and may run on any thread. Every entry
// of its schema must be one this system makes: a project table (or an upgrade
// work table) as its fixed statement creates it, possibly without some of its
// columns or with columns added at the end as older files have them, or one of
// the indexes that opening adds. Anything else is refused before any page or
// row is read: views, triggers, virtual tables, CHECK constraints, generated
// columns, defaults, other indexes or tables (each would run on the GUI thread
// when the project is opened or written). Then the pages are checked, and every
// index must hold exactly the rows of its table. tbl_version must have a "name"
// column naming "voq" in its first row. Then every row is read from its table,
// and no value may be longer than this system ever writes (384 KiB as stored,
// text or blob), nor hold a NUL character, nor a row id lie outside 1 to
// 2^30 (the application reads ids as 32-bit numbers, and SQLite numbers later
// rows from the highest). With checkPages false neither the pages nor the
// values are read through (a start-up that only looks for the projects on
// disk). Once *cancel is true (another thread may set it), the running
// statement stops at the progress handler's next call (SQLite's walk of the
// pages calls none, a fraction of a second per GiB), no other starts, and the
// answer is that the import was cancelled; a check that ended before gives its
// own answer.
QString projectDatabaseProblem(const QString &path, bool checkPages = true,
                               const std::atomic<bool> *cancel = nullptr);

// Test seam: how often the progress handler may run (every 1000 virtual
// machine steps) before it stops a statement of the check; 0 restores the
// default of 1000000. Set it only while no check runs.
void setProjectDatabaseCheckBudget(int calls);

// The column names the check's grammar reads in a CREATE statement of this
// system's own (a table's, "id" first, or an index's), or none when it cannot
// read the statement whole: a column form it does not know would cut the
// declared columns short and refuse every project of our own. Every statement
// the application writes must read whole (a test holds it).
QStringList checkedStatementColumns(const QString &sql);
