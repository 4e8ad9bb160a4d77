#pragma once

// How a connection waits for a file that another connection holds (a commit, a
// checkpoint, another program's read): in short steps, so that a waiter takes
// the file soon after it is let go, up to a limit, and not at all once a
// cancel flag turns. One wait serves SQLite's busy handler and the loops
// around the calls that do not call it (a turn of the journal mode), so that
// a step that the handler gave up on is not waited for once more.

#include <QElapsedTimer>
#include <QtGlobal>

#include <atomic>

struct sqlite3;

class BusyWait
{
public:
    // SQLite's own figure for a connection's wait.
    static constexpr int kDefaultLimitMs = 5000;
    static constexpr int kStepMs = 2;

    explicit BusyWait(int limitMs = kDefaultLimitMs, const std::atomic<bool> *cancel = nullptr)
        : m_limitMs(qMax(0, limitMs)), m_cancel(cancel)
    {
    }
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

    // From the next wait on.
    void setLimit(int ms, const std::atomic<bool> *cancel);
    int limitMs() const { return m_limitMs; }

    // SQLite's waits on the connection go through this from now on.
    void install(sqlite3 *db);

    // One wait over several calls, for as long as the object lives: the limit
    // (the wait's own, when `ms` is negative) counts from now, and the busy
    // handler's waits within it draw on the same time.
    class Span
    {
    public:
        explicit Span(BusyWait &wait, int ms = -1);
        ~Span();
        Span(const Span &) = delete;
        Span &operator=(const Span &) = delete;

        // Sleeps one step; false once the time is spent or the wait cancelled.
        bool step() { return m_wait.step(); }

    private:
        BusyWait &m_wait;
        int m_limitMs;
    };

    // The last step of the wait under way, on a clock of the process (ns); 0
    // while none is. Another connection of the process reads it.
    qint64 lastStepNs() const { return m_lastStepNs; }
    // Whatever was waited for is over (the call that waited has returned).
    void ended() { m_lastStepNs = 0; }

    static qint64 processNs();

private:
    static int handler(void *self, int tries);
    void start();
    bool step();

    int m_limitMs;
    const std::atomic<bool> *m_cancel;
    QElapsedTimer m_since;
    // Set while a Span runs: the handler's first try does not start the wait over.
    bool m_spanning = false;
    std::atomic<qint64> m_lastStepNs{0};
};
