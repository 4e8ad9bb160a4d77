#pragma once

// How long the GUI thread stood still while something ran: the worst lateness
// of a 10 ms timer between start and stop. For benchmarks, never for tests.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class StallMeter
{
public:
    StallMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = qMax(m_worst, now - m_last - kPeriod);
            m_last = now;
            ++m_ticks;
        });
    }

    void start()
    {
        m_last = 0;
        m_worst = 0;
        m_ticks = 0;
        m_clock.start();
        m_tick.start();
    }

    void stop()
    {
        m_total = m_clock.nsecsElapsed();
        // Lateness up to the end: a stall that the last tick did not see yet.
        m_worst = qMax(m_worst, m_total - m_last - kPeriod);
        m_tick.stop();
    }

    double totalMs() const { return m_total / 1e6; }
    double longestStallMs() const { return m_worst / 1e6; }
    int ticks() const { return m_ticks; }

private:
    static constexpr qint64 kPeriod = 10000000;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_total = 0;
    int m_ticks = 0;
};
