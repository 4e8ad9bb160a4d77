/*
 * Makes the light, air conditioner or floor heating tiles of one room from rows queried on each
 * call.
 */
#include "pages/operate/devicetiles.h"

#include "pages/operate/devicecategory.h"
#include "storage/climaterows.h"
#include "storage/lightrows.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/floorheatitem.h"
#include "tiles/lighting_climate/lightitem.h"

QList<PollingTile *> createDeviceTiles(int roomId, int category)
{
    QList<PollingTile *> tiles;
    switch (category) {
    case DeviceCategoryLighting:
        for (const LightRecord &light : roomLights(roomId))
            tiles << new LightItem(light, false);
        break;
    case DeviceCategoryAC:
        // The flag selects the kind: false reads air conditioners, true floor heatings.
        for (const AirConditionerRecord &record : roomClimateDevices(roomId, false))
            tiles << new ACItem(record, false);
        break;
    case DeviceCategoryFloorHeat:
        for (const AirConditionerRecord &record : roomClimateDevices(roomId, true))
            tiles << new FloorHeatItem(record, false);
        break;
    // Other codes leave the list empty, just as a room without such devices does.
    default:
        break;
    }
    return tiles;
}
