/*
 * Serves both air conditioners and floor heatings, with one flag choosing the category, texts and
 * page parameters. The All switch is broadcast, while the energy and schedule labels ask for a
 * page change carrying the room id and "1" for air conditioners or "2" for floor heatings.
 */
#include "pages/operate/pageroomoperateac.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/schedulegates.h"
#include "storage/firmwareversions.h"
#include "tiles/lighting_climate/climatetile.h"

PageRoomOperateAC::PageRoomOperateAC(QWidget *parent)
    : PageRoomOperateAC(false, parent)
{
}

// The base is built before m_floorHeating is set, so its arguments must read the parameter and not
// the member.
PageRoomOperateAC::PageRoomOperateAC(bool floorHeating, QWidget *parent)
    : RoomSwitchSubPage(floorHeating ? DeviceCategoryFloorHeat : DeviceCategoryAC, 1,
                        floorHeating ? tr("Refresh All FHs Information") : tr("Refresh All ACs Information"),
                        floorHeating ? tr("FH Schedule") : tr("AC Schedule"),
                        floorHeating ? "%d_floorHeating" : "%d_airConditioner", parent)
    , m_floorHeating(floorHeating)
{
}

void PageRoomOperateAC::sendAllStatus(int state)
{
    // Air conditioners and floor heatings hear the same switch; only the shown tiles act.
    emit g_broadcastSocket.signalsACStatus(state);
}

void PageRoomOperateAC::labelEnergy_pressed()
{
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::EnergyDetail),
                                                m_floorHeating ? tr("FH Detail") : tr("AC Detail"),
                                                QString::number(roomId()), m_floorHeating ? tr("2") : tr("1"));
}

void PageRoomOperateAC::labelSchedule_pressed()
{
    const int kind = m_floorHeating ? FloorHeatingSchedule : AirConditionerSchedule;
    // The check runs over the tiles present at the time of the press, not over stored rows.
    const QList<ClimateTile *> units = liveTiles<ClimateTile>(groupBoxItems());
    for (const ClimateTile *unit : units) {
        // One unit that supports schedules is enough: with three units of which only the last
        // does, the page still opens, and it opens once because of the return.
        if (climateSupportsSchedule(unit->record(), kind)) {
            emit g_broadcastSocket.signalsPageIdChanged(
                pageIdText(PageId::ScheduleDetail), m_floorHeating ? tr("FH Schedule Detail") : tr("AC Schedule Detail"),
                QString::number(roomId()), m_floorHeating ? tr("2") : tr("1"));
            return;
        }
    }
    // Reached when no unit supports schedules, and also when the room has no tiles.
    emit g_broadcastSocket.signalsInformation(m_floorHeating
                                                  ? tr("Your floor heat don't support the floor heat schedule")
                                                  : tr("Your acs don't support the ac schedule"));
}
