#include "core/busreader.h"

#include "core/busframe.h"

#include <QDebug>
#include <QStringList>

#include <cerrno>

#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The system's count of datagrams it dropped for the socket since it was made
// (a full buffer among them); it stays where it was when it cannot be read.
quint32 systemDrops(int descriptor, quint32 earlier)
{
    quint32 memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_MEMINFO, memory, &size) != 0
        || size <= socklen_t(SK_MEMINFO_DROPS * sizeof memory[0]))
        return earlier;
    return memory[SK_MEMINFO_DROPS];
}

void signalEvent(int descriptor)
{
    const quint64 one = 1;
    // A counter already set keeps the reader's word: nothing is lost when this fails.
    [[maybe_unused]] const ssize_t written = ::write(descriptor, &one, sizeof one);
}

void clearEvent(int descriptor)
{
    quint64 count = 0;
    [[maybe_unused]] const ssize_t read = ::read(descriptor, &count, sizeof count);
}

// The device a BusPacket's head names as its sender (subnet << 8 | device); -1 for anything else.
int senderOf(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    if (bytes.size() <= 18 || data[14] != 0xAA || data[15] != 0xAA)
        return -1;
    return (data[17] << 8) | data[18];
}

// A panel's universal switch: an alarm or a service message.
bool isPanelFrame(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    return bytes.size() > 22 && BusFrame::readU16(data + 21) == Opcode::UniversalSwitch
        && isBusPacket(data, bytes.size());
}

} // namespace

BusReader::BusReader()
    : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_ready(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wake < 0 || m_ready < 0)
        qWarning() << "The bus link cannot read on a thread of its own:" << qt_error_string(errno);
}

BusReader::~BusReader()
{
    stop();
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_ready >= 0)
        ::close(m_ready);
}

void BusReader::watch(int descriptor, Socket socket)
{
    if (descriptor < 0 || m_wake < 0 || m_ready < 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watched.push_back({descriptor, socket, systemDrops(descriptor, 0)});
    }
    if (m_thread.joinable()) {
        wake();
        return;
    }
    m_thread = std::thread(&BusReader::run, this);
    // Named here rather than by itself, so that it has its name from the start.
    ::pthread_setname_np(m_thread.native_handle(), "bus reader");
}

void BusReader::stop()
{
    end(false);
}

std::deque<BusReader::Datagram> BusReader::stopKeepingPanelFrames()
{
    return end(true);
}

std::deque<BusReader::Datagram> BusReader::end(bool keepPanelFrames)
{
    if (m_thread.joinable()) {
        m_stopping = true;
        wake();
        m_thread.join();
        m_stopping = false;
    }
    std::deque<Datagram> kept;
    qint64 unread = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watched.clear();
        unread = m_replies;
        for (PanelFrame &frame : m_panelLane) {
            if (keepPanelFrames)
                kept.push_back(std::move(frame.datagram));
            else
                ++unread;
        }
        m_queue.clear();
        m_queueFront = 0;
        m_repliesOf.clear();
        m_replies = 0;
        m_queuedBytes = 0;
        m_panelLane.clear();
        m_inPanelLane.clear();
        m_panelLaneBytes = 0;
        m_panelRun = 0;
    }
    if (m_ready >= 0)
        clearEvent(m_ready);
    logLosses(unread);
    return kept;
}

void BusReader::clearReady()
{
    clearEvent(m_ready);
}

bool BusReader::take(Datagram &datagram)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_panelLane.empty()) {
        // A long run of panel frames lets a waiting reply through, unless its
        // device's own panel frames are still ahead of it.
        if (m_panelRun >= kPanelRun && m_replies > 0) {
            dropMovedFront();
            const int device = m_queue.front().device;
            if (device < 0 || m_inPanelLane.count(device) == 0) {
                m_panelRun = 0;
                takeReply(datagram);
                return true;
            }
        }
        ++m_panelRun;
        takePanelFrame(datagram);
        return true;
    }
    m_panelRun = 0;
    if (m_replies == 0)
        return false;
    takeReply(datagram);
    return true;
}

