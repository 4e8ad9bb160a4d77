/*
 * Fills a group box with picture tiles, one per room in the order the room list comes in, and
 * opens a room when its tile signals. loadRooms joins two results by room id, the pictures and the
 * place names, and hands the finished list to the layout.
 */
#include "pages/operate/roomtilegrid.h"

#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "material/borderlessgroupboxstyle.h"
#include "pages/operate/roomnames.h"
#include "storage/roomrows.h"

namespace {
constexpr int kRoomTileWidth = 300;
constexpr int kRoomTileHeight = 160;
} // namespace

RoomTileGrid::RoomTileGrid(TileGridLayout::Flow flow, QWidget *parent)
    : QtMaterialGroupBox(QString(), parent)
{
    BorderlessGroupBoxStyle::apply(this);
    m_grid = new TileGridLayout(kRoomTileWidth, flow);
    setLayout(m_grid);
}

void RoomTileGrid::loadRooms()
{
    discardTiles<ManagerItem>(this);
    QList<QWidget *> tiles;
    const QList<QPair<int, QString>> rooms = roomPicturesByPlace();
    const QHash<int, QStringList> places = placeNamesOfRooms();
    for (const auto &[roomId, pictureName] : rooms) {
        auto *tile = new ManagerItem(ManagerItemRoom, roomId, QString(), pictureName, false,
                                     QColor(31, 41, 51), kRoomTileWidth, kRoomTileHeight, this);
        // value() gives an empty list for a room without an entry, so such a room still gets its
        // tile.
        tile->setPlaceNames(places.value(roomId));
        connect(tile, &ManagerItem::signalsEdit, this, &RoomTileGrid::slotsEdit);
        tiles << tile;
    }
    m_grid->setTiles(tiles);
}

void RoomTileGrid::slotsEdit(int type, int id)
{
    if (type == ManagerItemRoom)
        openRoom(id);
}
