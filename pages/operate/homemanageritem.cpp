/*
 * Lays out two icon tiles beside a scrolling row of room tiles and paints a rounded card behind
 * them. The constructor does not call loadRooms() itself; the owner does, and each project state
 * change repeats it.
 */
#include "pages/operate/homemanageritem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialcanvas.h"
#include "pages/operate/homemanager3dviewiconitem.h"
#include "pages/operate/homemanagerroomsiconitem.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomtilegrid.h"

#include <QGridLayout>
#include <QPainter>

HomeManagerItem::HomeManagerItem(QWidget *parent)
    : QWidget(parent)
{
    // One row: the strip is as high as the two icon tiles and scrolls sideways.
    m_groupBox = new RoomTileGrid(TileGridLayout::OneRow);
    QtMaterialCanvas *canvas = createScrollCanvas(m_groupBox, this, Qt::Horizontal);
    m_view3D = new HomeManager3DViewIconItem;
    m_rooms = new HomeManagerRoomsIconItem;

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(m_view3D, 0, 0);
    grid->addWidget(m_rooms, 1, 0);
    // The canvas spans both icon rows, and the stretch of its column gives it the width the icons
    // leave.
    grid->addWidget(canvas, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    // Setting the layout makes this widget the parent of the icon tiles, which were created
    // without one.
    setLayout(grid);
    // Two icon tiles of 128 take 256, leaving 44 for margins and spacing.
    setFixedHeight(300);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsProjectStateChanged, this,
            &HomeManagerItem::slotsProjectStateChanged);
}

void HomeManagerItem::loadRooms()
{
    m_groupBox->loadRooms();
}

void HomeManagerItem::slotsProjectStateChanged()
{
    loadRooms();
}

void HomeManagerItem::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class handles the event.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(painter, rect(), cardColor());
    }
    QWidget::paintEvent(event);
}
