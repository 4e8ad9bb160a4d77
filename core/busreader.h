#pragma once

// Reads the bus link's UDP sockets on a thread of its own, as datagrams arrive,
// into a bounded queue that the GUI thread takes in its own read batches. A
// burst then waits in the application rather than in the system's buffer,
// which holds a few hundred datagrams, however long a batch's commit keeps the
// GUI thread.
//
// Nothing of Qt runs on the thread: it polls the descriptors of sockets the GUI
// thread made and still owns (and sends by), and tells the GUI thread of a queue
// that was empty by a descriptor the GUI thread watches. Datagrams lost to the
// queue's bound or to the system's full buffer are counted and logged, one line
// for each burst: once no further loss has come for kLossQuietMs, and when the
// reading stops.

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class BusReader
{
public:
    // Which of the link's sockets a datagram came by.
    enum class Socket { Link, Relay };

    struct Datagram
    {
        QByteArray bytes;
        quint32 sender = 0;  // IPv4, host order: the link's sockets speak IPv4 only
        quint16 senderPort = 0;
        Socket socket = Socket::Link;
    };

    // What the queue holds at most, each datagram counted with kEntryCost beside
    // its bytes: some 40,000 light replies, ten times what a 4 MiB system buffer
    // takes of them, and small under an endless flood.
    static constexpr qint64 kQueueBytes = 4 * 1024 * 1024;
    static constexpr qint64 kEntryCost = 64;
    static constexpr int kLossQuietMs = 1000;

    BusReader();
    ~BusReader();
    BusReader(const BusReader &) = delete;
    BusReader &operator=(const BusReader &) = delete;

    // Reads the socket from now on; the first starts the thread. The caller keeps
    // the socket open until stop() has returned.
    void watch(int descriptor, Socket socket);
    // Ends the thread at once and forgets the sockets. What the queue still holds
    // is dropped, and counted among the losses logged now.
    void stop();

    // Readable once a datagram comes into an empty queue; clearReady() before taking.
    int readyDescriptor() const { return m_ready; }
    void clearReady();
    // The oldest datagram of the queue; false when it is empty.
    bool take(Datagram &datagram);
    bool hasQueued() const;

    // Test seams: a smaller bound of the queue, and a thread that reads nothing
    // while held (a hold returns once the thread has stopped reading).
    void setQueueLimit(qint64 bytes);
    void setHeld(bool held);

private:
    struct Watched
    {
        int descriptor;
        Socket socket;
        quint32 dropsSeen;  // the system's count of the socket's drops when last asked
    };
    using Clock = std::chrono::steady_clock;

    void run();
    void wake();
    void drain(const Watched &watched, std::vector<char> &buffer);
    void queue(Datagram &&datagram);
    void countSystemDrops(int descriptor);
    void lost(qint64 bySystem, qint64 byQueue);
    void logLosses(qint64 unread);

    int m_wake = -1;   // eventfd: new sockets, held or stop for the thread
    int m_ready = -1;  // eventfd: a datagram in an empty queue, for the GUI thread
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};

    mutable std::mutex m_mutex;
    bool m_held = false;
    bool m_holding = false;  // the thread reads nothing until m_held is cleared
    std::condition_variable m_holdTaken;
    std::vector<Watched> m_watched;
    std::deque<Datagram> m_queue;
    qint64 m_queuedBytes = 0;
    qint64 m_queueLimit = kQueueBytes;

    // The thread's alone while it runs; stop() reads them once it has ended.
    qint64 m_lostBySystem = 0;
    qint64 m_lostByQueue = 0;
    Clock::time_point m_lastLoss;
};
