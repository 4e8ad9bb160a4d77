#pragma once

// Bringing the projects of a received archive into this PC: every top-level
// folder that holds a sound project database of its own name becomes a project
// here, renamed "<name>_<n>" when its name is taken. Nothing of a folder that
// fails its checks reaches the database folder or the project list.

#include "storage/projectdatabasecheck.h"

#include <QString>
#include <QStringList>

struct ProjectImportResult
{
    // The archive could be read and unpacked (even when it held no project).
    bool unpacked = false;
    // The names the projects were added under, in the archive's order.
    QStringList imported;
    // The archive's folders left out, each "<name>: <why>"; a name the rule
    // refuses as shownProjectName writes it, its folder never unpacked.
    QStringList skipped;
    // The archive, or one of its projects, could not be written for lack of disk space.
    bool noSpace = false;
};

// True when the file begins like a zip archive (a local entry, or the end
// record of an archive without entries).
bool hasZipSignature(const QString &path);

// The folders of an unpacked archive (no hidden ones), by name ignoring case.
QStringList listProjectFolders(const QString &folder);

// The first of name, name_1, name_2 ... that is a valid project name, is not
// among `taken` and has no folder in the database folder (both compared
// ignoring case, as a folder is found where the file system ignores it).
// Empty when the name itself is no valid project name.
QString freeProjectName(const QString &name, const QStringList &taken);

// Unpacks the archive into a temporary folder and imports its projects: each
// folder's database is checked, the folder gets its free name (its database
// file renamed with it), is copied whole into the database folder, and only
// then joins project.xml, all entries in one write. The temporary folder is removed; the archive is left
// to the caller.
ProjectImportResult importProjects(const QString &archive);
