/*
 * Lists the climate units of one room that can hold schedules and opens the schedule page of the
 * unit whose row is pressed. A page-enter broadcast stores the room and kind and rebuilds the rows
 * from the stored devices, leaving out those whose type and firmware don't support schedules. A
 * row's signal comes back to slotsItemChanged(), which picks the target page from the same stored
 * kind and broadcasts the page change with the unit's address.
 */
#include "schedules_security/pagescheduledetail.h"

#include "core/broadcastsocket.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "frame/detailitem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"
#include "storage/climaterows.h"
#include "storage/firmwareversions.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kAirConditioners = 1;
constexpr int kFloorHeatings = 2;

} // namespace

PageScheduleDetail::PageScheduleDetail(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_contentBox = createTileBox();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createScrollCanvas(m_contentBox, this));
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleDetail::slotsPageEnter);
}

QList<DetailItem *> PageScheduleDetail::rows() const
{
    return liveTiles<DetailItem>(m_contentBox);
}

void PageScheduleDetail::slotsPageEnter(QString roomId, QString type)
{
    // The broadcast reaches this page even while another one is shown, and only the visible page
    // may take the room and kind from it.
    if (!isVisible())
        return;
    m_roomId = roomId.toInt();
    m_kind = type.toInt();
    buildRows();
}

void PageScheduleDetail::buildRows()
{
    // Old rows go first, so entering the page again doesn't double them; the grid is kept and
    // reused.
    discardTiles<DetailItem>(m_contentBox);
    auto *grid = qobject_cast<QGridLayout *>(m_contentBox->layout());
    if (grid) {
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSpacing(20);
    }
    QList<QWidget *> rows;
    // With any other kind the list stays empty and the page shows no rows.
    if (m_kind == kAirConditioners || m_kind == kFloorHeatings) {
        const bool floorHeating = m_kind == kFloorHeatings;
        const QString buttonText = floorHeating ? tr("Floor Heat Schedule") : tr("AC Schedule");
        for (const AirConditionerRecord &unit : roomClimateDevices(m_roomId, floorHeating)) {
            const float version = parseFirmwareVersion(fieldText(unit.version));
            const bool supported = floorHeating ? isFloorHeatScheduleSupported(unit.original_type, version)
                                                : isACScheduleSupported(unit.original_type, version);
            if (!supported)
                continue;
            auto *row = new DetailItem(buttonText, fieldText(unit.remark), unit.subnet_id, unit.device_id,
                                       unit.channel, nullptr);
            connect(row, &DetailItem::signalsItemChanged, this, &PageScheduleDetail::slotsItemChanged);
            rows << row;
        }
    }
    placeInColumn(grid, rows);
    // True only when the grid was created above; setLayout() then also makes the box the parent of
    // the widgets in it.
    if (m_contentBox->layout() != grid)
        m_contentBox->setLayout(grid);
}

void PageScheduleDetail::slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel)
{
    if (m_kind != kAirConditioners && m_kind != kFloorHeatings)
        return;
    const QString page = pageIdText(m_kind == kAirConditioners ? PageId::ACSchedule : PageId::FloorHeatSchedule);
    // Subnet 1, device 12, channel 3 gives "1-12-3".
    const QString address = QStringLiteral("%1-%2-%3").arg(subnet_id).arg(device_id).arg(channel);
    emit g_broadcastSocket.signalsPageIdChanged(page, page, channel_name, address);
}
