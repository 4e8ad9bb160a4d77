#pragma once

// A fresh installation for the project pages: the application directory with
// project.xml, the current project "Home" and its database, as start-up makes
// them.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include "tests/support/nofilegrowth.h"

#include <QDir>
#include <QFile>

inline bool freshInstallation()
{
    g_cppSQLite3DB.close();
    g_appDirPath = QDir::temp().filePath(QStringLiteral("app"));
    QDir(g_appDirPath).removeRecursively();
    return QDir().mkpath(g_appDirPath) && initDatabase().isEmpty();
}

// The folders in the database folder, by name.
inline QStringList projectFolders()
{
    return QDir(databaseFolderPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

inline QByteArray projectXml()
{
    QFile file(databaseFolderPath() + QStringLiteral("/project.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
