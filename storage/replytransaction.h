#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// The writes a device reply causes (its row and its log sentence) as one unit.
//
// Outside a read batch it is a transaction of its own, committed when the
// object goes: one commit and one set of syncs to disk instead of one per
// statement. Inside a read batch of the bus link (ReplyBatch) it is a savepoint
// in the batch's one transaction, so that the replies of a batch share one
// commit; a reply one of whose statements failed (a constraint, a busy file)
// has its own writes undone and no others. An inner one, or one opened while a
// transaction that someone else began runs, adds its writes to the outer one.
// A failed commit is rolled back (the connection logs the failure): its
// replies are lost as they would be had their writes failed.
class ReplyTransaction
{
public:
    // Told whether what a reply wrote is in the file.
    using Settled = std::function<void(bool stored)>;

    ReplyTransaction();
    ~ReplyTransaction();

    ReplyTransaction(const ReplyTransaction &) = delete;
    ReplyTransaction &operator=(const ReplyTransaction &) = delete;

    // Runs `settled` once the commit that keeps or loses what the current reply
    // has written so far is done: at once when nothing is held open, else when
    // its reply or its batch ends. For what must not be announced before it is
    // stored.
    static void whenSettled(Settled settled);

    // A number of its own for each read batch's writes, from the batch's beginning
    // until it ends or an event loop runs inside it; 0 outside them. Only replies
    // write meanwhile: what a reply reads of rows no reply writes (a room's
    // address) may be kept while the number stays, and is read again after.
    static quint64 batchSpan();

private:
    friend class ReplyBatch;

    enum class Kind {
        Joined,    // inside another reply: its writes are the outer one's
        Savepoint, // a reply of a read batch, in the batch's transaction
        Own,       // a transaction of its own
        Foreign,   // inside a transaction someone else began, or none could begin
    };

    // A read batch begins: its transaction is held open for what its frames cause.
    static void batchBegins();
    // It ends: what it held is committed.
    static void batchEnds();
    // Before a write that no transaction holds: inside a batch, the batch's begins.
    static void beforeWrite();
    // An event loop runs: what it serves is not the batch's, nor waits for its commit.
    static void loopRuns();
    // Commits what a read batch holds open, if anything.
    static void commitHeld();
    static void beginHeld();
    // Has the held transaction committed before the connection closes, another
    // transaction begins, or an event loop runs inside the batch.
    static void watchForOthers();
    // Ends the held transaction with the commit's outcome (false: it is gone) and
    // tells everything whose writes it decided.
    static void endHeld(bool stored);
    static void settle(std::vector<Settled> &settled, bool stored);

    Kind m_kind = Kind::Foreign;
    ReplyTransaction *m_outer = nullptr;
    // The held transaction this reply began in; a savepoint of an earlier one is gone.
    int m_generation = 0;
    int m_failures = 0;
    std::vector<Settled> m_settled;
};
