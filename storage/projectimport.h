#pragma once

// Bringing the projects of a received archive into this PC: every top-level
// folder that holds a sound project database of its own name becomes a project
// here, renamed "<name>_<n>" when its name is taken. Nothing of a folder that
// fails its checks reaches the database folder or the project list.

#include "storage/projectdatabasecheck.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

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
    // Stopped before its end; nothing of it was left behind.
    bool cancelled = false;
    // The archive's folder each imported project came from, beside `imported`.
    QStringList importedFrom;
    // project.xml as the import read it, and as it would list the imported projects.
    QByteArray listBefore;
    QByteArray listAfter;
};
Q_DECLARE_METATYPE(ProjectImportResult)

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

// The heavy part of an import, for any thread: unpacks the archive into a
// temporary folder, checks each folder's database, gives the folder its free
// name (against the names in `projectList`, the bytes of project.xml that the
// caller read on the GUI thread, and the folders on disk; its database file
// renamed with it), copies it whole into the database folder and prepares the
// list that names it. The projects are not listed yet: listReceivedProjects
// lists them, discardReceivedProjects removes them. The temporary folder is
// removed; the archive is left to the caller. Soon after `cancel` turns true
// it stops and removes what it made, and says cancelled.
ProjectImportResult copyReceivedProjects(const QString &archive, const QByteArray &projectList,
                                         const std::atomic<bool> *cancel = nullptr);

// Test seam: runs on the import's thread once the archive is unpacked (with 0)
// and after each project copied (with the number copied so far), given the
// import's cancel flag. Set only while no import runs; empty by default.
using ImportStepHook = std::function<void(int copied, const std::atomic<bool> &cancel)>;
void setImportStepHook(const ImportStepHook &hook);

// GUI thread: the copied projects join project.xml, all entries in one write
// (the prepared list, or, when project.xml changed meanwhile, added afresh).
// When that fails their folders go again and each is counted as skipped.
void listReceivedProjects(ProjectImportResult &result);

// Removes the folders of copied projects that were never listed.
void discardReceivedProjects(ProjectImportResult &result);

// A whole import on the calling thread, the GUI thread: copyReceivedProjects
// with the names of project.xml, then listReceivedProjects.
ProjectImportResult importProjects(const QString &archive);
