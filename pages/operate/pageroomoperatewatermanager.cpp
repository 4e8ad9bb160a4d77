/*
 * Turns each water manager row of a room into a full-width tile.
 */
#include "pages/operate/pageroomoperatewatermanager.h"

#include "storage/watermanagerrows.h"
#include "tiles/metering_security/watermanageritem.h"

PageRoomOperateWaterManager::PageRoomOperateWaterManager(QWidget *parent)
    : RoomSubPage(tr("Refresh All Water Managers Information"), "%d_water_manager", parent)
{
    layOut(nullptr);
}

// Tiles keep the order in which the rows are returned; a room without rows gets an empty column in
// place of the old tiles.
void PageRoomOperateWaterManager::loadItems(int roomId)
{
    QList<PollingTile *> tiles;
    for (const WaterManagerRecord &record : roomWaterManagers(roomId))
        tiles << new WaterManagerItem(record);
    showTilesInColumn(roomId, tiles);
}
