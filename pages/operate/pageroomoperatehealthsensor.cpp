/*
 * Fills a room's tab with its health sensor tiles, made by the shared category factory and stacked
 * in one column.
 */
#include "pages/operate/pageroomoperatehealthsensor.h"

#include "pages/operate/devicecategory.h"

PageRoomOperateHealthSensor::PageRoomOperateHealthSensor(QWidget *parent)
    : RoomSubPage(tr("Refresh All Health Sensors Information"), "%d_health_sensor", parent)
{
    layOut(nullptr);
}

void PageRoomOperateHealthSensor::loadItems(int roomId)
{
    showTilesInColumn(roomId, createDeviceTiles(roomId, DeviceCategoryHealthSensor));
}
