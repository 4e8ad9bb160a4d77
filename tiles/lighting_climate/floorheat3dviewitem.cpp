/*
 * Loads a room's floor heatings as icons for its 3D view and paints each one. Positions are looked
 * up by the device number within the room, while the record supplies the status, the picture and
 * the name.
 */
#include "tiles/lighting_climate/floorheat3dviewitem.h"

#include "core/fixedtext.h"
#include "storage/climaterows.h"
#include "storage/view3drows.h"
#include "tiles/lighting_climate/climate3dviewlook.h"

#include <QPainter>

FloorHeat3DViewItem::FloorHeat3DViewItem(QWidget *parent)
    : View3DItemOf(parent)
{
}

QString FloorHeat3DViewItem::statusText(const AirConditionerRecord &record)
{
    // The set temperature is shown just while the heating is on: status 1 with 23 gives 23
    // followed by the unit.
    if (record.status < 1)
        return tr("OFF");
    return QString::number(record.current_temperature) + ClimateTile::unitTextOf(record);
}

void FloorHeat3DViewItem::loadEntries(int roomId)
{
    for (const AirConditionerRecord &record : roomClimateDevices(roomId, true))
        addEntry(view3DIconPosition(View3DIconTable::Climate, record.air_conditioner_no, roomId), record);
}

void FloorHeat3DViewItem::paintEntry(QPainter &painter, int index, const QRect &square) const
{
    const AirConditionerRecord &record = entry(index).record;
    // The disc goes first, as the picture and both text lines are drawn over it.
    paintDisc(painter, square, view3DDiscColor(record.status >= 1));
    paintPicture(painter, ClimateTile::powerIconPathOf(record), QRect(square.x() + 32, square.y() + 10, 16, 16));
    paintLine(painter, square, 29, statusText(record), view3DStatusColor());
    paintLine(painter, square, 49, fieldText(record.remark), Qt::white);
}
