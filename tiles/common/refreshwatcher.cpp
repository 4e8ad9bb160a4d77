#include "tiles/common/refreshwatcher.h"

#include "core/broadcastsocket.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "tiles/common/pollingtile.h"

#include <algorithm>

RefreshWatcher::RefreshWatcher(QWidget *page, RefreshingCtrl *line, QWidget *tiles)
    : QObject(page)
    , m_page(page)
    , m_line(line)
    , m_tiles(tiles)
{
    connect(&timerFinish, &QTimer::timeout, this, &RefreshWatcher::finishRefresh);
    // The stop that halts every tile ends the watch too: its tiles will not finish.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &timerFinish, &QTimer::stop);
}

void RefreshWatcher::begin(const QString &key)
{
    timerFinish.stop();
    m_watched.clear();
    if (m_tiles) {
        for (PollingTile *tile : liveTiles<PollingTile>(m_tiles))
            m_watched << tile;
    }
    m_line->startRefresh(key);
    timerFinish.start(kRefreshStaggerMs);
}

QString RefreshWatcher::lostText(int lost, int total)
{
    return tr("Refresh finished: %1 of %2 devices lost connection").arg(lost).arg(total);
}

void RefreshWatcher::finishRefresh()
{
    // Hidden by a page or tab change, whose stop has already closed the line.
    if (!m_page->isVisible()) {
        timerFinish.stop();
        return;
    }
    // Tiles deleted or discarded since the refresh began no longer count. Whether
    // a tile was discarded is the slow question, so only running tiles are asked
    // it on every check.
    const auto counts = [this](const PollingTile *tile) { return tile && m_tiles && !isDiscarded(tile, m_tiles); };
    for (const PollingTile *tile : qAsConst(m_watched)) {
        if (tile && !tile->isRefreshFinished() && counts(tile))
            return;
    }
    timerFinish.stop();
    QList<const PollingTile *> tiles;
    for (const PollingTile *tile : qAsConst(m_watched)) {
        if (counts(tile))
            tiles << tile;
    }
    const int lost = int(std::count_if(tiles.begin(), tiles.end(),
                                       [](const PollingTile *tile) { return tile->isConnectionLost(); }));
    if (lost == 0)
        m_line->stopRefresh(true);
    else
        m_line->stopRefreshWith(lostText(lost, tiles.size()));
}
