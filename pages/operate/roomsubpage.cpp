/*
 * Provides the common frame of a room's device tabs: status line, refresh icon, scrolling tile box
 * and refresh watcher. A subclass constructs it, calls layOut once, and then hands its tiles to
 * showTiles or showTilesInColumn from loadItems. Refreshing works on whatever tiles are then in
 * the box.
 */
#include "pages/operate/roomsubpage.h"

#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QScroller>

namespace {
constexpr int kDeviceTileWidth = 500;
} // namespace

RoomSubPage::RoomSubPage(const QString &refreshTooltip, const char *keyFormat, QWidget *parent)
    : RoomTab(parent)
    , m_keyFormat(keyFormat)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_labelRefresh = createRefreshIcon(refreshTooltip);
    m_groupBoxItems = createTileBox();
    m_grid = new TileGridLayout(kDeviceTileWidth);
    m_groupBoxItems->setLayout(m_grid);
    m_watcher = new RefreshWatcher(this, m_refreshingCtrl, m_groupBoxItems);
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &RoomSubPage::labelRefresh_pressed);
}

void RoomSubPage::layOut(QGridLayout *header)
{
    // Creates the canvas that both show methods scroll, so it must run before the first loadItems.
    m_canvas = layOutRefreshingPage(this, m_refreshingCtrl, header, m_labelRefresh, m_groupBoxItems);
}

QString RoomSubPage::refreshKey() const
{
    // Room 5 with "%d_voq" gives "5_voq"; before the first load the id is 0.
    return QString::asprintf(m_keyFormat, m_roomId);
}

QList<PollingTile *> RoomSubPage::tiles() const
{
    return liveTiles<PollingTile>(m_groupBoxItems);
}

void RoomSubPage::showTiles(int roomId, const QList<PollingTile *> &tiles)
{
    m_roomId = roomId;
    // The new tiles must not be in the box yet, or they would be discarded with the old ones.
    discardTiles<PollingTile>(m_groupBoxItems);
    m_grid->setTiles(QList<QWidget *>(tiles.begin(), tiles.end()));
    // Another room's tiles start at the top, not where the last room was scrolled to.
    if (QScroller::hasScroller(m_canvas->viewport()))
        QScroller::scroller(m_canvas->viewport())->stop();
    m_canvas->verticalScrollBar()->setValue(0);
}

void RoomSubPage::showTilesInColumn(int roomId, const QList<PollingTile *> &tiles)
{
    m_roomId = roomId;
    discardTiles<PollingTile>(m_groupBoxItems);
    if (!m_column) {
        // The box takes another layout only after its present one is deleted. From here on m_grid
        // is null, so a tab that has used the column must not call showTiles.
        delete m_grid;
        m_grid = nullptr;
        m_column = new QGridLayout;
        m_column->setSizeConstraint(QLayout::SetNoConstraint);
        m_column->setSpacing(20);
        m_groupBoxItems->setLayout(m_column);
    }
    // The column is reused from room to room, and stretches set for the last room's rows would
    // otherwise remain.
    clearStretches(m_column);
    placeInColumn(m_column, QList<QWidget *>(tiles.begin(), tiles.end()));
    m_canvas->verticalScrollBar()->setValue(0);
}

void RoomSubPage::refresh()
{
    // The key is built from the room loaded last, so loadItems comes before refresh.
    m_watcher->begin(refreshKey());
    startStaggered(tiles());
}

void RoomSubPage::labelRefresh_pressed()
{
    refresh();
}
