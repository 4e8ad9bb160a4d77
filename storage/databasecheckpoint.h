#pragma once

// Writes a project database's write-ahead log into the file on a thread of its
// own, so that a thread that commits (the GUI thread's read batches) never
// waits for the disk to sync: a commit only appends to the log. Within
// kSyncMs of a commit this thread syncs the log, without a lock (a power cut
// loses at most the commits of that last moment). Once a log has grown past
// kLogPages, it copies the log's pages into the file on a connection of its
// own, with the two syncs that takes, while the others go on reading and
// writing (a passive checkpoint: it waits for none of them and holds none of
// them). When every page went, it also starts the log over itself: the first
// commit into an emptied log syncs the log's header, and that sync is then
// this thread's, not the next reply's.

class DatabaseCheckpoint
{
public:
    // Pages in a log past which it is written into its file (SQLite's own figure).
    static constexpr int kLogPages = 1000;
    // The longest a commit waits in the log before the disk has it.
    static constexpr int kSyncMs = 1000;

    // Told after each commit into the log of the file (its path as SQLite takes
    // it), which now holds `pages`; returns at once, from any thread.
    static void committed(const QByteArray &path, int pages);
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

    // Test seams: the checkpoints that wrote every page of their log so far, and
    // the syncs of a log alone.
    static int completed();
    static int synced();
};
