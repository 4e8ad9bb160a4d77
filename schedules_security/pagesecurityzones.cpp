#include "schedules_security/pagesecurityzones.h"

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "storage/securityrows.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/securitysensoritem.h"

#include <QGridLayout>

namespace {
constexpr int kSensorTileWidth = 192;
} // namespace

PageSecurityZones::PageSecurityZones(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_labelRefresh = createRefreshIcon(tr("Refresh All Security Zones Information"));
    m_groupBox = createTileBox();
    m_watcher = new RefreshWatcher(this, m_refreshingCtrl, m_groupBox);
    layOutRefreshingPage(this, m_refreshingCtrl, nullptr, m_labelRefresh, m_groupBox);

    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageSecurityZones::labelRefresh_pressed);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSecurityZones::slotsPageEnter);
}

QList<SecuritySensorItem *> PageSecurityZones::sensorItems() const
{
    return liveTiles<SecuritySensorItem>(m_groupBox);
}

QGridLayout *PageSecurityZones::tileGrid() const
{
    return qobject_cast<QGridLayout *>(m_groupBox->layout());
}

void PageSecurityZones::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    buildSensorItems(roomId.toInt());
    refresh();
}

void PageSecurityZones::buildSensorItems(int roomId)
{
    m_roomId = roomId;
    // The columns follow the screen's width; any width gets one at least.
    const int columns = tileColumnCount(g_screenWidth, kSensorTileWidth);
    QGridLayout *grid = tileGrid();
    if (grid) {
        discardTiles<SecuritySensorItem>(m_groupBox);
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setHorizontalSpacing(tileHorizontalSpacing(g_screenWidth, kSensorTileWidth));
        grid->setVerticalSpacing(20);
    }
    QList<QWidget *> tiles;
    for (const SensorRecord &record : roomSensors(roomId))
        tiles << new SecuritySensorItem(record, false);
    placeTiles(grid, tiles, columns, FullRowStretch::NextFreeCell);
    if (m_groupBox->layout() != grid)
        m_groupBox->setLayout(grid);
}

void PageSecurityZones::refresh()
{
    m_watcher->begin(QString::asprintf("%d_security_sensor", m_roomId));
    QList<SecuritySensorItem *> tiles;
    // In the order they were added: row by row, left to right.
    QGridLayout *grid = tileGrid();
    for (int i = 0; grid && i < grid->count(); ++i) {
        if (auto *tile = qobject_cast<SecuritySensorItem *>(grid->itemAt(i)->widget()))
            tiles << tile;
    }
    startStaggered(tiles);
}

void PageSecurityZones::labelRefresh_pressed()
{
    refresh();
}
