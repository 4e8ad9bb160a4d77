/*
 * Shows a grid of sensor tiles for one room and refreshes them together. Page entry builds the
 * tiles first, which also sets m_roomId, and then calls refresh(), which needs both; the refresh
 * icon calls refresh() alone. Tiles are handed to the grid layout in the order roomSensors returns
 * them, and that order later decides which tile starts first.
 */
#include "schedules_security/pagesecurityzones.h"

#include "core/broadcastsocket.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "storage/securityrows.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/securitysensoritem.h"

namespace {
constexpr int kSensorTileWidth = 192;
} // namespace

PageSecurityZones::PageSecurityZones(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_labelRefresh = createRefreshIcon(tr("Refresh All Security Zones Information"));
    m_groupBox = createTileBox();
    // A full single row stretches column 0, the column of the next free cell.
    m_grid = new TileGridLayout(kSensorTileWidth, TileGridLayout::Rows, FullRowStretch::NextFreeCell);
    m_groupBox->setLayout(m_grid);
    m_watcher = new RefreshWatcher(this, m_refreshingCtrl, m_groupBox);
    layOutRefreshingPage(this, m_refreshingCtrl, nullptr, m_labelRefresh, m_groupBox);

    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageSecurityZones::labelRefresh_pressed);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSecurityZones::slotsPageEnter);
}

QList<SecuritySensorItem *> PageSecurityZones::sensorItems() const
{
    return liveTiles<SecuritySensorItem>(m_groupBox);
}

void PageSecurityZones::slotsPageEnter(QString roomId)
{
    // A hidden page still receives the signal, so it has to ignore it rather than build tiles from
    // another page's argument.
    if (!isVisible())
        return;
    buildSensorItems(roomId.toInt());
    refresh();
}

void PageSecurityZones::buildSensorItems(int roomId)
{
    m_roomId = roomId;
    discardTiles<SecuritySensorItem>(m_groupBox);
    QList<QWidget *> tiles;
    for (const SensorRecord &record : roomSensors(roomId))
        tiles << new SecuritySensorItem(record, false);
    m_grid->setTiles(tiles);
}

void PageSecurityZones::refresh()
{
    // The watch begins before the tiles start, so that even the first tile's work falls inside it.
    // For room 7 the text is "7_security_sensor".
    m_watcher->begin(QString::asprintf("%d_security_sensor", m_roomId));
    QList<SecuritySensorItem *> tiles;
    // In the order they were added: row by row, left to right.
    for (int i = 0; i < m_grid->count(); ++i) {
        if (auto *tile = qobject_cast<SecuritySensorItem *>(m_grid->itemAt(i)->widget()))
            tiles << tile;
    }
    startStaggered(tiles);
}

void PageSecurityZones::labelRefresh_pressed()
{
    refresh();
}
