/*
 * Lists rooms as tiles in a scrolling grid and lets the user add, open or delete one. loadRooms()
 * rebuilds the whole grid from storage, on page entry and after an add or a delete, instead of
 * patching single tiles. Tiles report back through signals carrying their type and id, and
 * slotsEdit() and slotsDelete() act on the type. The delete question and the add dialog sit behind
 * m_ask and m_add.
 */
#include "settings/rooms/pagesettingroommanager.h"

#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"
#include "settings/rooms/roomadddlg.h"
#include "storage/roomdeletion.h"
#include "storage/roomplacerows.h"
#include "storage/roomrows.h"

#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;

} // namespace

PageSettingRoomManager::PageSettingRoomManager(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_box = createTileBox();
    // A row that exactly fills the width stretches column 0, so the add tile stays left.
    m_grid = new TileGridLayout(kTileWidth, TileGridLayout::Rows, FullRowStretch::NextFreeCell);
    m_box->setLayout(m_grid);
    QtMaterialCanvas *canvas = createScrollCanvas(m_box);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    m_ask = [](const QString &text) { return ZELMessageBox(text, 500, 160, MessageBoxCancelOk).exec() == Accepted; };
    m_add = [] { return RoomAddDlg().exec() == Accepted; };
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSettingRoomManager::slotsPageEnter);
}

void PageSettingRoomManager::slotsPageEnter()
{
    if (isVisible())
        loadRooms();
}

void PageSettingRoomManager::loadRooms()
{
    // A delete or an add runs this from inside a tile's own signal, so the tile that is still
    // emitting is among those discarded; deleting it outright here would pull it away during the
    // call.
    discardTiles<ManagerItem>(m_box);
    QList<QWidget *> tiles;
    const QHash<int, QStringList> places = placeNamesOfRooms();
    for (const auto &room : roomPicturesByPlace()) {
        auto *tile = new ManagerItem(ManagerItemRoom, room.first, QString(), room.second, true,
                                     QColor(31, 41, 51), kTileWidth, kTileHeight, m_box);
        // A room without an entry in the hash gets an empty list.
        tile->setPlaceNames(places.value(room.first));
        connect(tile, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &PageSettingRoomManager::slotsDelete);
        tiles.append(tile);
    }
    // The add tile goes last and is wired to signalsEdit alone: slotsEdit() tells it from a room
    // by its type, and its id of 0 is unused there.
    auto *add = new ManagerItem(ManagerItemAdd, 0, QString(), QString(), false, QColor(61, 83, 102), kTileWidth,
                                kTileHeight, m_box);
    connect(add, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
    tiles.append(add);
    m_grid->setTiles(tiles);
}

void PageSettingRoomManager::slotsEdit(int type, int id)
{
    if (type == ManagerItemAdd) {
        if (m_add())
            loadRooms();
    } else if (type == ManagerItemRoom) {
        const QString editor = pageIdText(PageId::EditRoom);
        emit g_broadcastSocket.signalsPageIdChanged(editor, editor, QString::number(id), QStringLiteral("1"));
    }
}

void PageSettingRoomManager::slotsDelete(int type, int id)
{
    if (type != ManagerItemRoom)
        return;
    QString name, icon;
    // A room whose name cannot be read ends here silently, before any question is asked.
    if (!readRoomNameAndPicture(id, name, icon))
        return;
    // The question names the room itself, not its caption.
    if (!m_ask(tr("Are you sure to delete room %1 and all the information associated with it?").arg(name)))
        return;
    if (!deleteRoom(id))
        emit g_broadcastSocket.signalsInformation(tr("The room could not be deleted!"));
    // Reloaded after a failure too, so that the tiles show what storage holds.
    loadRooms();
}
