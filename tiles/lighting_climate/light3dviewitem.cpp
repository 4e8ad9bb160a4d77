/*
 * Loads a room's lights as icons for its 3D view and paints each one. The picture comes from the
 * light tile's own path function, so tile and icon agree.
 */
#include "tiles/lighting_climate/light3dviewitem.h"

#include "core/fixedtext.h"
#include "storage/lightrows.h"
#include "storage/view3drows.h"
#include "tiles/lighting_climate/climate3dviewlook.h"

#include <QPainter>

Light3DViewItem::Light3DViewItem(QWidget *parent)
    : View3DItemOf(parent)
{
}

void Light3DViewItem::loadEntries(int roomId)
{
    for (const LightRecord &light : roomLights(roomId))
        addEntry(view3DIconPosition(View3DIconTable::Light, light.light_id, roomId), light);
}

void Light3DViewItem::paintEntry(QPainter &painter, int index, const QRect &square) const
{
    const LightRecord &light = entry(index).record;
    paintDisc(painter, square, view3DDiscColor(isLightOn(light)));
    // The picture ends 46 below the top of the square, just above the name at 49.
    paintPicture(painter, LightItem::iconPathOf(light), QRect(square.x() + 22, square.y() + 10, 36, 36));
    paintLine(painter, square, 49, fieldText(light.light_remark), Qt::white);
}
