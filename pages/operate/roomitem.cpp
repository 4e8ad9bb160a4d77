/*
 * Builds one room's band of device tiles over the room's picture and controls when those tiles
 * start polling. Tiles are made by loadItems, both at construction and on refill, and later looked
 * up through the tile box. A refresh goes through one timer: startRefreshDelayed arms it,
 * startRefreshIfShown checks visibility when it fires, and startRefresh starts the tiles. A hide,
 * a refill or the global stop signal cancels a start that is still pending.
 */
#include "pages/operate/roomitem.h"

#include "core/broadcastsocket.h"
#include "frame/picturepaths.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/elidinglabel.h"
#include "material/qtmaterialscrollbar.h"
#include "material/qtmaterialscrollbarstatemachine.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"
#include "storage/roomrows.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/energymeteritem.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

namespace {

constexpr int kDeviceTileWidth = 500;

} // namespace

RoomItem::RoomItem(int roomId, const QStringList &place, const QString &pictureName, int category,
                   const CategoryRows &rows, QWidget *parent)
    : QWidget(parent)
    , m_roomId(roomId)
    , m_category(category)
    , m_pictureName(pictureName)
{
    m_title = new ElidingLabel(this);
    m_title->setPlaceNames(place);
    m_tileBox = createTileBox();
    m_canvas = createScrollCanvas(m_tileBox, this, Qt::Horizontal);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_canvas, 1, 0);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(400);

    connect(&m_refreshTimer, &QTimer::timeout, this, &RoomItem::startRefreshIfShown);
    // A group whose start is still pending when its page stops refreshing or is
    // left would poll hidden, ignore the answers and report its devices lost.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &m_refreshTimer, &QTimer::stop);
    // Needs the tile box made above, as the tiles are created inside it.
    loadItems(rows);
}

RoomItem::RoomItem(int roomId, int category, QWidget *parent)
    : RoomItem(roomId, roomPlaceNames(roomId), roomPictureName(roomId), category, CategoryRows(), parent)
{
}

void RoomItem::loadItems(const CategoryRows &rows)
{
    // Made inside the band, so each tile is styled once where it stays.
    const QList<QWidget *> tiles = createGroupTiles(m_roomId, m_category, m_tileBox, rows);
    // Only the latest set is kept; refill has already discarded the earlier one.
    m_madeTiles.clear();
    for (QWidget *tile : tiles)
        m_madeTiles << tile;
    // The category is fixed at construction, so a band keeps the same kind of layout through every
    // refill.
    if (deviceCategoryFillsRows(m_category)) {
        // One row: the band holds one tile's height and scrolls only sideways.
        auto *grid = dynamic_cast<TileGridLayout *>(m_tileBox->layout());
        if (!grid) {
            grid = new TileGridLayout(kDeviceTileWidth, TileGridLayout::OneRow);
            m_tileBox->setLayout(grid);
        }
        grid->setTiles(tiles);
    } else {
        auto *grid = qobject_cast<QGridLayout *>(m_tileBox->layout());
        if (grid) {
            // A reused grid still has the stretch factors of the previous tiles, which would space
            // a different number of rows wrongly.
            clearStretches(grid);
        } else {
            grid = new QGridLayout;
            grid->setSizeConstraint(QLayout::SetNoConstraint);
            grid->setVerticalSpacing(20);
        }
        placeInColumn(grid, tiles);
        // A widget accepts a new layout only while it has none, so the grid is installed just
        // once.
        if (m_tileBox->layout() != grid)
            m_tileBox->setLayout(grid);
    }
}

bool RoomItem::canRefill() const
{
    const QScrollBar *bar = m_canvas->horizontalScrollBar();
    if (bar->value() != bar->minimum())
        return false;
    // A bar of another class has no fade to wait for, and the check is skipped.
    const auto *material = qobject_cast<const QtMaterialScrollBar *>(bar);
    if (material && material->stateMachine()->opacity() != 0)
        return false;
    QWidget *viewport = m_canvas->viewport();
    // QScroller::scroller() creates a scroller when there is none, so hasScroller is asked first.
    return !QScroller::hasScroller(viewport) || QScroller::scroller(viewport)->state() == QScroller::Inactive;
}

void RoomItem::refill(const QStringList &place, const QString &pictureName, const CategoryRows &rows)
{
    // A start armed for the old tiles must not fire on the new ones.
    m_refreshTimer.stop();
    m_pictureName = pictureName;
    m_title->setPlaceNames(place);
    // Goes through the list of made tiles because tiles() finds only PollingTile objects and would
    // leave other widgets behind.
    for (const QPointer<QWidget> &tile : qAsConst(m_madeTiles)) {
        // The guarded pointer is null once a tile has been deleted, and a tile already discarded
        // must not be discarded twice.
        if (tile && !isDiscarded(tile, m_tileBox))
            discardTile(tile);
    }
    loadItems(rows);
}

QList<PollingTile *> RoomItem::tiles() const
{
    return liveTiles<PollingTile>(m_tileBox);
}

void RoomItem::startRefreshDelayed(int ms)
{
    // A new request replaces the pending one: a call with 200 while 500 is running leaves one
    // start, 200 ms from now.
    m_refreshTimer.stop();
    if (ms > 0)
        m_refreshTimer.start(ms);
    else
        startRefresh();
}

void RoomItem::startRefresh()
{
    // The timer is a repeating one, so without this stop a start delayed by 300 ms would come
    // again every 300 ms.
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
    // Other categories return early, without searching the box.
    if (m_category != DeviceCategoryEnergyMeter)
        return list;
    for (const EnergyMeterItem *meter : liveTiles<EnergyMeterItem>(m_tileBox))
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
    // A band hidden 100 ms into a 300 ms delay drops its start; showing it again does not bring
    // the start back.
    m_refreshTimer.stop();
    QWidget::hideEvent(event);
}

void RoomItem::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class handler runs, as a widget may
        // have only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 10, 10);
        // The clip rounds the picture's corners with a 10-pixel radius.
        painter.setClipPath(clip);
        // An empty path leaves the band without a picture. Otherwise the picture is stretched to
        // the whole band, whatever its proportions.
        const QString path = roomPicturePath(m_pictureName);
        if (!path.isEmpty())
            painter.drawPixmap(rect(), QPixmap(path));
    }
    QWidget::paintEvent(event);
}
