#pragma once

// Packing project folders into one archive, on any thread: one top-level folder
// per project, named after it, holding the project folder's files and
// subfolders (hidden entries and links left out), as the receiving side and
// the cloud project service read it. A project's database goes in as a
// consistent copy (see DatabaseCopy), never as a file read while it changes,
// and without its journals. Work is done a piece at a time, so a cancel is
// answered within one piece.

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct ProjectPackJob
{
    // Valid project names, each once, in the archive's order; a name without a folder is skipped.
    QStringList names;
    QString archive;
    // A folder of the pack's own for the database copies; its owner removes it.
    QString workFolder;
    // Projects whose database was copied beforehand (the open project's, through
    // its own connection), by name, with the copy's path; a copy is removed once
    // packed. The others' databases are copied here, through connections of their own.
    QHash<QString, QString> databaseCopies;
    // Stops the pack soon after it turns true.
    const std::atomic<bool> *cancel = nullptr;
};

// Writes the archive. False, with no archive left, when a file cannot be read,
// a database not copied, the archive not written, or the pack was cancelled.
bool writeProjectArchive(const ProjectPackJob &job);

// Where a project's database copy goes in the work folder.
QString packedDatabaseCopyPath(const QString &workFolder, const QString &name);

// Test seam: called on the pack's thread after each entry of the archive is
// written, with the number written so far; a hook may hold the pack there
// until it is cancelled. It can be set at any time, also while a pack runs;
// null for none.
using PackStepHook = std::function<void(int entries, const std::atomic<bool> &cancel)>;
void setPackStepHook(const PackStepHook &hook);
