#pragma once

// Lets a debug line that can come in floods through at most once a period.
// The first line after a quiet period is written at once; the ones within the
// period after it are only counted, and the next line written says how many.

#include <QtGlobal>

#include <functional>

class LogThrottle
{
public:
    explicit LogThrottle(qint64 periodMs = 1000);

    // True when the line is to be written now; `held` is then the number of
    // lines held back since the last one written.
    bool pass(qint64 &held);

    // Test seam: the clock in milliseconds that every throttle reads; an
    // empty function puts the steady clock back.
    static void setClock(std::function<qint64()> clock);

private:
    qint64 m_periodMs;
    bool m_written = false;
    qint64 m_lastWrittenMs = 0;
    qint64 m_held = 0;
};
