/*
 * Decides by a millisecond clock whether a line may be written, and counts those refused. The
 * clock function is shared by all throttles, and nothing here is locked.
 */
#include "core/logthrottle.h"

#include <chrono>

namespace {

std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 nowMs()
{
    if (testClock())
        return testClock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

LogThrottle::LogThrottle(qint64 periodMs)
    : m_periodMs(periodMs)
{
}

// With a period of 1000, lines at 0, 300, 900 and 1000 ms pass, wait, wait and pass with held = 2.
// On false, held is left untouched.
bool LogThrottle::pass(qint64 &held)
{
    const qint64 now = nowMs();
    // A clock set back (a test's) starts a new period.
    if (m_written && now >= m_lastWrittenMs && now - m_lastWrittenMs < m_periodMs) {
        ++m_held;
        return false;
    }
    held = m_held;
    m_held = 0;
    m_written = true;
    m_lastWrittenMs = now;
    return true;
}

void LogThrottle::setClock(std::function<qint64()> clock)
{
    testClock() = std::move(clock);
}
