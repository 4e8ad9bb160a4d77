/*
 * Turns the shared climate schedule page into the floor heating one: it hands the base a constant
 * set of texts and sub-commands and passes each tile's edit on to writeSchedule().
 */
#include "schedules_security/pageschedulefloorheat.h"

#include "core/schedulecommands.h"
#include "tiles/lighting_climate/scheduleacitem.h"

namespace {

// Filled by position, in the order of Kind's fields. QT_TRANSLATE_NOOP only marks the tooltips for
// translation, so they must be looked up later in the context PageScheduleClimate.
const PageScheduleClimate::Kind kKind = {QT_TRANSLATE_NOOP("PageScheduleClimate", "FH Schedule"),
                                         QT_TRANSLATE_NOOP("PageScheduleClimate", "Refresh FH Schedules"), "%1_%2_%3_fh_schedule",
                                         ScheduleCommand::FloorHeatRead, ScheduleCommand::FloorHeatWrite};

} // namespace

PageScheduleFloorHeat::PageScheduleFloorHeat(const QString &id, const QString &name, QWidget *parent)
    : PageScheduleClimate(id, name, parent, kKind)
{
}

void PageScheduleFloorHeat::connectTile(ScheduleACItem *tile)
{
    connect(tile, &ScheduleACItem::signalsACScheduleEdit, this, &PageScheduleFloorHeat::slotsFHScheduleEdit);
}

void PageScheduleFloorHeat::slotsFHScheduleEdit(schedule _schedule)
{
    writeSchedule(_schedule);
}
