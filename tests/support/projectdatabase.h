#pragma once

// A fresh project database for one test: g_cppSQLite3DB moved to a new file
// in the test's own temporary folder, with every project table created.

#include "storage/cppsqlite3db.h"
#include "storage/schema.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

inline QString testDatabasePath(const QString &name)
{
    return QDir::temp().filePath(name + QStringLiteral(".db3"));
}

inline bool openFreshProjectDatabase(const QString &name = QStringLiteral("project"))
{
    const QString path = testDatabasePath(name);
    g_cppSQLite3DB.close();
    QFile::remove(path);
    g_cppSQLite3DB.setDatabaseName(path);
    for (const QString &table : projectTables()) {
        if (!createTable(table))
            return false;
    }
    return true;
}
