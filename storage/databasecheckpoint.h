#pragma once

// Writes a project database's write-ahead log into the file on a thread of its
// own, so that a thread that commits (the GUI thread's read batches) never
// waits for the disk to sync: a commit only appends to the log. Once a log has
// grown past kLogPages, this thread copies its pages into the file on a
// connection of its own, with the two syncs that takes, while the others go on
// reading and writing (a passive checkpoint: it waits for none of them and
// holds none of them). When every page went, it also starts the log over
// itself: the first commit into an emptied log syncs the log's header, and
// that sync is then this thread's, not the next reply's.

#include <QByteArray>

struct sqlite3;

class DatabaseCheckpoint
{
public:
    // Pages in a log past which it is written into its file (SQLite's own figure).
    static constexpr int kLogPages = 1000;

    // Asks for the log of the file (its path as SQLite takes it) to be written
    // into it soon; returns at once, from any thread.
    static void request(const QByteArray &path);
    // Drops what was asked for the file and waits until no checkpoint of it runs:
    // a connection closed after this closes last when it is the file's last one,
    // and SQLite then writes the whole log into the file and removes it.
    static void settle(const QByteArray &path);

    // Starts the connection's log over, once every page of it is in the file, with
    // a write of nothing new (the schema's user version written as it is): the
    // sync of the new log's header is taken now, on the calling thread. When a
    // commit came in between, it started the log over already, and the write only
    // adds a page to it.
    static void startLogOver(sqlite3 *db);

    // Test seam: the checkpoints that wrote every page of their log so far.
    static int completed();
};
