/*
 * Fills the 3D overlay with a room's air conditioners and paints their icons. loadEntries makes an
 * entry with a hidden tile per stored record, and paintEntry draws from the entry's copy of that
 * record, not from the tile.
 */
#include "tiles/lighting_climate/ac3dviewitem.h"

#include "core/fixedtext.h"
#include "storage/climaterows.h"
#include "storage/view3drows.h"
#include "tiles/lighting_climate/climate3dviewlook.h"

#include <QPainter>

AC3DViewItem::AC3DViewItem(QWidget *parent)
    : View3DItemOf(parent)
{
}

QString AC3DViewItem::statusText(const AirConditionerRecord &record)
{
    if (record.status < 1)
        return tr("OFF");
    int temperature;
    switch (record.mode) {
    case 2:
        return tr("FAN");
    case 3:
        temperature = record.current_auto_temperature;
        break;
    case 1:
        temperature = record.current_heat_temperature;
        break;
    // Cooling, and any mode number not listed above, shows the cooling set point.
    default:
        temperature = record.current_cool_temperature;
        break;
    }
    return QString::number(temperature) + ClimateTile::unitTextOf(record);
}

void AC3DViewItem::loadEntries(int roomId)
{
    for (const AirConditionerRecord &record : roomClimateDevices(roomId, false))
        addEntry(view3DIconPosition(View3DIconTable::Climate, record.air_conditioner_no, roomId), record);
}

void AC3DViewItem::paintEntry(QPainter &painter, int index, const QRect &square) const
{
    const AirConditionerRecord &record = entry(index).record;
    paintDisc(painter, square, view3DDiscColor(record.status >= 1));
    // An offset of 32 centres the 16 pixel picture in a width of 80: 32 + 16 + 32.
    paintPicture(painter, ClimateTile::powerIconPathOf(record), QRect(square.x() + 32, square.y() + 10, 16, 16));
    paintLine(painter, square, 29, statusText(record), view3DStatusColor());
    paintLine(painter, square, 49, fieldText(record.remark), Qt::white);
}
