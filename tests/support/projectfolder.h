#pragma once

// The current project "Home" with its folder, under a fresh application
// directory, for pictures the user imported into the project.

#include "core/globals.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include <QDir>

inline QString makeProjectFolder()
{
    g_appDirPath = QDir::temp().filePath(QStringLiteral("app"));
    const QString folder = g_appDirPath + QStringLiteral("/database/Home");
    if (!QDir().mkpath(folder) || !createProjectXml())
        return QString();
    return projectFolderPath(currentProjectName());
}
