#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

struct BusReply;
struct DeviceVersion;

// The polling idiom every device tile shares. A refresh sends the first
// outstanding read at once and resends what is still outstanding every period
// (1000 ms); a good reply clears the try count and sends the next read at once.
// A command stops the polling, goes out at once and is resent by its own timer.
// Either gives up after ten unanswered sends: the next tick reports "%s lost
// connection" and stops. Owners start the n-th tile n x 100 ms after the first
// (startRefreshDelayed) and watch isRefreshFinished every 100 ms.
//
// A refresh first reads the model and firmware of each of the tile's devices
// (versionSources); each answer is handed to takeVersion, counts as progress
// and sends the next read at once. The tile's sendRead starts with
// sendVersionRead and goes on to the state once it returns false.
//
// A tile takes bus traffic only while it is visible, unless it stands hidden
// behind a 3D view (inOverlay). What the link delivers is read once for all
// tiles and handed, packet by packet, to each tile that may take it, in the
// order the tiles were made.
class PollingTile : public QWidget
{
    Q_OBJECT

public:
    ~PollingTile() override;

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

protected:
    PollingTile(bool inOverlay, QWidget *parent);

    // A device whose model and firmware a refresh reads; slot 0 to 7.
    struct VersionSource
    {
        int slot;
        int subnet;
        int device;
    };

    // Sends the first read still outstanding (or marks the poll finished when
    // there is nothing to read).
    virtual void sendRead() = 0;
    // Sends the pending command.
    virtual void sendCommand() = 0;
    // The devices whose model and firmware a refresh reads first, in order.
    virtual QList<VersionSource> versionSources() const = 0;
    // The model and firmware of a slot's device arrived: the tile keeps them.
    virtual void takeVersion(int slot, const DeviceVersion &version) = 0;
    // One packet addressed to this application, other than a model and
    // firmware answer; the tile checks its source.
    virtual void handleReply(const BusReply &reply) = 0;
    // The sources (subnet << 8 | device) of every packet the tile may take,
    // version answers included; empty for a tile that may take any source. A
    // packet goes only to the tiles of its source: a page of hundreds of tiles
    // is not walked for each one.
    virtual QVector<quint16> replySources() const { return {}; }
    // The tile's replySources have changed.
    static void replySourcesChanged();
    // Forgets the tile's own read and answer progress (stopRefresh).
    virtual void clearProgress() {}
    virtual void showOfflineMarks() {}
    virtual void hideOfflineMarks() {}
    // The name in the lost-connection message.
    virtual QString deviceName() const = 0;

    // Sends the model and firmware read of the first device not yet known;
    // false when every one is known.
    bool sendVersionRead();
    bool versionKnown(int slot) const { return m_versionKnown & (1u << slot); }

    bool finished() const { return m_finished; }
    void setFinished() { m_finished = true; }
    quint8 tries() const { return m_tries; }
    // Progress: the next send starts a new count.
    void resetTries() { m_tries = 0; }
    // A slider moved: the command goes out one period after the last movement.
    void restartCommandTimer();

private:
    // Hands each packet of a delivered buffer to the tiles that take it.
    static void deliver(quint8 *buffer, qlonglong length);
    void takeReply(const BusReply &reply);
    // The guards of a tick; false when the cycle has ended (and its timer stopped).
    bool tickMaySend(QTimer &timer);
    // A model and firmware answer from one of versionSources; false for any other packet.
    bool takeVersionReply(const BusReply &reply);

    bool m_inOverlay;
    bool m_finished = false;
    quint8 m_tries = 0;
    quint8 m_versionKnown = 0;  // one bit per slot
    QTimer m_pollTimer;
    QTimer m_commandTimer;
    QTimer m_startTimer;
};
