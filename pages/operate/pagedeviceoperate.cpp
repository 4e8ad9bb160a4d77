#include "pages/operate/pagedeviceoperate.h"

#include "core/broadcastsocket.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/allswitchctrl.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomitem.h"
#include "storage/roomrows.h"
#include "tiles/common/refreshwatcher.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHash>
#include <QScrollBar>

PageDeviceOperate::PageDeviceOperate(const QString &id, const QString &name, QWidget *parent, int category,
                                     const char *refreshKey, const QString &refreshTooltip, int onValue,
                                     QWidget *barControl)
    : MyDialog(id, name, parent)
    , m_category(category)
    , m_refreshKey(refreshKey)
{
    m_contentBox = createTileBox();
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageDeviceOperate::slotsPageEnter);
    if (!refreshKey) {
        auto *grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        m_canvas = createScrollCanvas(m_contentBox, this);
        grid->addWidget(m_canvas, 0, 0);
        grid->setRowStretch(0, 1);
        setLayout(grid);
        return;
    }

    m_refreshingCtrl = new RefreshingCtrl;
    m_labelRefresh = createRefreshIcon(refreshTooltip);
    m_watcher = new RefreshWatcher(this, m_refreshingCtrl, m_contentBox);

    if (onValue > 0) {
        m_allSwitch = new AllSwitchCtrl(onValue);
        connect(m_allSwitch, &AllSwitchCtrl::toggled, this, &PageDeviceOperate::sendAllStatus);
        barControl = m_allSwitch;
    }
    QGridLayout *header = nullptr;
    m_barControl = barControl;
    if (barControl) {
        header = createHeaderGrid();
        header->addWidget(barControl, 0, 0);
        header->setColumnStretch(1, 1);
    }
    m_canvas = layOutRefreshingPage(this, m_refreshingCtrl, header, m_labelRefresh, m_contentBox);

    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageDeviceOperate::labelRefresh_pressed);
}

QList<RoomItem *> PageDeviceOperate::roomItems() const
{
    return liveTiles<RoomItem>(m_contentBox);
}

void PageDeviceOperate::slotsPageEnter()
{
    if (!isVisible())
        return;
    if (m_allSwitch)
        m_allSwitch->reset();
    loadRooms();
    if (hasRefresh())
        refresh();
}

void PageDeviceOperate::loadRooms()
{
    // The band of a room still listed is refilled rather than made again; its tiles
    // are always made anew. The bands change while their box is hidden: shown again
    // at once, instead of each band (and each new tile of a kept band) on its own.
    const bool shown = !m_contentBox->isHidden();
    if (shown)
        m_contentBox->hide();
    QHash<int, RoomItem *> previous;
    for (RoomItem *band : liveTiles<RoomItem>(m_contentBox)) {
        if (band->canRefill() && !previous.contains(band->roomId()))
            previous.insert(band->roomId(), band);
        else
            discardTile(band);
    }
    auto *grid = qobject_cast<QGridLayout *>(m_contentBox->layout());
    if (grid) {
        for (RoomItem *band : qAsConst(previous))
            grid->removeWidget(band);
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setSpacing(20);
    }
    QList<QWidget *> groups;
    const QHash<int, QStringList> places = placeNamesOfRooms();
    const QHash<int, QString> pictures = roomPictureNames();
    // One read of the category's rows for every band, not a query per room.
    const CategoryRows rows = readCategoryRows(m_category);
    for (int roomId : roomIdsByPlace()) {
        if (!roomHasCategory(roomId, m_category, rows))
            continue;
        RoomItem *band = previous.take(roomId);
        if (band)
            band->refill(places.value(roomId), pictures.value(roomId), rows);
        else
            band = new RoomItem(roomId, places.value(roomId), pictures.value(roomId), m_category, rows,
                                m_contentBox);
        groups << band;
    }
    for (RoomItem *band : qAsConst(previous))
        discardTile(band);
    placeInColumn(grid, groups);
    if (m_contentBox->layout() != grid)
        m_contentBox->setLayout(grid);
    if (shown)
        m_contentBox->show();
    // An entry shows the first rooms, as it did when every band was new (the empty
    // box took the scroll range, and with it the place, away).
    QScrollBar *down = m_canvas->verticalScrollBar();
    down->setValue(down->minimum());
}

void PageDeviceOperate::refresh()
{
    if (!hasRefresh())
        return;
    m_watcher->begin(QCoreApplication::translate("PageDeviceOperate", m_refreshKey));
    startStaggered(roomItems());
}

void PageDeviceOperate::labelRefresh_pressed()
{
    refresh();
}

void PageDeviceOperate::sendAllStatus(int state)
{
    // Only the shown page's tiles act on these.
    if (m_category == DeviceCategoryLighting)
        emit g_broadcastSocket.signalsLightStatus(state);
    else
        emit g_broadcastSocket.signalsACStatus(state);
}
