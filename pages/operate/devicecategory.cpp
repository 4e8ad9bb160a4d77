/*
 * Answers which device categories a room has and builds their tiles. The table kCategories holds,
 * for each category, its page, icon, presence test, tile maker and row layout; the public
 * functions check the code and then use its entry. Lights and climate devices can come from a
 * CategoryRows read once by readCategoryRows() for many rooms, while a value of another category
 * makes the helpers query the room. Moods have no tile maker in the table, so createGroupTiles()
 * builds theirs itself.
 */
#include "pages/operate/devicecategory.h"

#include "frame/dialoglook.h"
#include "frame/pageids.h"
#include "moods/mooditem.h"
#include "pages/operate/pageroomoperatesecurity.h"
#include "storage/climaterows.h"
#include "storage/energymeterrows.h"
#include "storage/lightrows.h"
#include "storage/moodrows.h"
#include "storage/roomdevicerows.h"
#include "storage/sensorrows.h"
#include "storage/watermanagerrows.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/floorheatitem.h"
#include "tiles/lighting_climate/lightitem.h"
#include "tiles/metering_security/energymeteritem.h"
#include "tiles/metering_security/healthsensoritem.h"
#include "tiles/metering_security/securityitem.h"
#include "tiles/metering_security/voqitem.h"
#include "tiles/metering_security/watermanageritem.h"
#include "tiles/metering_security/weatherstationitem.h"

#include <QCoreApplication>

