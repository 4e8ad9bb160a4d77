/*
 * Shows a room's single security tile. The tile is made by a static function, so it can also be
 * built without this tab and on another background.
 */
#include "pages/operate/pageroomoperatesecurity.h"

#include "frame/dialoglook.h"
#include "storage/roomdevicerows.h"
#include "storage/securityrows.h"
#include "tiles/metering_security/securityitem.h"

PageRoomOperateSecurity::PageRoomOperateSecurity(QWidget *parent)
    : RoomSubPage(tr("Refresh All Security Devices Information"), "%d_security", parent)
{
    layOut(nullptr);
}

SecurityItem *PageRoomOperateSecurity::createTile(int roomId, const QColor &background)
{
    SecurityRecord record;
    // The sensor lookup runs only when no security row was found; a null result therefore means
    // the room has neither, and callers must check for it.
    if (!roomSecurityRecord(roomId, record) && !roomHasSecuritySensors(roomId))
        return nullptr;
    return new SecurityItem(record, background);
}

void PageRoomOperateSecurity::loadItems(int roomId)
{
    QList<PollingTile *> tiles;
    if (SecurityItem *tile = createTile(roomId, pageBackgroundColor()))
        tiles << tile;
    showTilesInColumn(roomId, tiles);
}
