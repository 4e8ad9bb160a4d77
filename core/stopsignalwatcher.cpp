#include "core/stopsignalwatcher.h"

#include <QDebug>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Opened once and never closed: a signal that comes while a watcher goes
// must still find a pipe to write into.
int s_pipe[2] = {-1, -1};

struct sigaction s_previous[sizeof kStopSignals / sizeof kStopSignals[0]];
bool s_handled[sizeof kStopSignals / sizeof kStopSignals[0]] = {};

// Set by the handler on the first stop signal. An atomic exchange rather than a
// plain volatile flag: two signals may be taken by two threads at once, and exactly
// one of them must be the first. Lock-free, so safe inside a handler.
std::atomic<sig_atomic_t> s_stopPending{0};
static_assert(std::atomic<sig_atomic_t>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (s_stopPending.exchange(1) != 0) {
        // The stop is still pending, perhaps behind a GUI thread that no longer runs:
        // this signal ends the process by its default action. It stays blocked until
        // the handler returns, and then takes effect.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signalNumber, &byDefault, nullptr);
        ::raise(signalNumber);
        errno = savedErrno;
        return;
    }
    const char byte = char(signalNumber);
    // A full pipe already holds a stop: the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

bool openPipe()
{
    if (s_pipe[0] >= 0)
        return true;
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    s_pipe[0] = s_pipe[1] = -1;
    return false;
}

} // namespace

StopSignalWatcher::StopSignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (!openPipe()) {
        qWarning().noquote() << "Stop signals are not watched:" << std::strerror(errno);
        return;
    }
    // A stop that an earlier watcher took and never read is not this one's.
    char stale[16];
    while (::read(s_pipe[0], stale, sizeof stale) > 0) {
    }
    s_stopPending = 0;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignalWatcher::readSignals);

    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    // One stop handler at a time in a thread, so that first and second never interleave there.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kStopSignals)
        sigaddset(&action.sa_mask, signalNumber);
    // Calls that the signal interrupts go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
        struct sigaction current = {};
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        s_handled[i] = ::sigaction(kStopSignals[i], &action, &s_previous[i]) == 0;
    }
}

StopSignalWatcher::~StopSignalWatcher()
{
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
        if (s_handled[i])
            ::sigaction(kStopSignals[i], &s_previous[i], nullptr);
        s_handled[i] = false;
    }
}

bool StopSignalWatcher::stopPending()
{
    return s_stopPending != 0;
}

void StopSignalWatcher::readSignals()
{
    char bytes[16];
    ssize_t got;
    while ((got = ::read(s_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (m_signal != 0)
                continue;
            m_signal = bytes[i];
            qDebug() << "Stop signal" << m_signal << "- the application ends as by Exit";
            emit signalsStop(m_signal);
        }
    }
}
