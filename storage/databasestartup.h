#pragma once

// Opening a project database and holding it in the shape the application
// expects: every table present and the seeded ones filled, old log rows
// purged, the network row repaired and loaded, the schema upgraded. Each
// operation leaves g_cppSQLite3DB open on the file it handled.

#include <QDateTime>
#include <QString>

// g_appDirPath + "/database/<name>/<name>.db3"; empty for a refused project name.
QString projectDatabasePath(const QString &name);

// Start-up: database folder, what an import cut short left taken back
// (sweepUnfinishedImports), projects whose names the rule refuses renamed
// (renameUnusableProjects, told to the user), project list (written or brought
// up to date), the current project's folder and its database through createTables. Installs the
// writer that keeps a changed host address in tbl_network. A damaged database
// (see databaseDamage) is not opened and stays as it is: the connection is left
// on an empty database in memory, and the result tells the user which project,
// what is wrong and where the file lies. A project that was listed before this
// start but whose database is missing or empty (deleted or truncated while the
// application ran) gets a new, empty database; the empty file and any journal
// are kept aside as "<file>.broken-<time>" and the result tells the user so.
// Empty when every project kept its name and the current one was opened as it was.
QString initDatabase();

// Opens the file as the current project database, completes it and loads the
// network settings from it.
void createTables(const QString &path);

// Completes the database that g_cppSQLite3DB is open on: missing tables created
// (and seeded), logs purged, tbl_network and tbl_ip_port_mac repaired, the
// version row written when its table is new, the event log indexed by device,
// the schema upgraded. Does not touch the network-setting strings.
void completeProjectDatabase();

// True when the file's tbl_version names it a project database of this system.
// Leaves the connection open on that file; a missing file is created empty.
bool isProjectDatabase(const QString &path);

// The five network-setting strings from the first row of tbl_network, empty
// without a row.
void loadNetworkSettings();

// Deletes the rows of tbl_log and tbl_message_log written at or before `now`
// less the retention days (g_retainDays).
void purgeLogs(const QDateTime &now);

// The rows a new or repaired project database starts with; false when the
// statement failed.
bool insertDefaultNetworkRow();
bool insertVersionRow();