namespace {

// The category's tiles, one per record, in the records' order.
template <class Tile, class Record>
QList<PollingTile *> tilesOf(const QList<Record> &records, QWidget *parent)
{
    // Each tile is made in the parent, which then deletes it; with a null parent the caller owns
    // the tiles.
    QList<PollingTile *> tiles;
    for (const Record &record : records)
        tiles << new Tile(record, false, parent);
    return tiles;
}

// The same for tiles that never stand behind a 3D view.
template <class Tile, class Record>
QList<PollingTile *> onScreenTiles(const QList<Record> &records, QWidget *parent)
{
    QList<PollingTile *> tiles;
    for (const Record &record : records)
        tiles << new Tile(record, parent);
    return tiles;
}

bool hasLights(int roomId, const CategoryRows &rows)
{
    // Rows read for lighting are complete, so a room absent from them has no lights and needs no
    // query. Rows of another category say nothing about lights and lead to the query.
    return rows.category == DeviceCategoryLighting ? rows.lights.contains(roomId) : roomHasLights(roomId);
}

QList<LightRecord> lightsOf(int roomId, const CategoryRows &rows)
{
    // value() gives an empty list for a room that is not in the hash, so no tiles are made for it.
    return rows.category == DeviceCategoryLighting ? rows.lights.value(roomId) : roomLights(roomId);
}

bool hasClimate(int roomId, bool floorHeating, const CategoryRows &rows)
{
    // Both climate kinds share rows.climate, so the category must match the kind asked for. Rows
    // read for AC (1) hold no floor heatings (2); using them here would report the wrong devices.
    if (rows.category == (floorHeating ? DeviceCategoryFloorHeat : DeviceCategoryAC))
        return rows.climate.contains(roomId);
    return floorHeating ? roomHasFloorHeatings(roomId) : roomHasAirConditioners(roomId);
}

QList<AirConditionerRecord> climateOf(int roomId, bool floorHeating, const CategoryRows &rows)
{
    // The same test as in hasClimate(), so presence and tiles come from the same source when a
    // page passes the same rows to both.
    if (rows.category == (floorHeating ? DeviceCategoryFloorHeat : DeviceCategoryAC))
        return rows.climate.value(roomId);
    return roomClimateDevices(roomId, floorHeating);
}

// A presence test that always reads the room's own rows.
template <bool (*presence)(int)>
bool perRoom(int roomId, const CategoryRows &)
{
    // The room function is a template argument, which gives each instance the plain signature the
    // table needs without a wrapper written by hand.
    return presence(roomId);
}

// The room's weather station (its first row) on a room group's card colour.
QList<PollingTile *> weatherStationTiles(int roomId, QWidget *parent, const CategoryRows &)
{
    const QList<WeatherRecord> stations = roomWeatherStations(roomId);
    // first() must not be called on an empty list.
    if (stations.isEmpty())
        return {};
    return {new WeatherStationItem(stations.first(), cardColor(), parent)};
}

// The entries hold plain function pointers, so the lambdas in the table cannot capture anything;
// all they need comes in through their arguments.
struct CategoryRow
{
    PageId page;
    const char *icon;
    // Whether the room has devices of the category; rows as roomHasCategory takes them.
    bool (*presence)(int roomId, const CategoryRows &rows);
    // The tiles of a room's devices of the category, made in the parent; none when null.
    QList<PollingTile *> (*tiles)(int roomId, QWidget *parent, const CategoryRows &rows);
    // A room group's tiles stand side by side, else one per row.
    bool fillsRows;
};

// Indexed by DeviceCategory, so the entries must stand in the order of that enum. An entry too few
// would still compile and leave the last one with a null presence pointer, which roomHasCategory()
// calls without a check.
const CategoryRow kCategories[kDeviceCategoryCount] = {
    {PageId::Lighting, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-lighting.png"),
     hasLights,
     [](int roomId, QWidget *parent, const CategoryRows &rows) {
         return tilesOf<LightItem>(lightsOf(roomId, rows), parent);
     },
     true},
    {PageId::AC, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-ac.png"),
     [](int roomId, const CategoryRows &rows) { return hasClimate(roomId, false, rows); },
     [](int roomId, QWidget *parent, const CategoryRows &rows) {
         return tilesOf<ACItem>(climateOf(roomId, false, rows), parent);
     },
     true},
    {PageId::FloorHeat, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-floorheat.png"),
     [](int roomId, const CategoryRows &rows) { return hasClimate(roomId, true, rows); },
     [](int roomId, QWidget *parent, const CategoryRows &rows) {
         return tilesOf<FloorHeatItem>(climateOf(roomId, true, rows), parent);
     },
     true},
    // A room without a security module still has the category through its sensors.
    {PageId::Security, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-security.png"),
     [](int roomId, const CategoryRows &) { return roomHasSecurityModule(roomId) || roomHasSecuritySensors(roomId); },
     [](int roomId, QWidget *parent, const CategoryRows &) {
         // createTile() takes no parent, so the parent is set afterwards. It can return null,
         // which becomes an empty list rather than a list holding a null tile.
         SecurityItem *tile = PageRoomOperateSecurity::createTile(roomId, cardColor());
         if (tile && parent)
             tile->setParent(parent);
         return tile ? QList<PollingTile *>{tile} : QList<PollingTile *>{};
     },
     false},
    {PageId::EnergyMeter, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-energy.png"),
     perRoom<roomHasEnergyMeters>,
     [](int roomId, QWidget *parent, const CategoryRows &) {
         // The record is used only when roomPowerMeter() returns true; otherwise the room gets no
         // tile.
         PowerMeterRecord record;
         return roomPowerMeter(roomId, record) ? QList<PollingTile *>{new EnergyMeterItem(record, cardColor(), parent)}
                                               : QList<PollingTile *>();
     },
     false},
    {PageId::Moods, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-moods.png"),
     perRoom<roomHasMoods>, nullptr, true},
    {PageId::WeatherStation, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-weather.png"),
     perRoom<roomHasWeatherStations>, weatherStationTiles, false},
    {PageId::HealthSensor,
     QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-health-sensor.png"),
     perRoom<roomHasHealthSensors>,
     [](int roomId, QWidget *parent, const CategoryRows &) {
         return onScreenTiles<HealthSensorItem>(roomHealthSensors(roomId), parent);
     },
     false},
    {PageId::WaterManager, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-water.png"),
     perRoom<roomHasWaterManagers>,
     [](int roomId, QWidget *parent, const CategoryRows &) {
         QList<PollingTile *> tiles;
         for (const WaterManagerRecord &record : roomWaterManagers(roomId))
             tiles << new WaterManagerItem(record, parent);
         return tiles;
     },
     false},
    {PageId::VOQ, QT_TRANSLATE_NOOP("DeviceCategory", ":/myImages/png/edit_room/icon-room-voq.png"),
     perRoom<roomHasVoqPoints>,
     [](int roomId, QWidget *parent, const CategoryRows &) {
         return onScreenTiles<VOQItem>(roomVoqPoints(roomId), parent);
     },
     true},
};

bool isCategory(int category)
{
    // Guards each index into kCategories: 0 to 9 pass, while -1 (the category of an empty
    // CategoryRows) and 10 do not.
    return category >= 0 && category < kDeviceCategoryCount;
}

} // namespace

