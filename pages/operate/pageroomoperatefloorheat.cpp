/*
 * Passes true to the air-conditioner page's protected constructor, which selects floor heating.
 */
#include "pages/operate/pageroomoperatefloorheat.h"

PageRoomOperateFloorHeat::PageRoomOperateFloorHeat(QWidget *parent)
    : PageRoomOperateAC(true, parent)
{
}