void BusReader::dropMovedFront()
{
    while (!m_queue.empty() && m_queue.front().moved) {
        m_queue.pop_front();
        ++m_queueFront;
        m_queuedBytes -= kEntryCost;
    }
}

void BusReader::takeReply(Datagram &datagram)
{
    dropMovedFront();
    Waiting &first = m_queue.front();
    datagram = std::move(first.datagram);
    if (first.device >= 0) {
        const auto of = m_repliesOf.find(first.device);
        of->second.pop_front();
        if (of->second.empty())
            m_repliesOf.erase(of);
    }
    m_queue.pop_front();
    ++m_queueFront;
    --m_replies;
    m_queuedBytes -= datagram.bytes.size() + kEntryCost;
}

void BusReader::takePanelFrame(Datagram &datagram)
{
    PanelFrame &first = m_panelLane.front();
    datagram = std::move(first.datagram);
    const auto count = m_inPanelLane.find(first.device);
    if (--count->second == 0)
        m_inPanelLane.erase(count);
    m_panelLane.pop_front();
    m_panelLaneBytes -= datagram.bytes.size() + kEntryCost;
}

bool BusReader::hasQueued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replies > 0 || !m_panelLane.empty();
}

void BusReader::setQueueLimit(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queueLimit = bytes;
}

void BusReader::setHeld(bool held)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_held = held;
    wake();
    if (held && m_thread.joinable())
        m_holdTaken.wait(lock, [this] { return m_holding; });
}

void BusReader::wake()
{
    signalEvent(m_wake);
}

void BusReader::run()
{
    std::vector<char> buffer(BusFrame::kBufferSize);
    std::vector<Watched> watched;
    std::vector<pollfd> polled;
    while (!m_stopping) {
        bool held = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            watched = m_watched;
            held = m_holding = m_held;
        }
        if (held)
            m_holdTaken.notify_all();
        polled.assign(1, pollfd{m_wake, POLLIN, 0});
        if (!held) {
            for (const Watched &socket : watched)
                polled.push_back(pollfd{socket.descriptor, POLLIN, 0});
        }
        // While losses wait for the end of their burst, the wait ends when it would be quiet.
        int timeoutMs = -1;
        if (m_lostBySystem + m_lostByQueue > 0) {
            const auto quietAt = m_lastLoss + std::chrono::milliseconds(kLossQuietMs);
            timeoutMs = int(qMax<qint64>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(quietAt - Clock::now()).count() + 1));
        }
        const int ready = ::poll(polled.data(), nfds_t(polled.size()), timeoutMs);
        if (ready < 0 && errno != EINTR) {
            qWarning() << "The bus link's reader stops:" << qt_error_string(errno);
            return;
        }
        if (ready > 0 && polled[0].revents != 0)
            clearEvent(m_wake);
        for (size_t i = 1; ready > 0 && i < polled.size() && !m_stopping; ++i) {
            if (polled[i].revents != 0)
                drain(watched[i - 1], buffer);
        }
        if (m_lostBySystem + m_lostByQueue > 0
            && Clock::now() - m_lastLoss >= std::chrono::milliseconds(kLossQuietMs))
            logLosses(0);
    }
}

void BusReader::drain(const Watched &watched, std::vector<char> &buffer)
{
    // Until the socket is empty, or the reading stops: a flood must not keep a stop waiting.
    while (!m_stopping) {
        sockaddr_in from = {};
        socklen_t fromSize = sizeof from;
        // MSG_TRUNC: the datagram's own size, also of one larger than the buffer.
        const ssize_t size = ::recvfrom(watched.descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                        reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            break;  // empty; or an error, which the read has taken
        }
        // Empty and oversized datagrams are no frames: dropped, not lost.
        if (size == 0 || size > ssize_t(buffer.size()))
            continue;
        Datagram datagram;
        datagram.bytes = QByteArray(buffer.data(), int(size));
        datagram.sender = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
        datagram.senderPort = ntohs(from.sin_port);
        datagram.socket = watched.socket;
        queue(std::move(datagram));
    }
    countSystemDrops(watched.descriptor);
}

