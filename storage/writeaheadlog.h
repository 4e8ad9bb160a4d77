#pragma once

// The write-ahead log of a project file, its whole life in one place. A
// connection (CppSQLite3DB) on a file in log mode has one of these:
//
// - Opening: a file is in log mode when its header says so (byte 19 is 2; the
//   header is read here and nowhere else, through SQLite's own handle of the
//   file: closing another handle would drop every lock the process holds on
//   it). The open project's file is turned to it at start-up (turnOn).
// - Commits only append to the log and wait for no sync. Two threads of the
//   process serve every file in log mode: one syncs the log within kSyncMs of
//   a commit, whatever else reads or writes the file, so a power cut loses at
//   most that last moment (never the file); the other copies the log into the
//   file once it passes kLogPages and the commits pause for kQuietMs (a passive
//   checkpoint, which waits for nobody), again every kRetryMs while a reader
//   keeps part of it or the log is longer than kLogLimitBytes, and starts the
//   log over once all of it is in the file, cut back towards kLogLimitBytes by
//   kCutStepBytes at most a time (the cut is made under the write lock). The
//   start-over syncs the new log's header under the write lock (SQLite's
//   condition for reusing the log safely), so it waits for a pause in the
//   commits, unless the log has passed kLogCapPages or the disk's room: then
//   it is tried at once.
// - A nearly full disk: the log never holds more than the disk can take back.
//   Once it passes 1/kRoomShare of the room left on the disk, the thread copies
//   it into the file and starts it over at once, cut to nothing (workers that
//   write in pieces give way to it), holding the writers off for the last of
//   the copy when commits go on meanwhile; once it
//   passes half of it (commits faster than the thread), the committing
//   connection writes it out itself before its next write.
// - A write refused for want of room all the same: makeRoom writes the whole
//   log into the file and empties it, and the connection tries the write once
//   more. It waits for nobody it cannot pass: a reader that holds the log makes
//   the write fail at once, and further writes until kRetryMs later.
// - A file moved or removed while open (hasMoved): the connection refuses every
//   write from then on, and the threads leave the file alone.
// - Closing: the process's last connection on the file writes the whole log
//   into it and turns it back to the plain journal mode, so at rest a project
//   is one whole file. When another program holds the file past kCloseWaitMs,
//   or the folder cannot take the change, the file stays in log mode, holding
//   every commit when the log could be written out, and a line says so.

#include "storage/busywait.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;

namespace writeaheadlog {
struct LogFile;
}

class WriteAheadLog
{
public:
    // Pages past which a log is copied into its file (SQLite's own figure).
    static constexpr int kLogPages = 1000;
    // Pages past which the log is copied and started over without waiting for a pause.
    static constexpr int kLogCapPages = 64 * kLogPages;
    // How long the commits pause before the log is copied and started over.
    static constexpr int kQuietMs = 250;
    // The log may take this share of the disk's free room, no more.
    static constexpr int kRoomShare = 4;
    // The longest making room waits for another connection of the process (a deletion's piece).
    static constexpr int kRoomWaitMs = 50;
    // The longest a commit waits in the log before the disk has it.
    static constexpr int kSyncMs = 1000;
    // How soon a checkpoint that left part of the log is tried again.
    static constexpr int kRetryMs = 1000;
    // What a log keeps of its length once it starts over.
    static constexpr qint64 kLogLimitBytes = 4 * 1024 * 1024;
    // The most a start-over cuts off a long log, unless the disk wants the room.
    static constexpr qint64 kCutStepBytes = 32 * 1024 * 1024;
    // The longest the last close waits for other programs, for the whole log and the turn together.
    static constexpr int kCloseWaitMs = 1000;

    ~WriteAheadLog();
    WriteAheadLog(const WriteAheadLog &) = delete;
    WriteAheadLog &operator=(const WriteAheadLog &) = delete;

    // Whether SQLite opens the connection's main file with a log.
    static bool isLogMode(sqlite3 *db);
    // Turns the connection's file to log mode; false, with the file as it was, when it cannot be.
    static bool turnOn(sqlite3 *db);
    // For a connection that writes a file in log mode (found at `path`, where it
    // was just opened); null for a file in the plain journal mode. SQLite's waits
    // on the connection go through `wait`.
    static std::unique_ptr<WriteAheadLog> attach(sqlite3 *db, const QString &path, BusyWait &wait);

    // Whether the file is no longer the one at its path (moved, removed, replaced); once so, always.
    bool hasMoved();
    // Writes every commit in the log into the file and empties the log, on the
    // calling thread, with the disk's syncs: for a copy of the file alone, and to
    // make room on a full disk. Not inside a transaction of the connection.
    bool writeOut();
    // As writeOut, and starts the log over now, so that the next commit does not
    // take the sync of the new log's header.
    bool writeOutAndStartOver();
    // After a write refused for want of room: what the refused commit left in the
    // log goes, then the log is written out, so that the file has the log's room.
    // Waits kRoomWaitMs at most for the file; false at once for kRetryMs after it failed.
    bool makeRoom();
    // Before a write of the connection outside a transaction: when the log thread
    // waits for the write lock to make room on the disk, lets it take the lock
    // first (a few milliseconds at most); when the log has taken half the disk's room (the thread has not kept
    // up with the commits), writes it out and empties it first, as makeRoom does.
    void beforeWrite();
    // Whether the log thread waits to start the log over now to make room on the
    // disk: a worker that writes in pieces lets it have the file.
    bool startOverWaiting() const;
    // The connection closes (`inTransaction`: with a transaction open, which its
    // close rolls back): the threads let go of the file, and the last of the
    // process's connections on it writes the log out and turns the file back.
    void close(bool inTransaction);

    // Test seams: the syncs of a log, the checkpoints that wrote all of it, the
    // log's start-overs and the connections' tries to make room (each waits up
    // to kRoomWaitMs) so far; the threads' periods (kSyncMs, kRetryMs,
    // kQuietMs) from now on; and a wait until neither thread works on the
    // connection's file, with what it was asked to do dropped.
    static int syncs();
    static int checkpoints();
    static int startOvers();
    static int roomWaits();
    static void setPeriods(int syncMs, int retryMs, int quietMs = kQuietMs);
    void settle();

private:
    WriteAheadLog(sqlite3 *db, std::shared_ptr<writeaheadlog::LogFile> file, BusyWait &wait);
    static int committed(void *self, sqlite3 *db, const char *name, int pages);
    // The whole log into the file and the log emptied, within the span, the file
    // held from the log thread; SQLite's
    // result, and whether every commit is in the file (also when a reader keeps
    // the log from being emptied).
    int writeOutWithin(BusyWait::Span &span, bool &whole);
    // makeRoom's work, the refused commit's frames cut first when `trim`.
    bool emptyForRoom(bool trim);
    // Cuts the log after its last commit: a commit that found the disk full leaves
    // the frames it wrote, which may hold all the room the file needs to take the
    // log. False when the file's write lock did not come within the span.
    bool trimRefusedFrames();

    sqlite3 *m_db;
    std::shared_ptr<writeaheadlog::LogFile> m_file;
    BusyWait &m_wait;
    bool m_moved = false;
    // Counted among the file's connections, until the close.
    bool m_registered = false;
};
