/*
 * Shows a scrolling grid of room tiles with 3D pictures. Entering the page rebuilds the tiles
 * through loadRooms(); a tile's signalsEdit reaches slotsEdit(), which broadcasts the request to
 * open that room's 3D view.
 */
#include "pages/operate/page3dview.h"

#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomnames.h"
#include "storage/roomrows.h"
#include "storage/view3drows.h"

#include <QVBoxLayout>

namespace {
constexpr int kRoomTileWidth = 300;
constexpr int kRoomTileHeight = 160;
} // namespace

Page3DView::Page3DView(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_groupBoxItems = createTileBox();
    m_grid = new TileGridLayout(kRoomTileWidth);
    m_groupBoxItems->setLayout(m_grid);
    QtMaterialCanvas *canvas = createScrollCanvas(m_groupBoxItems, this);
    auto *box = new QVBoxLayout;
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->addWidget(canvas);
    setLayout(box);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &Page3DView::slotsPageEnter);
}

void Page3DView::slotsPageEnter()
{
    // The signal carries no page and comes from the shared socket, so visibility decides whether
    // this page reloads.
    if (isVisible())
        loadRooms();
}

void Page3DView::loadRooms()
{
    // The old tiles go first, as the new ones are made in the same box.
    discardTiles<ManagerItem>(m_groupBoxItems);
    QList<QWidget *> tiles;
    // One read for all rooms; a room without an entry gets an empty list of place names.
    const QHash<int, QStringList> places = placeNamesOfRooms();
    for (int roomId : roomIdsByPlace()) {
        auto *tile = new ManagerItem(ManagerItem3DView, roomId, QString(), ensureView3DPicture(roomId),
                                     false, QColor(31, 41, 51), kRoomTileWidth, kRoomTileHeight, m_groupBoxItems);
        tile->setPlaceNames(places.value(roomId));
        connect(tile, &ManagerItem::signalsEdit, this, &Page3DView::slotsEdit);
        tiles << tile;
    }
    m_grid->setTiles(tiles);
}

void Page3DView::slotsEdit(int type, int id)
{
    // The room may have been deleted since its tile was made, so it is looked up again before its
    // page is requested.
    if (type != ManagerItem3DView || !roomExists(id))
        return;
    // The caption as the room is named now, not as the tile was made.
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::OperateRoom3DView), roomCaption(id),
                                                QString::number(id), QString());
}