void BusReader::queue(Datagram &&datagram)
{
    const qint64 cost = datagram.bytes.size() + kEntryCost;
    const int device = datagram.socket == Socket::Link ? senderOf(datagram.bytes) : -1;
    const bool panel = device >= 0 && isPanelFrame(datagram.bytes);
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = m_replies == 0 && m_panelLane.empty();
        // A panel frame that does not fit its lane waits in arrival order, as a reply does.
        if (!panel || !queuePanelFrame(datagram, device, cost)) {
            if (m_queuedBytes + cost > m_queueLimit) {
                lost(0, 1);
                return;
            }
            if (device >= 0)
                m_repliesOf[device].push_back(m_queueFront + m_queue.size());
            m_queue.push_back({std::move(datagram), device, false});
            ++m_replies;
            m_queuedBytes += cost;
        }
    }
    // Only the first of a run: the GUI thread takes the queue until it is empty.
    if (wasEmpty)
        signalEvent(m_ready);
}

bool BusReader::queuePanelFrame(Datagram &datagram, int device, qint64 cost)
{
    // The sender's replies still waiting go ahead of it, into the lane: its frames keep their order.
    const auto along = m_repliesOf.find(device);
    qint64 alongBytes = 0;
    if (along != m_repliesOf.end()) {
        for (const quint64 number : along->second)
            alongBytes += m_queue[size_t(number - m_queueFront)].datagram.bytes.size() + kEntryCost;
    }
    if (m_panelLaneBytes + alongBytes + cost > m_queueLimit / kPanelLaneShare)
        return false;
    if (along != m_repliesOf.end()) {
        for (const quint64 number : along->second) {
            Waiting &reply = m_queue[size_t(number - m_queueFront)];
            // Its place stays, empty, until the queue's front passes it.
            m_queuedBytes -= reply.datagram.bytes.size();
            reply.moved = true;
            m_panelLane.push_back({std::move(reply.datagram), device});
            --m_replies;
        }
        m_inPanelLane[device] += int(along->second.size());
        m_repliesOf.erase(along);
    }
    m_panelLane.push_back({std::move(datagram), device});
    ++m_inPanelLane[device];
    m_panelLaneBytes += alongBytes + cost;
    return true;
}

void BusReader::countSystemDrops(int descriptor)
{
    quint32 added = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Watched &socket : m_watched) {
            if (socket.descriptor != descriptor)
                continue;
            const quint32 drops = systemDrops(descriptor, socket.dropsSeen);
            added = drops - socket.dropsSeen;  // the count wraps around
            socket.dropsSeen = drops;
        }
    }
    if (added > 0)
        lost(added, 0);
}

void BusReader::lost(qint64 bySystem, qint64 byQueue)
{
    m_lostBySystem += bySystem;
    m_lostByQueue += byQueue;
    m_lastLoss = Clock::now();
}

void BusReader::logLosses(qint64 unread)
{
    const qint64 total = m_lostBySystem + m_lostByQueue + unread;
    if (total > 0) {
        QStringList parts;
        if (m_lostBySystem > 0)
            parts << QStringLiteral("%1 dropped by the system's full buffer").arg(m_lostBySystem);
        if (m_lostByQueue > 0)
            parts << QStringLiteral("%1 by the link's full queue").arg(m_lostByQueue);
        if (unread > 0)
            parts << QStringLiteral("%1 unread when the link closed").arg(unread);
        qWarning().noquote() << QStringLiteral("Bus link: %1 datagrams lost (%2)").arg(total).arg(parts.join(QStringLiteral(", ")));
    }
    m_lostBySystem = 0;
    m_lostByQueue = 0;
}
