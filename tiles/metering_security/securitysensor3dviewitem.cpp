/*
 * Puts a room's security sensors on its 3D view. loadEntries() pairs each sensor's record with its
 * icon position, and paintEntry() draws one of them from that record and the state held by its
 * tile.
 */
#include "tiles/metering_security/securitysensor3dviewitem.h"

#include "core/fixedtext.h"
#include "storage/securityrows.h"
#include "storage/view3drows.h"

#include <QPainter>

SecuritySensor3DViewItem::SecuritySensor3DViewItem(QWidget *parent)
    : View3DItemOf(parent)
{
}

void SecuritySensor3DViewItem::loadEntries(int roomId)
{
    for (const SensorRecord &sensor : roomSensors(roomId))
        addEntry(view3DIconPosition(View3DIconTable::Sensor, sensor.sensor_id, roomId), sensor);
}

void SecuritySensor3DViewItem::paintEntry(QPainter &painter, int index, const QRect &square) const
{
    const Entry &sensor = entry(index);
    // The second half of the pair is the state; the raw value is not shown here.
    const SensorState state = sensor.tile->status().second;
    paintDisc(painter, square, QColor(31, 41, 51));
    // The icon, the state and the name stand below each other, at 10, 29 and 49 from the square's
    // top.
    paintPicture(painter, SecuritySensorItem::picturePath(fieldText(sensor.record.icon_name), state),
                 QRect(square.x() + 32, square.y() + 10, 16, 16));
    paintLine(painter, square, 29, SecuritySensorItem::stateText(state), SecuritySensorItem::stateColor(state));
    paintLine(painter, square, 49, fieldText(sensor.record.sensor_remark), Qt::white);
}
