/*
 * Shows a room's moods as tiles in a scrolling grid. The constructor builds the box, grid and
 * canvas once; each loadItems call then swaps the tiles inside them for those of the given room.
 * Lookups go through the box, which is why the page keeps no tile list of its own.
 */
#include "pages/operate/pageroomoperatemoods.h"

#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "moods/mooditem.h"
#include "pages/operate/pagelayout.h"
#include "storage/moodrows.h"

#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

namespace {
constexpr int kMoodTileWidth = 500;
} // namespace

PageRoomOperateMoods::PageRoomOperateMoods(QWidget *parent)
    : RoomTab(parent)
{
    m_groupBoxItems = createTileBox();
    m_grid = new TileGridLayout(kMoodTileWidth);
    m_groupBoxItems->setLayout(m_grid);
    m_canvas = createScrollCanvas(m_groupBoxItems, this);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_canvas);
    setLayout(layout);
}

QList<MoodItem *> PageRoomOperateMoods::tiles() const
{
    return liveTiles<MoodItem>(m_groupBoxItems);
}

void PageRoomOperateMoods::loadItems(int roomId)
{
    m_roomId = roomId;
    // The old tiles go before the new ones enter the box, since this call takes the mood tiles it
    // finds there.
    discardTiles<MoodItem>(m_groupBoxItems);
    QList<QWidget *> tiles;
    for (const MoodRecord &mood : roomMoods(roomId))
        tiles << new MoodItem(mood);
    m_grid->setTiles(tiles);
    // Another room's tiles start at the top.
    if (QScroller::hasScroller(m_canvas->viewport()))
        QScroller::scroller(m_canvas->viewport())->stop();
    // Set after the scroller is stopped, because a flick still running could move the bar again.
    m_canvas->verticalScrollBar()->setValue(0);
}
