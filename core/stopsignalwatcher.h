#pragma once

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, `systemctl stop`, Ctrl+C in a
// terminal) brought onto the GUI thread as a Qt signal, so that the application
// can end the way its Exit does and write what still waits. The handler only
// writes the signal's number, one byte, into a pipe whose read end a socket
// notifier watches: nothing else is safe inside a signal handler. A signal that
// is ignored when the watcher starts (nohup) stays ignored.
//
// From the first stop signal on, a stop is pending until the process ends; the
// handler itself knows it, since the GUI thread that reads the pipe may be stuck
// (an X server that stopped answering). A second stop signal, of any of the three,
// then ends the process at once by that signal's own default action: Ctrl+C
// pressed again, or a service manager repeating SIGTERM, must end a hung
// application.

#include <QObject>

class QSocketNotifier;

class StopSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Starts with no stop pending.
    explicit StopSignalWatcher(QObject *parent = nullptr);
    // Gives the signals back to what handled them before.
    ~StopSignalWatcher() override;

    // The first stop signal that arrived, 0 while none has.
    int stopSignal() const { return m_signal; }
    bool stopRequested() const { return m_signal != 0; }
    // True as soon as the handler has taken the first stop signal, before the GUI
    // thread has read it: the next one ends the process.
    static bool stopPending();

signals:
    // Once, for the first signal; a second one ends the process before it is read.
    void signalsStop(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};
