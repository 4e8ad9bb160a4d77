#pragma once

// The names an import gives its projects: free against the names in use, which
// are compared as a file system that ignores case finds a folder.

#include <QSet>
#include <QString>
#include <QStringList>

// The names as they are compared (case folded).
QSet<QString> foldedProjectNames(const QStringList &names);

// Every entry of the database folder, dot entries too: a name no project may take.
QStringList databaseFolderEntries();

// The first of name, name_1, name_2 ... whose folded form is not in `taken`;
// empty when the name is no valid project name (no suffix mends that).
QString firstFreeProjectName(const QString &name, const QSet<QString> &taken);
