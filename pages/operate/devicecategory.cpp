#include "pages/operate/devicecategory.h"

#include "frame/pageids.h"
#include "storage/roomdevicerows.h"

#include <QCoreApplication>

namespace {

struct CategoryRow
{
    PageId page;
    const char *icon;
    // Whether the room has devices of the category.
    bool (*presence)(int roomId);
};

const CategoryRow kCategories[kDeviceCategoryCount] = {
    {PageId::Lighting, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-lighting.png"),
     roomHasLights},
    {PageId::AC, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-ac.png"),
     roomHasAirConditioners},
    {PageId::FloorHeat, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-floorheat.png"),
     roomHasFloorHeatings},
    // A room without a security module still has the category through its sensors.
    {PageId::Security, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-security.png"),
     [](int roomId) { return roomHasSecurityModule(roomId) || roomHasSecuritySensors(roomId); }},
    {PageId::EnergyMeter, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-energy.png"),
     roomHasEnergyMeters},
    {PageId::Moods, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-moods.png"),
     roomHasMoods},
    {PageId::WeatherStation, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-weather.png"),
     roomHasWeatherStations},
    {PageId::HealthSensor,
     QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-health-sensor.png"),
     roomHasHealthSensors},
    {PageId::WaterManager, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-water.png"),
     roomHasWaterManagers},
    {PageId::VOQ, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-voq.png"),
     roomHasVoqPoints},
};

bool isCategory(int category)
{
    return category >= 0 && category < kDeviceCategoryCount;
}

} // namespace

QString deviceCategoryName(int category)
{
    return isCategory(category) ? pageIdText(kCategories[category].page) : QString();
}

QString deviceCategoryIcon(int category)
{
    return isCategory(category) ? QCoreApplication::translate("DeviceCategory", kCategories[category].icon)
                                : QString();
}

bool roomHasCategory(int roomId, int category)
{
    return isCategory(category) && kCategories[category].presence(roomId);
}
