#pragma once

// How long the GUI thread stands still, for the benchmarks: the worst lateness
// of a 10 ms timer on it between start() and stop(). A stall that the last
// tick has not seen yet counts at stop().

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <functional>

class StallMeter
{
public:
    StallMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(int(kPeriodNs / 1000000));
        QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_last - kPeriodNs > m_worst) {
                m_worst = now - m_last - kPeriodNs;
                m_worstAt = m_last;
            }
            m_last = now;
            ++m_ticks;
            if (onTick)
                onTick(now);
        });
    }

    void start()
    {
        m_last = m_worst = m_worstAt = m_tail = m_total = 0;
        m_ticks = 0;
        m_clock.start();
        m_tick.start();
    }

    void stop()
    {
        m_total = m_clock.nsecsElapsed();
        m_tail = m_total - m_last - kPeriodNs;
        m_tick.stop();
    }

    // All in milliseconds. The worst counts the tail; worstBeforeTail does not.
    double totalMs() const { return m_total / 1e6; }
    double worstMs() const { return qMax(m_worst, m_tail) / 1e6; }
    double worstBeforeTailMs() const { return m_worst / 1e6; }
    double tailMs() const { return m_tail / 1e6; }
    // When the worst stall began, counted from start().
    double worstAtMs() const { return (m_tail > m_worst ? m_last : m_worstAt) / 1e6; }
    int ticks() const { return m_ticks; }

    // Called at each tick with the nanoseconds since start().
    std::function<void(qint64)> onTick;

private:
    static constexpr qint64 kPeriodNs = 10000000;

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_worstAt = 0;
    qint64 m_tail = 0;
    qint64 m_total = 0;
    int m_ticks = 0;
};

// Runs `begin` inside an event loop that the meter measures, until the sender
// has emitted the signal, which carries a text; the texts that came by then.
template <class Sender, class Signal>
QStringList measureUntil(StallMeter &meter, Sender *sender, Signal signal, const std::function<void()> &begin)
{
    QStringList said;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&](const QString &text) {
        said << text;
        // Whatever the same turn still says comes along.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    meter.start();
    QTimer::singleShot(0, &loop, begin);
    loop.exec();
    meter.stop();
    return said;
}
