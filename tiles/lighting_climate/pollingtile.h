#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

struct BusReply;

// The polling idiom every device tile shares. A refresh sends the first
// outstanding read at once and resends what is still outstanding every period
// (1000 ms); a good reply clears the try count and sends the next read at once.
// A command stops the polling, goes out at once and is resent by its own timer.
// Either gives up after ten unanswered sends: the next tick reports "%s lost
// connection" and stops. Owners start the n-th tile n x 100 ms after the first
// (startRefreshDelayed) and watch isRefreshFinished every 100 ms.
//
// A tile takes bus traffic only while it is visible, unless it stands hidden
// behind a 3D view (inOverlay).
class PollingTile : public QWidget
{
    Q_OBJECT

public:
    // Stops a running refresh, then starts one after ms (at once for 0 or less).
    void startRefreshDelayed(int ms);
    // The refresh (or command) completed, or ten sends went unanswered.
    bool isRefreshFinished() const;
    // Ten sends went unanswered and nothing has answered since.
    bool isConnectionLost() const;
    // Stops the polling, sends the command at once and resends it until answered.
    void startSetStatus();

    bool inOverlay() const { return m_inOverlay; }
    bool isPolling() const { return m_pollTimer.isActive() || m_startTimer.isActive(); }
    bool isCommanding() const { return m_commandTimer.isActive(); }

    // Test seam: the period of the poll and command timers.
    static void setTimerPeriod(int ms);
    static int timerPeriod();

public slots:
    void startRefresh();
    void stopRefresh();

protected slots:
    void slotsGetStatus();
    void slotsSetStatus();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);

protected:
    PollingTile(bool inOverlay, QWidget *parent);

    // Sends the first read still outstanding (or marks the poll finished when
    // there is nothing to read).
    virtual void sendRead() = 0;
    // Sends the pending command.
    virtual void sendCommand() = 0;
    // One packet addressed to this application; the tile checks its source.
    virtual void handleReply(const BusReply &reply) = 0;
    // Forgets the tile's own read and answer progress (stopRefresh).
    virtual void clearProgress() {}
    virtual void showOfflineMarks() {}
    virtual void hideOfflineMarks() {}
    // The name in the lost-connection message.
    virtual QString deviceName() const = 0;

    bool finished() const { return m_finished; }
    void setFinished() { m_finished = true; }
    quint8 tries() const { return m_tries; }
    // Progress: the next send starts a new count.
    void resetTries() { m_tries = 0; }
    // A slider moved: the command goes out one period after the last movement.
    void restartCommandTimer();

private:
    // The guards of a tick; false when the cycle has ended (and its timer stopped).
    bool tickMaySend(QTimer &timer);

    bool m_inOverlay;
    bool m_finished = false;
    quint8 m_tries = 0;
    QTimer m_pollTimer;
    QTimer m_commandTimer;
    QTimer m_startTimer;
};