QString deviceCategoryName(int category)
{
    return isCategory(category) ? pageIdText(kCategories[category].page) : QString();
}

QString deviceCategoryIcon(int category)
{
    // QT_TRANSLATE_NOOP only marks the path in the table; the lookup happens here on each call, so
    // it follows the translators installed at that time. The context must stay "DeviceCategory" as
    // in the table.
    return isCategory(category) ? QCoreApplication::translate("DeviceCategory", kCategories[category].icon)
                                : QString();
}

bool roomHasCategory(int roomId, int category, const CategoryRows &rows)
{
    // The range check must come first, since && then keeps a bad code from indexing the table.
    return isCategory(category) && kCategories[category].presence(roomId, rows);
}

bool roomHasCategoryTab(int roomId, int category)
{
    // The two climate tabs have their own tests, as they divide the device numbers differently
    // from roomHasCategory(). The other categories use the common test with empty rows, so the
    // room is queried.
    if (category == DeviceCategoryAC)
        return roomHasAirConditionerTab(roomId);
    if (category == DeviceCategoryFloorHeat)
        return roomHasFloorHeatingTab(roomId);
    return roomHasCategory(roomId, category);
}

CategoryRows readCategoryRows(int category)
{
    CategoryRows rows;
    if (category == DeviceCategoryLighting)
        rows.lights = lightsByRoom();
    else if (category == DeviceCategoryAC || category == DeviceCategoryFloorHeat)
        rows.climate = climateDevicesByRoom(category == DeviceCategoryFloorHeat);
    else
        return rows;
    // Set only once rows were read. For other categories it stays -1, which matches neither
    // lighting nor climate, so the helpers query per room instead of taking the empty hashes for
    // rooms without devices.
    rows.category = category;
    return rows;
}

QList<PollingTile *> createDeviceTiles(int roomId, int category, QWidget *parent, const CategoryRows &rows)
{
    // The second test covers Moods, whose tile maker is null.
    if (!isCategory(category) || !kCategories[category].tiles)
        return {};
    return kCategories[category].tiles(roomId, parent, rows);
}

QList<QWidget *> createGroupTiles(int roomId, int category, QWidget *parent, const CategoryRows &rows)
{
    // Moods do not poll: their tiles stand in the group, which is finished at once.
    if (category == DeviceCategoryMoods) {
        QList<QWidget *> tiles;
        for (const MoodRecord &mood : roomMoods(roomId))
            tiles << new MoodItem(mood, parent);
        return tiles;
    }
    const QList<PollingTile *> tiles = createDeviceTiles(roomId, category, parent, rows);
    // Lists of different pointer types do not convert into each other, so the pointers are copied
    // one by one, each converted to its base class QWidget.
    return QList<QWidget *>(tiles.begin(), tiles.end());
}

bool deviceCategoryFillsRows(int category)
{
    return isCategory(category) && kCategories[category].fillsRows;
}
