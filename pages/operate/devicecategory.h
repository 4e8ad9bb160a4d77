#pragma once

// The device categories of a room, in the order of the Home page's tiles, the
// room page's tabs and the category pages. A category's name is at once its
// tile caption, its tab text and the id of its category page.

#include "core/airconditionerrecord.h"
#include "core/lightrecord.h"

#include <QHash>
#include <QList>
#include <QString>

class PollingTile;
class QWidget;

enum DeviceCategory {
    DeviceCategoryLighting = 0,
    DeviceCategoryAC = 1,
    DeviceCategoryFloorHeat = 2,
    DeviceCategorySecurity = 3,
    DeviceCategoryEnergyMeter = 4,
    DeviceCategoryMoods = 5,
    DeviceCategoryWeatherStation = 6,
    DeviceCategoryHealthSensor = 7,
    DeviceCategoryWaterManager = 8,
    DeviceCategoryVOQ = 9,
};

constexpr int kDeviceCategoryCount = 10;

// The translated name ("Lighting" ... "VOQ"); empty for a code outside 0..9.
QString deviceCategoryName(int category);
// The translated picture of the category's tile and tab.
QString deviceCategoryIcon(int category);

// The rows of one category (lights, air conditioners or floor heatings) of every
// room, from one read instead of a query per room: a page building all its room
// groups in one pass reads them once and hands them to each group. Other
// categories, and a default-made value, hold none: their rows are read per room.
struct CategoryRows
{
    int category = -1;
    QHash<int, QList<LightRecord>> lights;
    QHash<int, QList<AirConditionerRecord>> climate;
};
CategoryRows readCategoryRows(int category);

// Whether the room has devices of the category: lights (their main rows), air
// conditioners (numbers 0 and 1), floor heatings (2 and 3), a security module
// or else security sensors, or a row of the category's own table. A failing
// query, or a code outside 0..9, reads as none. rows: taken instead of a query
// when they are the category's.
bool roomHasCategory(int roomId, int category, const CategoryRows &rows = CategoryRows());
// The same for the room page's tabs, except that AC and Floor Heat split the
// climate numbers at 1 (any number up to 1, any above).
bool roomHasCategoryTab(int roomId, int category);
// Whether a room group of the category places its tiles side by side in one
// row; the others stand one per row across the width (the single-tile
// categories make one tile at most).
bool deviceCategoryFillsRows(int category);
// New tiles of the room's devices of the category, in the order of their rows,
// not yet placed and without parent: a LightItem per light (light id order), an
// ACItem per air conditioner or a FloorHeatItem per floor heating (by number), a
// HealthSensorItem per health sensor or a VOQItem per VOQ point (by id), the
// room's one EnergyMeterItem, or its one SecurityItem or WeatherStationItem on a
// room group's card colour. Any other category gives none.
// Made in the parent when one is given, so they are styled once, in place.
// rows: taken instead of a query when they are the category's.
QList<PollingTile *> createDeviceTiles(int roomId, int category, QWidget *parent = nullptr,
                                       const CategoryRows &rows = CategoryRows());
// The tiles of a category page's room group: the device tiles, and for Moods
// the room's mood tiles, which poll nothing (none yet).
QList<QWidget *> createGroupTiles(int roomId, int category, QWidget *parent = nullptr,
                                  const CategoryRows &rows = CategoryRows());
