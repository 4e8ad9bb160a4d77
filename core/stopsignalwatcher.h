#pragma once

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, `systemctl stop`, Ctrl+C in a
// terminal) brought onto the GUI thread as a Qt signal, so that the application
// can end the way its Exit does and write what still waits. The handler only
// writes the signal's number, one byte, into a pipe whose read end a socket
// notifier watches: nothing else is safe inside a signal handler. A signal that
// is ignored when the watcher starts (nohup) stays ignored.

#include <QObject>

class QSocketNotifier;

class StopSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit StopSignalWatcher(QObject *parent = nullptr);
    // Gives the signals back to what handled them before.
    ~StopSignalWatcher() override;

    // The first stop signal that arrived, 0 while none has.
    int stopSignal() const { return m_signal; }
    bool stopRequested() const { return m_signal != 0; }

signals:
    // Once, for the first signal; the ones after it find the stop running.
    void signalsStop(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};
