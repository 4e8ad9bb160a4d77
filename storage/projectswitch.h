#pragma once

// A new project's database, and making another project the current one.

#include <QString>

#include <functional>

// Builds a new, empty project database at the path (the caller has created the
// project folder): a copy of the current project's file, keeping its schema, its
// seeded lists and the remembered gateway modules, with every project row
// removed, the default network row and a fresh version row. A file at the path
// is replaced. Without a current project file to copy, a complete database is
// built from nothing. Leaves g_cppSQLite3DB open on the new file; a caller that
// stays on the current project moves the connection back. False when the file
// could not be written or emptied (a half-emptied copy is rolled back).
bool createProjectDatabase(const QString &path);

// Tells the user why the project's database was replaced (shown in a message
// box, 600 by 260, one Ok button, before the switch goes on).
using ReformatNotice = std::function<void(const QString &text)>;

// Makes the named project the current one, as the project dialog and the network
// settings page do when the user picks another project: its folder is created
// when missing; a valid database is opened with createTables; a file that fails
// isProjectDatabase, or is damaged (databaseDamage, the text then names the
// project and what is wrong), is kept beside it as
// "<name>.db3.broken-<yyyyMMddhhmmss>" (an empty file is just removed),
// `notice` is called with the text, and a new database is built. Then project.xml names the project current
// (when it cannot be written, signalsInformation says so and the switch goes on), g_networkType
// takes its "network_type", and g_broadcastSocket emits signalsProjectStateChanged,
// signalsNetworkStateChanged(false) and signalsNetworkOpen. False, with the
// current project left open and nothing announced, for a refused name or a file
// that could not be set aside (`notice` is told that too).
bool switchProject(const QString &name, const ReformatNotice &notice);
