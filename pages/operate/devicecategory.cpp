#include "pages/operate/devicecategory.h"

#include "frame/pageids.h"
#include "storage/sqlvalues.h"

#include <QCoreApplication>

namespace {

struct CategoryRow
{
    PageId page;
    const char *icon;
    // Tests with the room id bound; the category is present when one yields a row.
    const char *presence;
    const char *fallback;
};

const CategoryRow kCategories[kDeviceCategoryCount] = {
    {PageId::Lighting, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-lighting.png"),
     "select id from tbl_light where room_id = ? and (rgb = 0 or rgb = 1)", nullptr},
    {PageId::AC, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-ac.png"),
     "select id from tbl_air_conditioner where room_id = ? and (air_conditioner_no = 0 or air_conditioner_no = 1)",
     nullptr},
    {PageId::FloorHeat, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-floorheat.png"),
     "select id from tbl_air_conditioner where room_id = ? and (air_conditioner_no = 2 or air_conditioner_no = 3)",
     nullptr},
    {PageId::Security, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-security.png"),
     "select id from tbl_security where room_id = ?", "select id from tbl_sensor where room_id = ?"},
    {PageId::EnergyMeter, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-energy.png"),
     "select id from tbl_power_meter where room_id = ?", nullptr},
    {PageId::Moods, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-moods.png"),
     "select id from tbl_mood where room_id = ?", nullptr},
    {PageId::WeatherStation, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-weather.png"),
     "select id from tbl_weather where room_id = ?", nullptr},
    {PageId::HealthSensor,
     QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-health-sensor.png"),
     "select id from tbl_health_sensor where room_id = ?", nullptr},
    {PageId::WaterManager, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-water.png"),
     "select id from tbl_water_manager where room_id = ?", nullptr},
    {PageId::VOQ, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-voq.png"),
     "select id from tbl_voq where room_id = ?", nullptr},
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
    if (!isCategory(category))
        return false;
    const CategoryRow &row = kCategories[category];
    if (dbHasRows(QString::fromLatin1(row.presence), {roomId}))
        return true;
    return row.fallback && dbHasRows(QString::fromLatin1(row.fallback), {roomId});
}
