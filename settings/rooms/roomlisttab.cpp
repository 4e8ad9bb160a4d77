/*
 * Fills one tab with a room's records of a single category and turns presses on its tiles into
 * page changes or deletions. lookOf maps the category to tile kind, tile size and form page, and
 * both the layout and the slots rely on it. loadItems has to run first, since it stores the room
 * id that slotsEdit and slotsDelete work with; after a deletion it runs again, so the tiles follow
 * storage.
 */
#include "settings/rooms/roomlisttab.h"

#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"

#include <QVBoxLayout>

namespace {

// What the lists differ in besides their rows.
struct ListLook
{
    ManagerItemKind kind;
    int width;
    int height;
    PageId form;
};

// Without a default case the compiler can warn when a new RoomList value has no entry here; the
// return after the switch catches a value with no case.
ListLook lookOf(RoomList list)
{
    switch (list) {
    case RoomList::Lighting:
        return {ManagerItemLight, 192, 192, PageId::LightInformation};
    case RoomList::AirConditioner:
        return {ManagerItemAirConditioner, 192, 192, PageId::ACInformation};
    case RoomList::FloorHeat:
        return {ManagerItemFloorHeating, 192, 192, PageId::FloorHeatInformation};
    case RoomList::Moods:
        return {ManagerItemMood, 300, 160, PageId::MoodsInformation};
    case RoomList::HealthSensor:
        return {ManagerItemHealthSensor, 192, 192, PageId::HealthSensorInformation};
    case RoomList::WaterManager:
        return {ManagerItemWaterManager, 192, 192, PageId::WaterManagerInformation};
    case RoomList::Panel:
        return {ManagerItemPanel, 192, 192, PageId::PanelInformation};
    case RoomList::Voq:
        return {ManagerItemVoqPoint, 192, 192, PageId::VOQInformation};
    case RoomList::SecuritySensor:
        return {ManagerItemSecuritySensor, 192, 192, PageId::SensorInformation};
    }
    return {ManagerItemAdd, 192, 192, PageId::EditRoom};
}

} // namespace

RoomListTab::RoomListTab(RoomList list, QWidget *parent) : MyDialog(parent), m_list(list)
{
    m_box = createTileBox();
    // A row that exactly fills the width stretches column 0, so the add tile stays left.
    m_grid = new TileGridLayout(lookOf(list).width, TileGridLayout::Rows, FullRowStretch::NextFreeCell);
    m_box->setLayout(m_grid);
    QtMaterialCanvas *canvas = createScrollCanvas(m_box);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
}

void RoomListTab::loadItems(int roomId)
{
    m_roomId = roomId;
    const ListLook look = lookOf(m_list);
    discardTiles<ManagerItem>(m_box);
    QList<QWidget *> tiles;
    for (const RoomListTile &row : roomListTiles(m_list, roomId)) {
        auto *tile = new ManagerItem(look.kind, row.id, row.name, row.icon, true, QColor(31, 41, 51), look.width,
                                     look.height, m_box);
        connect(tile, &ManagerItem::signalsEdit, this, &RoomListTab::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &RoomListTab::slotsDelete);
        tiles.append(tile);
    }
    // The add tile is appended last, and its delete signal stays unconnected because there is no
    // record behind it.
    auto *add = new ManagerItem(ManagerItemAdd, 0, QString(), QString(), false, QColor(61, 83, 102), look.width,
                                look.height, m_box);
    connect(add, &ManagerItem::signalsEdit, this, &RoomListTab::slotsEdit);
    tiles.append(add);
    m_grid->setTiles(tiles);
}

void RoomListTab::slotsEdit(int type, int id)
{
    const ListLook look = lookOf(m_list);
    if (type == ManagerItemAdd) {
        // The add tile's own id of 0 names no record, so a new id is requested for this list and
        // room; a negative answer means none can be given, and no form opens.
        id = roomListNewId(m_list, m_roomId);
        if (id < 0) {
            emit g_broadcastSocket.signalsInformation(tr("Beyond the limit!"));
            return;
        }
    } else if (type != look.kind) {
        return;
    }
    const QString form = pageIdText(look.form);
    // The moods form gets record and room joined in one text: record 5 of room 3 is sent as 5-3,
    // followed by 1. The other forms get 5 and 3 as separate texts.
    if (m_list == RoomList::Moods)
        emit g_broadcastSocket.signalsPageIdChanged(form, form, QStringLiteral("%1-%2").arg(id).arg(m_roomId),
                                                    tr("1"));
    else
        emit g_broadcastSocket.signalsPageIdChanged(form, form, QString::number(id), QString::number(m_roomId));
}

void RoomListTab::slotsDelete(int type, int id)
{
    if (type != lookOf(m_list).kind)
        return;
    bool shown = false;
    // A deletion goes ahead only if liveTiles yields a tile with this id and kind; otherwise
    // storage is left alone.
    for (ManagerItem *tile : liveTiles<ManagerItem>(m_box)) {
        if (tile->id() == id && tile->kind() == type) {
            shown = true;
            break;
        }
    }
    if (!shown)
        return;
    if (!deleteRoomListRecord(m_list, m_roomId, id)) {
        emit g_broadcastSocket.signalsInformation(tr("The device could not be deleted!"));
        return;
    }
    // The tiles, the pressed one too, are only scheduled for deletion.
    loadItems(m_roomId);
    // A failed deletion has returned above, so this signal goes out only for a panel whose record
    // is gone.
    if (m_list == RoomList::Panel)
        emit g_broadcastSocket.signalsRemoveMessage(id, 2);
}
