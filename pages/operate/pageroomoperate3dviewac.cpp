/*
 * Gives the base a new AC3DViewItem as overlay; view() relies on overlay() returning that same
 * object.
 */
#include "pages/operate/pageroomoperate3dviewac.h"

#include "tiles/lighting_climate/ac3dviewitem.h"

PageRoomOperate3DViewAC::PageRoomOperate3DViewAC(QWidget *parent)
    : Room3DViewSubPage(new AC3DViewItem, tr("Refresh All ACs Information"), "%d_airConditioner", parent)
{
}

AC3DViewItem *PageRoomOperate3DViewAC::view() const
{
    return static_cast<AC3DViewItem *>(overlay());
}
