/*
 * Shows one room's devices through sub-pages, one per category, that are created once and reused
 * for every room. Entering the page with a reset rebuilds the tabs and loads the sub-pages of the
 * categories the room has; choosing a tab then shows its sub-page, hides the others and starts its
 * refresh. Tabs are matched to categories by their text, because tab positions shift when a room
 * lacks a category.
 */
#include "pages/operate/pageroomoperate.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/pageroomoperateac.h"
#include "pages/operate/pageroomoperateenergymeter.h"
#include "pages/operate/pageroomoperatefloorheat.h"
#include "pages/operate/pageroomoperatehealthsensor.h"
#include "pages/operate/pageroomoperatelighting.h"
#include "pages/operate/pageroomoperatemoods.h"
#include "pages/operate/pageroomoperatesecurity.h"
#include "pages/operate/pageroomoperatevoq.h"
#include "pages/operate/pageroomoperatewatermanager.h"
#include "pages/operate/pageroomoperateweatherstation.h"

#include <QGridLayout>

PageRoomOperate::PageRoomOperate(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_tabs = new QtMaterialTabs;
    m_subPages[DeviceCategoryLighting] = new PageRoomOperateLighting;
    m_subPages[DeviceCategoryAC] = new PageRoomOperateAC;
    m_subPages[DeviceCategoryFloorHeat] = new PageRoomOperateFloorHeat;
    m_subPages[DeviceCategorySecurity] = new PageRoomOperateSecurity;
    m_subPages[DeviceCategoryEnergyMeter] = new PageRoomOperateEnergyMeter;
    m_subPages[DeviceCategoryMoods] = new PageRoomOperateMoods;
    m_subPages[DeviceCategoryWeatherStation] = new PageRoomOperateWeatherStation;
    m_subPages[DeviceCategoryHealthSensor] = new PageRoomOperateHealthSensor;
    m_subPages[DeviceCategoryVOQ] = new PageRoomOperateVOQ;
    m_subPages[DeviceCategoryWaterManager] = new PageRoomOperateWaterManager;

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    // All sub-pages share cell (0, 0), so at most one may be visible at a time; they start hidden
    // until a tab is chosen.
    for (RoomTab *subPage : m_subPages) {
        if (!subPage)
            continue;
        subPage->hide();
        grid->addWidget(subPage, 0, 0);
    }
    grid->addWidget(m_tabs, 1, 0);
    grid->setRowStretch(0, 1);
    setLayout(grid);

    connect(m_tabs, &QtMaterialTabs::currentChanged, this, &PageRoomOperate::currentChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate::slotsPageEnter);
}

RoomTab *PageRoomOperate::tab(int category) const
{
    // The range check comes before the conversion to size_t, where a negative category would
    // become a huge index.
    return category >= 0 && category < kDeviceCategoryCount ? m_subPages[size_t(category)] : nullptr;
}

RoomSubPage *PageRoomOperate::subPage(int category) const
{
    // The cast gives null both for a category without a page and for a tab that is not a
    // RoomSubPage.
    return qobject_cast<RoomSubPage *>(tab(category));
}

void PageRoomOperate::slotsPageEnter(QString roomId, QString resetTabs)
{
    if (!isVisible())
        return;
    // Text that is not a number gives room 0. The id is stored even when the tabs are kept, so a
    // return without reset must name the room whose tabs are still there.
    m_roomId = roomId.toInt();
    if (resetTabs.toInt() > 0) {
        m_tabs->clearTabs();
        for (int category = 0; category < kDeviceCategoryCount; ++category) {
            RoomTab *page = m_subPages[size_t(category)];
            if (!page)
                continue;
            if (roomHasCategoryTab(m_roomId, category)) {
                m_tabs->addTab(deviceCategoryIcon(category), deviceCategoryName(category));
                // Every present category is loaded now, but only the chosen tab is refreshed, in
                // currentChanged().
                page->loadItems(m_roomId);
            } else {
                page->hide();
            }
        }
        if (m_tabs->count() > 0)
            m_tabs->setCurrentTab(0);
    }
    m_tabs->setVisible(m_tabs->count() > 0);
}

// The stop signal has to go out before the loop, or it would also stop the refresh just started
// for the shown tab.
void PageRoomOperate::currentChanged(int index)
{
    // Only the tiles of the shown tab poll.
    emit g_broadcastSocket.signalsStopRefresh(false);
    // The index counts tabs, not categories: if a room has categories 0 and 2 only, tab 1 belongs
    // to category 2. Category names must therefore differ from each other.
    const QString text = m_tabs->tabText(index);
    for (int category = 0; category < kDeviceCategoryCount; ++category) {
        RoomTab *page = m_subPages[size_t(category)];
        if (!page)
            continue;
        // An empty text matches no category, so every sub-page is hidden.
        const bool shown = !text.isEmpty() && text == deviceCategoryName(category);
        page->setVisible(shown);
        if (shown)
            page->refresh();
    }
}
