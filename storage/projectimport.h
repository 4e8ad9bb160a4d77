#pragma once

// Bringing the projects of a received archive into this PC: every top-level
// folder that holds a sound project database of its own name becomes a project
// here, renamed "<name>_<n>" when its name is taken. The import works in a
// folder of its own (see importworkspace.h) and moves each project, never
// copies it: nothing of it stands under a project's name before it is listed,
// nothing of a folder that fails its checks reaches the project list, and it
// removes only what it made.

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
    // The names of the projects, in the archive's order: once listed, the names
    // they are listed under; before, the names they are to get.
    QStringList imported;
    // The archive's folders left out, each "<name>: <why>"; a name the rule
    // refuses as shownProjectName writes it, its folder never unpacked.
    QStringList skipped;
    // The archive could not be unpacked for lack of disk space.
    bool noSpace = false;
    // Stopped before its end; nothing of it was left behind.
    bool cancelled = false;
    // The archive's folder each imported project came from, beside `imported`.
    QStringList importedFrom;
    // The folder the import works in (empty once it is gone), and the folder in
    // it that holds each project until it is listed, beside `imported`.
    QString workspace;
    QStringList staged;
    // Projects of a stopped import already moved to these names, never listed.
    QStringList placed;
    // project.xml as the import read it, and as it would list the imported projects;
    // the latter also as a file on disk in the workspace, when it could be written.
    QByteArray listBefore;
    QByteArray listAfter;
    QString listPrepared;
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
// workspace of its own, checks each folder's database, gives it the name it is
// to get (free against the names in `projectList`, the bytes of project.xml
// that the caller read on the GUI thread, and the folders on disk; its
// database file renamed with it) and prepares the list that names them. The
// projects stay in the workspace: listReceivedProjects lists them,
// discardReceivedProjects removes them. The archive is left to the caller.
// Soon after `cancel` turns true it stops, removes its workspace and says
// cancelled.
ProjectImportResult stageReceivedProjects(const QString &archive, const QByteArray &projectList,
                                          const std::atomic<bool> *cancel = nullptr);

// Test seam: the steps an import passes, each with its thread and count:
//   Unpacking  import's thread, after each 64 KiB piece of a file, count = that file's pieces so far
//   Unpacked   import's thread, once the archive is unpacked, count 0
//   Staged     import's thread, after each project is checked and named, count = projects so far
//   Placed     GUI thread, once the projects are under their names, before project.xml names them
//   Listed     GUI thread, once project.xml names them, before the record of the moves goes
//   Clearing   the thread that removes a workspace (the import's own when it was
//              stopped, or one of its own afterwards): count 0 before it removes
//              anything, count 1 once what it moved out and its record are gone,
//              before the rest of the workspace
// The hook is given the import's cancel flag (one that never turns for the last
// three). It can be set and unset at any time, also while an import runs; it
// is empty by default.
enum class ImportStep { Unpacking, Unpacked, Staged, Placed, Listed, Clearing };
using ImportStepHook = std::function<void(ImportStep step, int count, const std::atomic<bool> &cancel)>;
void setImportStepHook(const ImportStepHook &hook);

// GUI thread: moves the staged projects to their names and lists them, all
// entries in one write, at once (see ProjectPlacing for the same in pieces).
// The workspace is left (see discardReceivedProjects).
void listReceivedProjects(ProjectImportResult &result);

// Removes the workspace with whatever it still holds, and the projects a
// stopped import moved out (`placed`), on the calling thread, any thread;
// projects not yet listed are dropped from the result.
void discardReceivedProjects(ProjectImportResult &result);

// For the parts of an import: a reason of `skipped`, and the step reached (for the hook).
QString importSkippedLine(const QString &name, const char *why);
void reachedImportStep(ImportStep step, int count, const std::atomic<bool> *cancel);

// A whole import on the calling thread, the GUI thread: stageReceivedProjects
// with the names of project.xml, listReceivedProjects, discardReceivedProjects.
ProjectImportResult importProjects(const QString &archive);
