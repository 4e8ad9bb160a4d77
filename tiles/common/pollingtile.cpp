#include "tiles/common/pollingtile.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/lightcommands.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxSends = 10;
int s_timerPeriod = 1000;

// Every live tile, in the order they were made. A tile that goes while a buffer
// is handed out leaves a null behind, removed once the handing out ends.
std::vector<PollingTile *> s_tiles;
int s_delivering = 0;
// Positions in s_tiles, ascending: of the tiles of each source, and of those of any source.
QHash<quint16, std::vector<size_t>> s_bySource;
std::vector<size_t> s_anySource;
// The positions are made again before the next packet once tiles came or went.
bool s_sourcesStale = true;

void dropGoneTiles()
{
    const auto gone = std::remove(s_tiles.begin(), s_tiles.end(), nullptr);
    if (gone == s_tiles.end())
        return;
    s_tiles.erase(gone, s_tiles.end());
    s_sourcesStale = true;
}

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
    // One listener for all tiles: the buffer is read once, not once per tile.
    static const QMetaObject::Connection listener =
        connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, &g_broadcastSocket, &PollingTile::deliver);
    Q_UNUSED(listener)
    s_tiles.push_back(this);
    s_sourcesStale = true;
}

void PollingTile::replySourcesChanged()
{
    s_sourcesStale = true;
}

PollingTile::~PollingTile()
{
    const auto it = std::find(s_tiles.begin(), s_tiles.end(), this);
    if (it != s_tiles.end())
        *it = nullptr;
    if (s_delivering == 0)
        dropGoneTiles();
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

void PollingTile::deliver(quint8 *buffer, qlonglong length)
{
    if (s_tiles.empty())
        return;
    // Not while an outer delivery walks them: its tiles stay where they are until it ends.
    if (s_sourcesStale && s_delivering == 0) {
        s_sourcesStale = false;
        s_bySource.clear();
        s_anySource.clear();
        for (size_t i = 0; i < s_tiles.size(); ++i) {
            if (!s_tiles[i])
                continue;
            const QVector<quint16> sources = s_tiles[i]->replySources();
            if (sources.isEmpty())
                s_anySource.push_back(i);
            for (const quint16 source : sources) {
                std::vector<size_t> &tiles = s_bySource[source];
                if (tiles.empty() || tiles.back() != i)
                    tiles.push_back(i);
            }
        }
    }
    ++s_delivering;
    forEachPacketForMe(buffer, length, [](const BusReply &reply) {
        static const std::vector<size_t> none;
        const auto found = s_bySource.constFind(quint16(reply.sourceSubnet << 8 | reply.sourceDevice));
        const std::vector<size_t> &own = found == s_bySource.cend() ? none : found.value();
        // Both in the order the tiles were made; a tile that goes meanwhile is passed over.
        size_t a = 0;
        size_t b = 0;
        while (a < own.size() || b < s_anySource.size()) {
            const bool fromOwn = b >= s_anySource.size() || (a < own.size() && own[a] < s_anySource[b]);
            const size_t i = fromOwn ? own[a++] : s_anySource[b++];
            if (PollingTile *tile = i < s_tiles.size() ? s_tiles[i] : nullptr)
                tile->takeReply(reply);
        }
    });
    if (--s_delivering == 0)
        dropGoneTiles();
}

void PollingTile::takeReply(const BusReply &reply)
{
    // Tiles of pages not on screen leave it.
    if (!isVisible() && !m_inOverlay)
        return;
    if (!takeVersionReply(reply))
        handleReply(reply);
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
