#include "storage/replytransaction.h"

#include "storage/cppsqlite3db.h"

#include <QAbstractEventDispatcher>

namespace {

// The innermost live reply; the outer ones are reached through it.
ReplyTransaction *s_innermost = nullptr;
// Writes made now are a read batch's: from its beginning until it ends or an
// event loop runs inside it (what that loop serves is not the batch's).
bool s_batchWrites = false;
// A transaction that a read batch began is open, its commit shared by the batch's replies.
bool s_holding = false;
// Numbers the read batches' spans of writes (batchSpan).
quint64 s_spans = 0;
// Moves on whenever a held transaction ends.
int s_generation = 0;
// Of the held transaction's replies that have ended: told once it is committed.
std::vector<ReplyTransaction::Settled> s_heldSettled;

} // namespace

ReplyTransaction::ReplyTransaction()
    : m_outer(s_innermost)
{
    // SQLite ends a transaction itself on a full disk or a failing one.
    if (s_holding && !g_cppSQLite3DB.inTransaction())
        endHeld(false);
    s_innermost = this;
    if (m_outer && m_outer->m_generation == s_generation) {
        m_kind = Kind::Joined;
    } else {
        // A file the batch could not take is not waited for twice.
        bool triedHeld = false;
        if (!s_holding && s_batchWrites && !g_cppSQLite3DB.inTransaction()) {
            beginHeld();
            triedHeld = true;
        }
        if (s_holding)
            m_kind = g_cppSQLite3DB.execKept(QStringLiteral("savepoint reply")) ? Kind::Savepoint : Kind::Foreign;
        else if (triedHeld || g_cppSQLite3DB.inTransaction())
            m_kind = Kind::Foreign;
        else
            m_kind = g_cppSQLite3DB.beginTransaction() ? Kind::Own : Kind::Foreign;
    }
    m_generation = s_generation;
    m_failures = g_cppSQLite3DB.failureCount();
}

ReplyTransaction::~ReplyTransaction()
{
    s_innermost = m_outer;
    std::vector<Settled> settled;
    settled.swap(m_settled);
    switch (m_kind) {
    case Kind::Joined:
        if (m_outer) {
            for (Settled &entry : settled)
                m_outer->m_settled.push_back(std::move(entry));
        }
        return;
    case Kind::Foreign:
        // Written as far as this reply goes; the transaction is someone else's.
        settle(settled, true);
        return;
    case Kind::Own: {
        const bool stored = g_cppSQLite3DB.commitTransaction();
        if (!stored)
            g_cppSQLite3DB.rollbackTransaction();
        settle(settled, stored);
        return;
    }
    case Kind::Savepoint:
        break;
    }
    // The held transaction ended while this reply ran (an event loop inside it):
    // what it wrote before was decided then, what it wrote since went as it came.
    if (m_generation != s_generation) {
        settle(settled, true);
        return;
    }
    if (!g_cppSQLite3DB.inTransaction()) {
        endHeld(false);
        settle(settled, false);
        return;
    }
    // The failed statement was logged (a refused write once per kind): its reply's other writes go too.
    if (g_cppSQLite3DB.failureCount() > m_failures) {
        g_cppSQLite3DB.execSql(QStringLiteral("rollback to reply"));
        g_cppSQLite3DB.execSql(QStringLiteral("release reply"));
        settle(settled, false);
        return;
    }
    g_cppSQLite3DB.execKept(QStringLiteral("release reply"));
    for (Settled &entry : settled)
        s_heldSettled.push_back(std::move(entry));
}

void ReplyTransaction::whenSettled(Settled settled)
{
    if (!settled)
        return;
    if (s_innermost)
        s_innermost->m_settled.push_back(std::move(settled));
    else if (s_holding)
        s_heldSettled.push_back(std::move(settled));
    else
        settled(true);
}

void ReplyTransaction::batchBegins()
{
    watchForOthers();
    // The transaction begins with the batch's first write, not before: it takes
    // the file's write lock, which a batch that only reads must not keep from
    // another connection (a deletion's pieces); and the reads before that write
    // hold no lock that would keep the transaction from waiting for it.
    s_batchWrites = true;
    ++s_spans;
}

quint64 ReplyTransaction::batchSpan()
{
    return s_batchWrites ? s_spans : 0;
}

void ReplyTransaction::batchEnds()
{
    // A batch delivered inside another (by an event loop) ends the outer one's writes too.
    s_batchWrites = false;
    commitHeld();
}

void ReplyTransaction::beforeWrite()
{
    if (s_batchWrites && !s_holding)
        beginHeld();
}

void ReplyTransaction::watchForOthers()
{
    static bool watchingConnection = false;
    static QAbstractEventDispatcher *watchedLoop = nullptr;
    if (!watchingConnection) {
        watchingConnection = true;
        // Whoever closes the file or begins a transaction finds nothing of a batch held open.
        QObject::connect(&g_cppSQLite3DB, &CppSQLite3DB::signalsClosing, [] {
            // What comes after it in the batch may be on another project's file.
            s_batchWrites = false;
            commitHeld();
        });
        QObject::connect(&g_cppSQLite3DB, &CppSQLite3DB::signalsTransactionBegins, [] { commitHeld(); });
        // A write outside any reply's unit (a tile's sentence) is the batch's too.
        g_cppSQLite3DB.setBeforeWrite(&ReplyTransaction::beforeWrite);
    }
    // An event loop run inside a delivery serves the user's input, timers and
    // others: their writes are not the batch's, and must not wait for it.
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    if (loop && loop != watchedLoop) {
        watchedLoop = loop;
        QObject::connect(loop, &QAbstractEventDispatcher::awake, [] { loopRuns(); });
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, [] { loopRuns(); });
    }
}

void ReplyTransaction::loopRuns()
{
    s_batchWrites = false;
    commitHeld();
}

void ReplyTransaction::beginHeld()
{
    s_holding = g_cppSQLite3DB.beginTransaction();
    // A file the batch could not take (held past the wait, refused): its later
    // writes run one by one, each waiting once, not once more for the batch.
    if (!s_holding)
        s_batchWrites = false;
}

void ReplyTransaction::commitHeld()
{
    if (!s_holding)
        return;
    const bool stored = g_cppSQLite3DB.commitTransaction();
    if (!stored)
        g_cppSQLite3DB.rollbackTransaction();
    endHeld(stored);
}

void ReplyTransaction::endHeld(bool stored)
{
    if (!s_holding)
        return;
    s_holding = false;
    const int ended = s_generation++;
    std::vector<Settled> settled;
    settled.swap(s_heldSettled);
    // Replies still running in it: what they wrote so far went with it.
    for (ReplyTransaction *reply = s_innermost; reply; reply = reply->m_outer) {
        if (reply->m_generation != ended)
            continue;
        for (Settled &entry : reply->m_settled)
            settled.push_back(std::move(entry));
        reply->m_settled.clear();
    }
    settle(settled, stored);
}

void ReplyTransaction::settle(std::vector<Settled> &settled, bool stored)
{
    for (Settled &entry : settled)
        entry(stored);
    settled.clear();
}
