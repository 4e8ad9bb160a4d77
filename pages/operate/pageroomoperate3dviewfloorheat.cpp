/*
 * Gives the base a new FloorHeat3DViewItem as overlay; the unchecked cast in view() holds only
 * while the constructor passes that type.
 */
#include "pages/operate/pageroomoperate3dviewfloorheat.h"

#include "tiles/lighting_climate/floorheat3dviewitem.h"

PageRoomOperate3DViewFloorHeat::PageRoomOperate3DViewFloorHeat(QWidget *parent)
    : Room3DViewSubPage(new FloorHeat3DViewItem, tr("Refresh All FHs Information"), "%d_floorHeating", parent)
{
}

FloorHeat3DViewItem *PageRoomOperate3DViewFloorHeat::view() const
{
    return static_cast<FloorHeat3DViewItem *>(overlay());
}
