#pragma once

// The folder an import of received projects works in, "database/.import-<id>"
// (sixteen hex digits: a dot name no project can have, and one nothing else
// makes), and what the next start does with one that an ended process left.
//
// The import unpacks the archive into its "unpacked" folder and moves each
// project that passed its checks to a folder named by a number ("0", "1" ...)
// beside it; nothing of it stands under a project's name before it is listed.
// It also writes project.xml as it would list them ("list"), on the disk
// before the GUI thread needs it, which then only renames it into place.
// Listing moves each of them to its name in the database folder and then
// writes project.xml; only for that span a record ("placing", one line
// "<number>/<name>" a move) names the folders it moved out, so that a start
// after a kill can take back exactly those that did not get listed. The
// record goes once project.xml names them (or they are back in the folder).
//
// What a process that ended without unwinding (a kill, a power cut, a crash,
// a second stop signal) leaves, and what the next start makes of it:
// - while unpacking, checking or staging: the folder and the received archive
//   (".transfer-<id>.zip"); both go, nothing else was touched;
// - while moving the projects to their names, before project.xml names them:
//   the folder with its record, and the projects already moved; each moved
//   project that project.xml does not name goes, then the folder;
// - once project.xml names them, before the folder is cleared: the folder goes,
//   the listed projects stay;
// - while a stopped or finished import clears its folder: what is left of it goes.

#include <QList>
#include <QPair>
#include <QString>

// Makes a new workspace in the database folder; empty when it cannot be made.
QString makeImportWorkspace();

// Where the archive is unpacked inside the workspace.
QString importUnpackFolder(const QString &workspace);

// A name the workspace recognises as one of the import's own.
bool isImportWorkspaceName(const QString &name);

// The record of the moves about to be made: each staged folder (its number)
// and the name it is moved to. Written whole before the first move; a move
// tried again under another name is added to it before it is tried, and the
// later line for a folder counts. False when it could not be written.
bool recordPlacing(const QString &workspace, const QList<QPair<QString, QString>> &moves);
bool recordPlacingAgain(const QString &workspace, const QString &staged, const QString &name);
// Drops the record once nothing it names is to be taken back.
void forgetPlacing(const QString &workspace);
// Removes the workspace, its record first; what it moved out must be gone or
// listed by then.
void clearImportWorkspace(const QString &workspace);

// Start-up, before anything reads or names projects: every workspace an
// import left, with the projects it moved out but never listed (project.xml
// read as it is), and every transfer archive (".transfer-<id>.zip") goes. A
// project that project.xml names stays whatever the record says, and so does
// everything when project.xml cannot be read. Nothing else is touched: no
// other dot entry, no folder the record does not name.
void sweepUnfinishedImports();
