#include "settings/system/pagesetting3dviewmanager.h"

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"
#include "storage/roomrows.h"
#include "storage/view3drows.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;

} // namespace

PageSetting3DViewManager::PageSetting3DViewManager(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_box = createTileBox();
    QtMaterialCanvas *canvas = createScrollCanvas(m_box);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSetting3DViewManager::slotsPageEnter);
}

void PageSetting3DViewManager::slotsPageEnter()
{
    if (isVisible())
        loadRooms();
}

void PageSetting3DViewManager::loadRooms()
{
    const int columns = tileColumnCount(g_screenWidth, kTileWidth);
    if (m_grid) {
        discardTiles<ManagerItem>(m_box);
        // Stretches of an earlier, longer or shorter list would push tiles apart.
        clearStretches(m_grid);
    } else {
        m_grid = new QGridLayout;
        m_grid->setSizeConstraint(QLayout::SetNoConstraint);
        m_grid->setHorizontalSpacing(tileHorizontalSpacing(g_screenWidth, kTileWidth));
        m_grid->setVerticalSpacing(20);
    }
    QList<QWidget *> tiles;
    const QHash<int, QStringList> places = placeNamesOfRooms();
    for (int roomId : roomIdsByPlace()) {
        auto *tile = new ManagerItem(ManagerItem3DView, roomId, QString(), ensureView3DPicture(roomId),
                                     false, QColor(31, 41, 51), kTileWidth, kTileHeight, m_box);
        tile->setPlaceNames(places.value(roomId));
        connect(tile, &ManagerItem::signalsEdit, this, &PageSetting3DViewManager::slotsEdit);
        tiles << tile;
    }
    placeManagerTiles(m_grid, tiles, columns);
    if (!m_box->layout())
        m_box->setLayout(m_grid);
}

void PageSetting3DViewManager::slotsEdit(int type, int id)
{
    if (type != ManagerItem3DView)
        return;
    const QString setting = pageIdText(PageId::View3DSetting);
    emit g_broadcastSocket.signalsPageIdChanged(setting, setting, QString::number(id), QString());
}
