/*
 * Shows a room's VOQ tiles in wrapping rows rather than the single column used by
 * showTilesInColumn.
 */
#include "pages/operate/pageroomoperatevoq.h"

#include "pages/operate/devicecategory.h"

PageRoomOperateVOQ::PageRoomOperateVOQ(QWidget *parent)
    : RoomSubPage(tr("Refresh All VOQ Devices Information"), "%d_voq", parent)
{
    layOut(nullptr);
}

void PageRoomOperateVOQ::loadItems(int roomId)
{
    showTiles(roomId, createDeviceTiles(roomId, DeviceCategoryVOQ));
}
