#pragma once

// Projects as this system makes them, for the benchmarks that import them.

#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"

#include <quazip/JlCompress.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A fresh project database: every table and its seeds.
inline bool writeFreshProject(const QString &path)
{
    createTables(path);
    g_cppSQLite3DB.close();
    return QFileInfo(path).size() > 0;
}

// An archive of `count` fresh projects, "Project 1" and on, made in the folder
// `work`; databaseBytes, when given, gets the size of one project's database.
inline bool makeFreshProjectsArchive(const QString &archive, const QString &work, int count,
                                     qint64 *databaseBytes = nullptr)
{
    const QString model = work + QStringLiteral("/model.db3");
    if (!writeFreshProject(model))
        return false;
    if (databaseBytes)
        *databaseBytes = QFileInfo(model).size();
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("Project %1").arg(i);
        const QString folder = work + QStringLiteral("/many/") + name;
        if (!QDir().mkpath(folder) || !QFile::copy(model, folder + QLatin1Char('/') + name + QStringLiteral(".db3")))
            return false;
    }
    return JlCompress::compressDir(archive, work + QStringLiteral("/many"), true);
}
