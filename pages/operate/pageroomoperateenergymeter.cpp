/*
 * Shows at most one energy meter tile for a room, made from the record that the storage lookup
 * fills.
 */
#include "pages/operate/pageroomoperateenergymeter.h"

#include "storage/energymeterrows.h"
#include "tiles/metering_security/energymeteritem.h"

PageRoomOperateEnergyMeter::PageRoomOperateEnergyMeter(QWidget *parent)
    : RoomSubPage(tr("Refresh All Energy Meters Information"), "%d_energy_meter", parent)
{
    layOut(nullptr);
}

void PageRoomOperateEnergyMeter::loadItems(int roomId)
{
    QList<PollingTile *> tiles;
    PowerMeterRecord record;
    // Without a meter row the list stays empty, which still clears the previous room's tile.
    if (roomPowerMeter(roomId, record))
        tiles << new EnergyMeterItem(record, QColor(38, 52, 64));
    showTilesInColumn(roomId, tiles);
}
