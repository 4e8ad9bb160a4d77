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
//
// A panel's switch frame (an alarm, a service message) waits in a lane of its
// own that the GUI thread takes first, so that it never waits behind a burst of
// replies. One device's frames keep their order: a panel frame takes its
// sender's replies still queued along ahead of it.

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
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
    // The panel frames' lane holds a quarter of the queue's bound: some 10,000
    // presses, more than any building's panels send, and little to deliver at a stop.
    static constexpr int kPanelLaneShare = 4;
    // After this many panel frames in a row, a waiting reply is taken: a flood
    // of fake presses slows the replies but never stops them.
    static constexpr int kPanelRun = 63;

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
    // Ends the thread as stop() does, but hands back the panel frames' lane (and
    // the replies it took along), in their order; only the rest is dropped.
    std::deque<Datagram> stopKeepingPanelFrames();

    // Readable once a datagram comes into an empty queue; clearReady() before taking.
    int readyDescriptor() const { return m_ready; }
    void clearReady();
    // The oldest panel frame, else the oldest datagram of the queue; false when it is empty.
    bool take(Datagram &datagram);
    bool hasQueued() const;

    // Test seams: a smaller bound of the queue (the panel frames' lane a share of it),
    // and a thread that reads nothing while held (a hold returns once the thread has
    // stopped reading).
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
    // A reply waiting in arrival order; `moved` once a panel frame of its sender took it along.
    struct Waiting
    {
        Datagram datagram;
        int device = -1;  // the sending device (subnet << 8 | device), -1 when none is told
        bool moved = false;
    };
    struct PanelFrame
    {
        Datagram datagram;
        int device = -1;
    };

    void run();
    void wake();
    void drain(const Watched &watched, std::vector<char> &buffer);
    void queue(Datagram &&datagram);
    bool queuePanelFrame(Datagram &datagram, int device, qint64 cost);
    void takeReply(Datagram &datagram);
    void takePanelFrame(Datagram &datagram);
    void dropMovedFront();
    // Ends the thread and empties the queue, handing back the panel lane when kept.
    std::deque<Datagram> end(bool keepPanelFrames);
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
    std::deque<Waiting> m_queue;
    quint64 m_queueFront = 0;  // the arrival number of m_queue's first entry
    // Arrival numbers of each device's replies still in m_queue, oldest first.
    std::unordered_map<int, std::deque<quint64>> m_repliesOf;
    qint64 m_replies = 0;  // in m_queue and not moved
    qint64 m_queuedBytes = 0;
    qint64 m_queueLimit = kQueueBytes;
    std::deque<PanelFrame> m_panelLane;
    // Panel-lane frames of each device: a reply of a device with frames there waits behind them.
    std::unordered_map<int, int> m_inPanelLane;
    qint64 m_panelLaneBytes = 0;
    int m_panelRun = 0;

    // The thread's alone while it runs; stop() reads them once it has ended.
    qint64 m_lostBySystem = 0;
    qint64 m_lostByQueue = 0;
    Clock::time_point m_lastLoss;
};
