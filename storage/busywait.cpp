/*
 * Paces SQLite's busy handler in short sleeps until a limit or a cancel flag ends the wait. The
 * handler's first try starts the clock, unless a Span already has, so calls within a Span share
 * one limit.
 */
#include "storage/busywait.h"

#include <sqlite3.h>

void BusyWait::setLimit(int ms, const std::atomic<bool> *cancel)
{
    m_limitMs = qMax(0, ms);
    m_cancel = cancel;
}

// SQLite keeps the bare pointer, so this object must outlive the connection's use of the handler.
void BusyWait::install(sqlite3 *db)
{
    if (db)
        sqlite3_busy_handler(db, &BusyWait::handler, this);
}

qint64 BusyWait::processNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

int BusyWait::handler(void *self, int tries)
{
    auto *wait = static_cast<BusyWait *>(self);
    if (tries == 0 && !wait->m_spanning)
        wait->start();
    // 1 makes SQLite try again; 0 makes it give up with a busy error.
    return wait->step() ? 1 : 0;
}

void BusyWait::start()
{
    m_since.start();
}

bool BusyWait::step()
{
    m_lastStepNs = processNs();
    if (m_cancel && m_cancel->load())
        return false;
    const qint64 left = m_limitMs - m_since.elapsed();
    if (left <= 0)
        return false;
    // Never sleeps past the limit: with 1 ms left it sleeps 1, not 2.
    sqlite3_sleep(int(qMin<qint64>(kStepMs, left)));
    return true;
}

BusyWait::Span::Span(BusyWait &wait, int ms)
    : m_wait(wait), m_limitMs(wait.m_limitMs)
{
    if (ms >= 0)
        m_wait.m_limitMs = ms;
    m_wait.start();
    m_wait.m_spanning = true;
}

BusyWait::Span::~Span()
{
    m_wait.m_spanning = false;
    m_wait.m_limitMs = m_limitMs;
    m_wait.ended();
}
