/*
 * Shows a room's devices on its picture, with up to four tabs driven by the kTabs table. On each
 * entry the table's presence checks decide which tabs are added and which sub-pages load the room.
 * Choosing a tab stops the running refreshes, then shows and refreshes the sub-page whose text
 * matches. The sub-pages themselves live as long as the page and are reused from room to room.
 */
#include "pages/operate/pageroomoperate3dview.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pageroomoperate3dviewac.h"
#include "pages/operate/pageroomoperate3dviewfloorheat.h"
#include "pages/operate/pageroomoperate3dviewlighting.h"
#include "pages/operate/pageroomoperate3dviewsecurityzones.h"
#include "storage/roomdevicerows.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace {

// Describes one tab. The rows are indexed by the Tab enum, so their order must follow it, and a
// row with category -1 must have an icon of its own.
struct TabRow
{
    // The room page's category of the same name, whose icon the tab shows; -1: none.
    int category;
    // The tab's own icon (untranslated) where it has no category.
    const char *icon;
    // Tells whether the room has devices for this tab; it is called anew on each entry.
    bool (*presence)(int roomId);
};

// A room's security module alone shows nothing on its picture: only sensors count.
const TabRow kTabs[PageRoomOperate3DView::TabCount] = {
    {DeviceCategoryLighting, nullptr, roomHasLights},
    {DeviceCategoryAC, nullptr, roomHasAirConditionerTab},
    {DeviceCategoryFloorHeat, nullptr, roomHasFloorHeatingTab},
    {-1, QT_TRANSLATE_NOOP("PageRoomOperate3DView", ":/myImages/png/icon-security-zones.png"),
     roomHasSecuritySensors},
};

// The row's own icon wins; without one the category is used, which is why a row may not lack both.
QString tabIcon(int tab)
{
    const TabRow &row = kTabs[tab];
    return row.icon ? QCoreApplication::translate("PageRoomOperate3DView", row.icon) : deviceCategoryIcon(row.category);
}

} // namespace

PageRoomOperate3DView::PageRoomOperate3DView(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_tabs = new QtMaterialTabs;
    m_subPages[Lighting] = new PageRoomOperate3DViewLighting;
    m_subPages[AC] = new PageRoomOperate3DViewAC;
    m_subPages[FloorHeat] = new PageRoomOperate3DViewFloorHeat;
    m_subPages[SecurityZones] = new PageRoomOperate3DViewSecurityZones;

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    // No null check is needed, as the constructor has just filled all four entries.
    for (Room3DViewSubPage *subPage : m_subPages) {
        subPage->hide();
        grid->addWidget(subPage, 0, 0);
    }
    grid->addWidget(m_tabs, 1, 0);
    grid->setRowStretch(0, 1);
    setLayout(grid);

    connect(m_tabs, &QtMaterialTabs::currentChanged, this, &PageRoomOperate3DView::currentChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate3DView::slotsPageEnter);
}

QString PageRoomOperate3DView::tabText(Tab tab)
{
    // This tab has category -1 in the table, so it must be handled before the category name is
    // looked up.
    if (tab == SecurityZones)
        return pageIdText(PageId::SecurityZones);
    return deviceCategoryName(kTabs[tab].category);
}

void PageRoomOperate3DView::slotsPageEnter(QString roomId)
{
    // The page-enter signal also arrives while another page is shown; a hidden page keeps its room
    // and tabs.
    if (!isVisible())
        return;
    m_roomId = roomId.toInt();
    m_tabs->clearTabs();
    for (int tab = 0; tab < TabCount; ++tab) {
        Room3DViewSubPage *page = m_subPages[size_t(tab)];
        // A room with lights and security sensors only gets two tabs, Lighting at position 0 and
        // Security Zones at position 1, although their Tab values are 0 and 3.
        if (kTabs[tab].presence(m_roomId)) {
            m_tabs->addTab(tabIcon(tab), tabText(Tab(tab)));
            page->loadRoom(m_roomId);
        } else {
            page->hide();
        }
    }
    if (m_tabs->count() > 0)
        m_tabs->setCurrentTab(0);
    // A room with none of these devices shows neither tab bar nor sub-page.
    m_tabs->setVisible(m_tabs->count() > 0);
}

void PageRoomOperate3DView::currentChanged(int index)
{
    // Only the devices of the shown tab poll.
    emit g_broadcastSocket.signalsStopRefresh(false);
    // Since positions and Tab values can differ, the tab is found by its text; addTab() and this
    // comparison must both use tabText().
    const QString text = m_tabs->tabText(index);
    for (int tab = 0; tab < TabCount; ++tab) {
        Room3DViewSubPage *page = m_subPages[size_t(tab)];
        const bool shown = !text.isEmpty() && text == tabText(Tab(tab));
        page->setVisible(shown);
        if (shown)
            page->refresh();
    }
}
