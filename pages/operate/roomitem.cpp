#include "pages/operate/roomitem.h"

#include "core/broadcastsocket.h"
#include "frame/picturepaths.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomnames.h"
#include "storage/roomrows.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/energymeteritem.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kDeviceTileWidth = 500;

} // namespace

RoomItem::RoomItem(int roomId, const QString &caption, int category, QWidget *parent)
    : QWidget(parent)
    , m_roomId(roomId)
    , m_category(category)
{
    m_pictureName = roomPictureName(roomId);
    m_title = new QtMaterialLabel(caption, this);
    m_tileBox = createTileBox();
    QtMaterialCanvas *canvas = createScrollCanvas(m_tileBox, this, Qt::Horizontal);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(canvas, 1, 0);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(400);

    connect(&m_refreshTimer, &QTimer::timeout, this, &RoomItem::startRefreshIfShown);
    // A group whose start is still pending when its page stops refreshing or is
    // left would poll hidden, ignore the answers and report its devices lost.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &m_refreshTimer, &QTimer::stop);
    loadItems();
}

RoomItem::RoomItem(int roomId, int category, QWidget *parent)
    : RoomItem(roomId, roomCaption(roomId), category, parent)
{
}

void RoomItem::loadItems()
{
    // Made inside the band, so each tile is styled once where it stays.
    const QList<QWidget *> tiles = createGroupTiles(m_roomId, m_category, m_tileBox);
    if (deviceCategoryFillsRows(m_category)) {
        // One row: the band holds one tile's height and scrolls only sideways.
        auto *grid = new TileGridLayout(kDeviceTileWidth, TileGridLayout::OneRow);
        m_tileBox->setLayout(grid);
        grid->setTiles(tiles);
    } else {
        auto *grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setVerticalSpacing(20);
        placeInColumn(grid, tiles);
        m_tileBox->setLayout(grid);
    }
}

QList<PollingTile *> RoomItem::tiles() const
{
    return m_tileBox->findChildren<PollingTile *>();
}

void RoomItem::startRefreshDelayed(int ms)
{
    m_refreshTimer.stop();
    if (ms > 0)
        m_refreshTimer.start(ms);
    else
        startRefresh();
}

void RoomItem::startRefresh()
{
    m_refreshTimer.stop();
    startStaggered(tiles());
}

void RoomItem::startRefreshIfShown()
{
    // Left before it was ever shown, so no hide event stopped the timer.
    if (!isVisible()) {
        m_refreshTimer.stop();
        return;
    }
    startRefresh();
}

QList<EnergyMeterData> RoomItem::energyMeterData() const
{
    QList<EnergyMeterData> list;
    if (m_category != DeviceCategoryEnergyMeter)
        return list;
    for (const EnergyMeterItem *meter : m_tileBox->findChildren<EnergyMeterItem *>())
        list << meter->energyData();
    return list;
}

bool RoomItem::isRefreshFinished() const
{
    const QList<PollingTile *> all = tiles();
    return std::all_of(all.begin(), all.end(), [](const PollingTile *tile) { return tile->isRefreshFinished(); });
}

void RoomItem::hideEvent(QHideEvent *event)
{
    m_refreshTimer.stop();
    QWidget::hideEvent(event);
}

void RoomItem::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 10, 10);
        painter.setClipPath(clip);
        const QString path = roomPicturePath(m_pictureName);
        if (!path.isEmpty())
            painter.drawPixmap(rect(), QPixmap(path));
    }
    QWidget::paintEvent(event);
}
