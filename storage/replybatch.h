#pragma once

// One read batch of the bus link, as the project database sees it: what its
// frames cause (the replies' rows and log sentences, panel messages) is written
// in one transaction, committed when the batch ends, so that one commit and
// one set of syncs serve the whole batch instead of one for each reply. The
// transaction begins at the batch's first write and takes the file's write
// lock then, waiting for another connection that holds it. Each
// reply keeps a savepoint of its own in it (ReplyTransaction). The transaction
// is committed sooner when the connection closes, another transaction begins,
// or an event loop runs inside the batch (what that loop serves, a user's
// command among it, is not the batch's). Between batches nothing is held open,
// so an exit or a kill then loses nothing a batch has delivered.
class ReplyBatch
{
public:
    ReplyBatch();
    ~ReplyBatch();

    ReplyBatch(const ReplyBatch &) = delete;
    ReplyBatch &operator=(const ReplyBatch &) = delete;

    // Makes every read batch of g_broadcastSocket one; at start-up, once the
    // event loop's application object exists.
    static void install();
};
