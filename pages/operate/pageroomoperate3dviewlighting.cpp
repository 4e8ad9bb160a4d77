/*
 * Gives the base a new Light3DViewItem as overlay; change the type here and the cast in view()
 * must change too.
 */
#include "pages/operate/pageroomoperate3dviewlighting.h"

#include "tiles/lighting_climate/light3dviewitem.h"

PageRoomOperate3DViewLighting::PageRoomOperate3DViewLighting(QWidget *parent)
    : Room3DViewSubPage(new Light3DViewItem, tr("Refresh All Ligths Information"), "%d_lighting", parent)
{
}

Light3DViewItem *PageRoomOperate3DViewLighting::view() const
{
    return static_cast<Light3DViewItem *>(overlay());
}
