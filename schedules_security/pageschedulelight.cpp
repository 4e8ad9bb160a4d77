/*
 * Shows one tile per schedule-capable light of a room, behind a leading tile made from an empty
 * record, and runs their common refresh. Entering the page resets the selector, rebuilds the tiles
 * and starts a refresh. The refresh starts the tiles one after another, and a repeating timer then
 * polls them until all report that they have finished. A change of the selector is only broadcast;
 * the page itself keeps no schedule data.
 */
#include "schedules_security/pageschedulelight.h"

#include "core/broadcastsocket.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "storage/firmwareversions.h"
#include "storage/lightrows.h"
#include "tiles/lighting_climate/schedulelightitem.h"

#include <QGridLayout>

#include <algorithm>

namespace {

// Serves both as the gap between the starts of two tiles and as the period of the finish poll.
constexpr int kStaggerMs = 100;

bool slotSupported(const LightRecord &light, int slot)
{
    return isLightScheduleSupported(light.original_type[slot], parseFirmwareVersion(fieldText(light.version[slot])));
}

// A scene light never; a multi-channel light when its red, green and blue
// channels (and its white one, when it has a row) do; any other by its own row.
bool keepsSchedules(const LightRecord &light)
{
    if (light.light_type == LightTypeScene)
        return false;
    if (light.light_type != LightTypeMultiChannel)
        return slotSupported(light, 0);
    // With rgb[3] equal to 4, slots 0 to 3 are checked; with any other value only 0 to 2, so an
    // absent fourth channel can't rule the light out.
    const int slotCount = light.rgb[3] == 4 ? 4 : 3;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!slotSupported(light, slot))
            return false;
    }
    return true;
}

} // namespace

PageScheduleLight::PageScheduleLight(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_contentBox = createTileBox();
    m_labelRefresh = createRefreshIcon(tr("Refresh All Ligth Schedules"));
    auto *picture = createPictureLabel(QStringLiteral(":/myImages/png/icon-rooms-timer.png"), 36, 36,
                                       tr("Light Schedule"));
    m_selector = new QtMaterialComboBox;
    m_selector->setEditable(false);
    m_selector->setMinimumWidth(200);
    m_selector->addItems({tr("Schedule 1"), tr("Schedule 2"), tr("Schedule 3"), tr("Schedule 4")});
    QGridLayout *header = createHeaderGrid();
    header->addWidget(picture, 0, 0);
    header->addWidget(m_selector, 0, 1);
    header->setColumnStretch(2, 1);
    layOutRefreshingPage(this, m_refreshingCtrl, header, m_labelRefresh, m_contentBox);

    // Connected by text, so the compiler doesn't check it: renaming comboBoxChange or changing its
    // parameter would only show as a warning at run time.
    connect(m_selector, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageScheduleLight::labelRefresh_pressed);
    connect(&m_finishTimer, &QTimer::timeout, this, &PageScheduleLight::finishRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleLight::slotsPageEnter);
}

QList<ScheduleLightItem *> PageScheduleLight::tiles() const
{
    QList<ScheduleLightItem *> found = liveTiles<ScheduleLightItem>(m_contentBox);
    // In grid order: the "All" tile first, then the lights.
    if (auto *grid = qobject_cast<QGridLayout *>(m_contentBox->layout())) {
        // refresh() takes each tile's start delay from its place in this list, so the order also
        // decides which tile reads first.
        std::sort(found.begin(), found.end(), [grid](ScheduleLightItem *a, ScheduleLightItem *b) {
            return grid->indexOf(a) < grid->indexOf(b);
        });
    }
    return found;
}

void PageScheduleLight::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    // setCurrentIndex(0) may emit currentIndexChanged; while this flag is set, comboBoxChange()
    // ignores it, so entering the page broadcasts no schedule change.
    loading = true;
    m_roomId = roomId.toInt();
    m_selector->setCurrentIndex(0);
    // Must come before refresh(), which starts whatever tiles exist at that moment.
    buildScheduleItems();
    refresh();
    loading = false;
}

void PageScheduleLight::buildScheduleItems()
{
    discardTiles<ScheduleLightItem>(m_contentBox);
    auto *grid = qobject_cast<QGridLayout *>(m_contentBox->layout());
    if (grid) {
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setSpacing(20);
    }
    QList<QWidget *> tiles;
    tiles << new ScheduleLightItem(LightRecord(), true, nullptr);
    // Taken by value, because the brightness levels are overwritten below.
    for (LightRecord light : roomLights(m_roomId)) {
        if (!keepsSchedules(light))
            continue;
        // The tile keeps its levels from the schedules it reads.
        std::fill(std::begin(light.brightness), std::end(light.brightness), 0);
        tiles << new ScheduleLightItem(light, false, nullptr);
    }
    placeInColumn(grid, tiles);
    // A new grid is installed only after it is filled; setLayout() then makes the box the parent
    // of the tiles, which were created without one. On later builds the grid is already in place.
    if (m_contentBox->layout() != grid)
        m_contentBox->setLayout(grid);
}

void PageScheduleLight::labelRefresh_pressed()
{
    refresh();
}

void PageScheduleLight::refresh()
{
    m_finishTimer.stop();
    m_refreshingCtrl->startRefresh(QStringLiteral("%1_light_schedule").arg(m_roomId));
    const QList<ScheduleLightItem *> items = tiles();
    // With three tiles the delays are 0, 100 and 200 ms, which spreads their requests out.
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->startRefreshDelayed(i * kStaggerMs);
    m_finishTimer.start(kStaggerMs);
}

void PageScheduleLight::finishRefresh()
{
    // A hidden page stops polling and leaves the refresh display as it is; the next refresh()
    // starts the timer again.
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    const QList<ScheduleLightItem *> items = tiles();
    // One unfinished tile keeps the timer running. With no tiles the test is true, so a refresh
    // before the first build ends at the first tick.
    if (!std::all_of(items.begin(), items.end(), [](ScheduleLightItem *tile) { return tile->isRefreshFinished(); }))
        return;
    m_finishTimer.stop();
    m_refreshingCtrl->stopRefresh(true);
}

void PageScheduleLight::comboBoxChange(int index)
{
    // The sender() test makes a direct call do nothing: only the selector's own signal gets
    // through. An index of -1 means that no entry is selected.
    if (sender() != m_selector || index < 0 || loading)
        return;
    emit g_broadcastSocket.signalsScheduleChanged(index);
}
