/*
 * Hosts the scrolling grid of room tiles and reloads it when a page is entered. The constructor
 * loads no rooms, so the grid is filled through the page-enter signal.
 */
#include "pages/operate/pagerooms.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialcanvas.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomtilegrid.h"

#include <QVBoxLayout>

PageRooms::PageRooms(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_groupBoxItems = new RoomTileGrid(TileGridLayout::Rows);
    QtMaterialCanvas *canvas = createScrollCanvas(m_groupBoxItems);
    auto *box = new QVBoxLayout;
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->addWidget(canvas);
    setLayout(box);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageRooms::slotsPageEnter);
}

void PageRooms::slotsPageEnter()
{
    // The signal is global and names no page, so a hidden page ignores it.
    if (isVisible())
        m_groupBoxItems->loadRooms();
}
