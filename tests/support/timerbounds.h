#pragma once

// Bounds for tests that check when a timer fired: only the least time, never an
// upper bound (a loaded machine may always be late).

#include <QtGlobal>

// The least time a timer of `ms` may take: Qt's coarse timers may fire up to 5 %
// early, and the early time is rounded to whole milliseconds.
inline qint64 minimumPeriodNs(int ms)
{
    return qint64(ms) * 950000 - 1000000;
}
