#pragma once

// A copy of an SQLite database into a new file, made with SQLite's online
// backup a bounded number of pages at a time, so that no step holds anyone
// long. Never a copy of a file that changes while it is read:
// - From a connection that goes on being used (the open project's, on the GUI
//   thread): what that connection writes between the steps SQLite puts into the
//   copy as well, so the copy never starts over for those writes and, once
//   done, holds every row committed before its last step. The steps run on
//   that connection's thread: it is not made for two threads at once.
// - From a file, through a connection of the copy's own that holds one read
//   transaction from the first step to the last: no commit can come in
//   between, for a database that nobody writes meanwhile; on any thread.
// The copy writes no journal and waits for no sync: until it is done it is
// nothing but scratch, and its owner removes it when it fails. A copy of a
// file in write-ahead-log mode comes out as a file in the plain journal mode,
// whole by itself.

#include "storage/busywait.h"

#include <QString>

#include <atomic>

struct sqlite3;
struct sqlite3_backup;

class DatabaseCopy
{
public:
    enum class State {
        Copying,        // more steps to go
        Done,           // the copy is complete and closed
        Failed,         // the reason is in the debug log
        NotADatabase,   // the source is no SQLite database; it can only be copied as a plain file
    };

    DatabaseCopy() = default;
    // An unfinished copy is abandoned; its file stays for the owner to remove.
    ~DatabaseCopy();
    DatabaseCopy(const DatabaseCopy &) = delete;
    DatabaseCopy &operator=(const DatabaseCopy &) = delete;

    // The main database of an open connection, used on the calling thread only.
    State begin(sqlite3 *source, const QString &copy);
    // The database file at `source`, which is neither made nor changed. A file
    // held by another connection (its commit, its last close writing its log into
    // the file) is waited for up to kBusyWaitMs, or until `cancel` turns.
    State begin(const QString &source, const QString &copy, const std::atomic<bool> *cancel = nullptr);
    static constexpr int kBusyWaitMs = 5000;
    // Copies up to `pages` more pages. A source busy with a write of its own
    // connection is tried again at the next step.
    State step(int pages);
    // Ends an unfinished copy: the source is let go at once.
    void abandon();

    State state() const { return m_state; }

private:
    State start(sqlite3 *source, const QString &copy);
    State openCopy(const QString &copy);
    State fail(const char *what, sqlite3 *db);
    void release();

    State m_state = State::Failed;
    BusyWait m_wait{kBusyWaitMs};
    // The source's connection when the copy opened it itself.
    sqlite3 *m_ownSource = nullptr;
    sqlite3 *m_copy = nullptr;
    sqlite3_backup *m_backup = nullptr;
};
