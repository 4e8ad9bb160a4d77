#include "tiles/common/pollingtile.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/lightcommands.h"

namespace {

constexpr int kMaxSends = 10;
int s_timerPeriod = 1000;

} // namespace

PollingTile::PollingTile(bool inOverlay, QWidget *parent)
    : QWidget(parent)
    , m_inOverlay(inOverlay)
{
    m_startTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &PollingTile::slotsGetStatus);
    connect(&m_commandTimer, &QTimer::timeout, this, &PollingTile::slotsSetStatus);
    connect(&m_startTimer, &QTimer::timeout, this, &PollingTile::startRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &PollingTile::stopRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &PollingTile::dataIsComming);
}

void PollingTile::setTimerPeriod(int ms)
{
    s_timerPeriod = ms;
}

int PollingTile::timerPeriod()
{
    return s_timerPeriod;
}

void PollingTile::startRefreshDelayed(int ms)
{
    hideOfflineMarks();
    stopRefresh();
    if (ms > 0)
        m_startTimer.start(ms);
    else
        startRefresh();
}

bool PollingTile::isRefreshFinished() const
{
    return m_finished || m_tries >= kMaxSends;
}

bool PollingTile::isConnectionLost() const
{
    return !m_finished && m_tries >= kMaxSends;
}

void PollingTile::startSetStatus()
{
    hideOfflineMarks();
    stopRefresh();
    slotsSetStatus();
    m_commandTimer.start(s_timerPeriod);
}

void PollingTile::startRefresh()
{
    m_startTimer.stop();
    slotsGetStatus();
    m_pollTimer.start(s_timerPeriod);
}

void PollingTile::stopRefresh()
{
    clearProgress();
    m_versionKnown = 0;
    m_finished = false;
    m_tries = 0;
    m_pollTimer.stop();
    m_commandTimer.stop();
    m_startTimer.stop();
}

void PollingTile::restartCommandTimer()
{
    m_commandTimer.start(s_timerPeriod);
}

bool PollingTile::tickMaySend(QTimer &timer)
{
    if (m_finished) {
        timer.stop();
        return false;
    }
    if (m_tries >= kMaxSends) {
        timer.stop();
        showOfflineMarks();
        emit g_broadcastSocket.signalsInformation(QStringLiteral("%1 lost connection").arg(deviceName()));
        return false;
    }
    return true;
}

void PollingTile::slotsGetStatus()
{
    if (!tickMaySend(m_pollTimer))
        return;
    sendRead();
    ++m_tries;
}

void PollingTile::slotsSetStatus()
{
    if (!tickMaySend(m_commandTimer))
        return;
    sendCommand();
    ++m_tries;
}

void PollingTile::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    // Tiles of pages not on screen return first: every tile sees every packet.
    if (!isVisible() && !m_inOverlay)
        return;
    forEachPacketForMe(recvBuff, recvLength, [this](const BusReply &reply) {
        if (!takeVersionReply(reply))
            handleReply(reply);
    });
}

bool PollingTile::sendVersionRead()
{
    for (const VersionSource &source : versionSources()) {
        if (!versionKnown(source.slot)) {
            readDeviceVersion(source.subnet, source.device);
            return true;
        }
    }
    return false;
}

bool PollingTile::takeVersionReply(const BusReply &reply)
{
    const std::optional<DeviceVersion> version = decodeVersionReply(reply);
    if (!version)
        return false;
    bool matched = false;
    // Several slots may share one device.
    for (const VersionSource &source : versionSources()) {
        if (reply.isFrom(source.subnet, source.device)) {
            takeVersion(source.slot, *version);
            m_versionKnown |= quint8(1u << source.slot);
            matched = true;
        }
    }
    if (matched) {
        resetTries();
        if (!m_finished)
            sendRead();
    }
    return true;
}
