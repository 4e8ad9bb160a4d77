#pragma once

// Project folders and project archives. A project folder is the database folder
// ("/database" under the application directory) followed by the project's name;
// it holds the project's database file and its pictures. A project archive is a
// zip file whose top level holds one folder per project.
//
// Every name that becomes a path here passes isValidProjectName (renaming a
// project away from a refused name takes that name too, as long as it is one
// safe path component); a refused name is reported to the debug log and
// nothing is written.

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The database folder, without a trailing slash.
QString databaseFolderPath();

// The folder of the named project; empty when the name is not a valid project name.
QString projectFolderPath(const QString &name);

// Every path this system writes for the project can be opened here: the
// database's journal ("<name>.db3-journal") is a file name the file systems
// take (kMaxFileNameBytes), and the database's whole path is one SQLite opens
// (it keeps room for the journal's within its 512 bytes). A longer name is
// valid, but its database could not be written.
bool projectPathsFit(const QString &name);

// A path in the database folder that does not exist yet and can never be a
// project's folder, for archives and unpack folders of a transfer:
// ".transfer-<id>" with the suffix appended (".zip", or empty for a folder).
QString temporaryPath(const QString &suffix);

// Sixteen random hex digits: the id of this system's temporary names, of one
// length, so that they are told from a name someone else gave.
QString randomTemporaryId();

// The name is one temporaryPath makes, with or without ".zip".
bool isTemporaryTransferName(const QString &name);

// Deletes a picture of the current project; ".png" is appended when the name
// lacks it. A missing file or folder is no error.
void removeProjectPicture(const QString &name);

// Copies a folder tree (without hidden entries and links) into the destination,
// which is created when missing (its parent must exist). Without overwrite an
// existing file of the same name makes it fail. Stops at the first failure,
// leaving what was copied before; false also when the source does not exist,
// or when `cancel` turned true (checked between files).
bool copyFolder(const QString &source, const QString &destination, bool overwrite,
                const std::atomic<bool> *cancel = nullptr);

// Packs the folders of the named projects into one archive on the calling
// thread (see writeProjectArchive; ProjectPackRun packs without holding the
// GUI thread); a name without a folder is skipped. False, with no archive left
// behind, when a name is refused or a folder cannot be read or compressed.
bool packProjects(const QStringList &names, const QString &archive);

// Empties the folder (created when missing) and extracts the archive into it.
// Every entry is checked first: an absolute path, a ".." or a name Windows
// reads as leading elsewhere (a drive, a backslash, only dots), a link or
// special file, too many entries or too much content refuses the whole
// archive, and then nothing is written. A name that is safe as a path but that
// the name rule refuses (a control character, nothing visible ...), or that is
// longer than a file system takes (a component of more than kMaxFileNameBytes,
// a path of more than kMaxEntryNameBytes), costs only the top-level folder it
// lies in: nothing of that folder is written, and its name goes to
// leftOutFolders (in the archive's order); such a file at the top level is
// left out quietly. An archive without entries unpacks to an empty folder. A missing archive is refused too, and so is a
// folder that is a link, or that is, holds or lies in the database folder (its
// temporary dot entries excepted) or a project's folder, links and ".."
// followed. An extraction that fails part way removes the folder.
bool unpackProjects(const QString &archive, const QString &folder, QStringList *leftOutFolders = nullptr);

// What an unpack needs besides the archive and the folder when it runs away
// from the GUI thread, and what it found besides the files.
struct UnpackJob
{
    // The names project.xml lists, read by the caller on the GUI thread.
    QStringList listedProjects;
    // Stops the extraction soon after it turns true; the folder then goes.
    const std::atomic<bool> *cancel = nullptr;
    // Called on the unpacking thread after each piece (64 KiB) of a file is
    // written, with the number of that file's pieces written so far.
    std::function<void(int pieces)> pieceWritten;
    // Out: the top-level folders left out for a refused name, in the archive's order.
    QStringList leftOutFolders;
    // Out: those of them left out for a name or path too long.
    QSet<QString> leftOutForLength;
    // Out: the bytes its directory announces unpacked; 0 when the directory was refused.
    qint64 contentBytes = 0;
};

// unpackProjects on any thread: touches neither project.xml nor the current
// project's database.
bool unpackProjects(const QString &archive, const QString &folder, UnpackJob &job);

// Moves the folder of a project from one name to another, both safe path
// components (normally from a name the rule refuses to a valid one): the
// folder, and within it the database "<from>.db3" with its journals
// ("-journal", "-wal", "-shm") to "<to>.db3"; the other files keep their
// names. All or nothing: a step that fails undoes the earlier ones. Refused
// when an entry named `to` exists, or when `from` reaches the folder of a
// listed project (through a link, or where Windows trims the name). A missing
// folder is nothing to move and no error.
bool renameProjectFolder(const QString &from, const QString &to);

// Deletes every file and subfolder of the folder (hidden entries excepted); the
// folder itself remains. Links are removed, never followed.
void clearFolder(const QString &folder);
