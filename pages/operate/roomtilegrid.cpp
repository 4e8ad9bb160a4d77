#include "pages/operate/roomtilegrid.h"

#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "pages/operate/roomnames.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>

namespace {
constexpr int kRoomTileWidth = 300;
constexpr int kRoomTileHeight = 160;
} // namespace

RoomTileGrid::RoomTileGrid(TileGridLayout::Flow flow, QWidget *parent)
    : QtMaterialGroupBox(QString(), parent)
{
    setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
    m_grid = new TileGridLayout(kRoomTileWidth, flow);
    setLayout(m_grid);
}

void RoomTileGrid::loadRooms()
{
    discardTiles<ManagerItem>(this);
    QList<QWidget *> tiles;
    QSqlQuery rooms = g_cppSQLite3DB.querySql(
        QStringLiteral("select room_id, icon_name from tbl_room order by region_id, floor_id, room_id"), {});
    while (rooms.next()) {
        const int roomId = rooms.value(0).toInt();
        auto *tile = new ManagerItem(ManagerItemRoom, roomId, roomCaption(roomId), rooms.value(1).toString(), false,
                                     QColor(31, 41, 51), kRoomTileWidth, kRoomTileHeight);
        connect(tile, &ManagerItem::signalsEdit, this, &RoomTileGrid::slotsEdit);
        tiles << tile;
    }
    rooms.finish();
    m_grid->setTiles(tiles);
}

void RoomTileGrid::slotsEdit(int type, int id)
{
    if (type == ManagerItemRoom)
        openRoom(id);
}
