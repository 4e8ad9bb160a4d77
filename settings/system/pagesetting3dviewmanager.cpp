/*
 * Shows one picture tile per room and opens the 3D setting page for the room whose tile is
 * pressed. The constructor leaves the grid empty; tiles are built from storage whenever a page
 * enter signal finds this page visible. The room id is the tile's id and travels through slotsEdit
 * into the page change.
 */
#include "settings/system/pagesetting3dviewmanager.h"

#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"
#include "storage/roomrows.h"
#include "storage/view3drows.h"

#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;

} // namespace

PageSetting3DViewManager::PageSetting3DViewManager(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_box = createTileBox();
    // A row that exactly fills the width stretches column 0, as on the other managers.
    m_grid = new TileGridLayout(kTileWidth, TileGridLayout::Rows, FullRowStretch::NextFreeCell);
    m_box->setLayout(m_grid);
    QtMaterialCanvas *canvas = createScrollCanvas(m_box);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSetting3DViewManager::slotsPageEnter);
}

void PageSetting3DViewManager::slotsPageEnter()
{
    // The slot takes no page id from the broadcast, so visibility decides whether the tiles are
    // rebuilt.
    if (isVisible())
        loadRooms();
}

void PageSetting3DViewManager::loadRooms()
{
    // Old tiles go first, or the box would hold two sets after the second entry.
    discardTiles<ManagerItem>(m_box);
    QList<QWidget *> tiles;
    const QHash<int, QStringList> places = placeNamesOfRooms();
    for (int roomId : roomIdsByPlace()) {
        auto *tile = new ManagerItem(ManagerItem3DView, roomId, QString(), ensureView3DPicture(roomId),
                                     false, QColor(31, 41, 51), kTileWidth, kTileHeight, m_box);
        // A room without an entry in places gets an empty list here.
        tile->setPlaceNames(places.value(roomId));
        connect(tile, &ManagerItem::signalsEdit, this, &PageSetting3DViewManager::slotsEdit);
        tiles << tile;
    }
    m_grid->setTiles(tiles);
}

void PageSetting3DViewManager::slotsEdit(int type, int id)
{
    if (type != ManagerItem3DView)
        return;
    const QString setting = pageIdText(PageId::View3DSetting);
    emit g_broadcastSocket.signalsPageIdChanged(setting, setting, QString::number(id), QString());
}
