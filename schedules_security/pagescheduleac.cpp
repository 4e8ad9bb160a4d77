/*
 * Fits the climate schedule page to air conditioners: it supplies the texts and bus commands, and
 * passes each tile's edit to the base class, which queues and sends it.
 */
#include "schedules_security/pagescheduleac.h"

#include "core/schedulecommands.h"
#include "tiles/lighting_climate/scheduleacitem.h"

namespace {

// The texts are only marked here and translated when the page is built. Subnet 1, device 12,
// channel 3 give the key "1_12_3_ac_schedule".
const PageScheduleClimate::Kind kKind = {QT_TRANSLATE_NOOP("PageScheduleClimate", "AC Schedule"),
                                         QT_TRANSLATE_NOOP("PageScheduleClimate", "Refresh AC Schedules"), "%1_%2_%3_ac_schedule",
                                         ScheduleCommand::AcRead, ScheduleCommand::AcWrite};

} // namespace

PageScheduleAC::PageScheduleAC(const QString &id, const QString &name, QWidget *parent)
    : PageScheduleClimate(id, name, parent, kKind)
{
}

void PageScheduleAC::connectTile(ScheduleACItem *tile)
{
    connect(tile, &ScheduleACItem::signalsACScheduleEdit, this, &PageScheduleAC::slotsACScheduleEdit);
}

void PageScheduleAC::slotsACScheduleEdit(schedule _schedule)
{
    writeSchedule(_schedule);
}
