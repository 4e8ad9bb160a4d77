/*
 * Turns rows of tbl_air_conditioner into records and writes chosen columns of a record back. Both
 * readers, for one room and for all rooms, build their records through
 * airConditionerRecordFromRow. The store functions each hand a list of columns and the matching
 * values to one shared update, so storing one thing leaves the other columns as they were. Air
 * conditioners and floor heating share the table and the record type and are told apart by unit
 * number: 0 and 1 against 2 and 3.
 */
#include "storage/climaterows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Modes of AirConditionerRecord::mode with a set temperature of their own.
constexpr int kHeatMode = 1;
constexpr int kAutoMode = 3;

// A NULL or a text that is no number reads as 0.
int intValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
}

QString textValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// One update of the device's row, addressed by its number and room.
bool updateRow(const AirConditionerRecord &record, const QStringList &columns, QVariantList values)
{
    // Columns and values pair up by position. The names low_limit and high_limit give
    // "low_limit=?,high_limit=?", so the values must come low first. The names become part of the
    // SQL text, so pass only fixed column names.
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QLatin1String("=?");
    // The address goes last because its two placeholders stand in the where clause, after those of
    // the columns, number before room.
    values << record.air_conditioner_no << record.room_id;
    return g_cppSQLite3DB.execSql(
        QStringLiteral("update tbl_air_conditioner set %1 where air_conditioner_no=? and room_id=?")
            .arg(assignments.join(QLatin1Char(','))),
        values);
}

} // namespace

// The query must stand on a row and carry all the columns named here, which is why the readers
// select *. Access is by name, so the order of the table's columns does not matter.
AirConditionerRecord airConditionerRecordFromRow(const QSqlQuery &row)
{
    AirConditionerRecord record;
    record.air_conditioner_no = intValue(row, "air_conditioner_no");
    record.air_conditioner_type = intValue(row, "air_conditioner_type");
    record.status = intValue(row, "status");
    record.mode = intValue(row, "mode");
    record.room_id = intValue(row, "room_id");
    record.speed = intValue(row, "speed");
    record.current_temperature = intValue(row, "current_temperature");
    record.current_cool_temperature = intValue(row, "current_cool_temperature");
    record.current_heat_temperature = intValue(row, "current_heat_temperature");
    record.current_auto_temperature = intValue(row, "current_auto_temperature");
    record.current_dry_temperature = intValue(row, "current_dry_temperature");
    record.temperature_unit = intValue(row, "temperature_unit");
    record.subnet_id = intValue(row, "subnet_id");
    record.device_id = intValue(row, "device_id");
    record.channel = intValue(row, "channel");
    record.room_temperature = intValue(row, "room_temperature");
    record.room_temperature_type = intValue(row, "room_temperature_type");
    record.original_type = intValue(row, "original_type");
    copyToField(record.remark, textValue(row, "remark"));
    copyToField(record.function, textValue(row, "function"));
    copyToField(record.high_limit, textValue(row, "high_limit"));
    copyToField(record.low_limit, textValue(row, "low_limit"));
    copyToField(record.version, textValue(row, "version"));
    // Runs last, so that it gets the record with every column already copied.
    completeAirConditionerRecord(record);
    return record;
}

// Gives an empty list when the query yields no row for the room.
QList<AirConditionerRecord> roomClimateDevices(int roomId, bool floorHeating)
{
    QList<AirConditionerRecord> records;
    // First of the kind's two unit numbers: floor heating binds 2 and 3, air conditioning 0 and 1.
    const int first = floorHeating ? 2 : 0;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=? or "
                       "air_conditioner_no=?) order by air_conditioner_no"),
        {roomId, first, first + 1});
    while (row.next())
        records << airConditionerRecordFromRow(row);
    return records;
}

// Reads all rooms with one query. The typeof test leaves out rows whose room_id is NULL or text,
// which intValue could turn into 0 and so file under room 0.
QHash<int, QList<AirConditionerRecord>> climateDevicesByRoom(bool floorHeating)
{
    QHash<int, QList<AirConditionerRecord>> rooms;
    const int first = floorHeating ? 2 : 0;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_air_conditioner where typeof(room_id)='integer' and "
                       "(air_conditioner_no=? or air_conditioner_no=?) order by room_id, air_conditioner_no"),
        {first, first + 1});
    while (row.next()) {
        const AirConditionerRecord record = airConditionerRecordFromRow(row);
        // The first row of a room creates its list, so a room without such devices has no key at
        // all. The query's order keeps each list sorted by unit number.
        rooms[record.room_id] << record;
    }
    return rooms;
}

bool storeClimateVersion(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("original_type"), QStringLiteral("version")},
                     {r.original_type, fieldText(r.version)});
}

bool storeTemperatureUnit(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("temperature_unit")}, {r.temperature_unit});
}

bool storeRoomTemperature(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("room_temperature")}, {r.room_temperature});
}

// Mode, speed and set temperatures stay in the row, so a unit that is switched off keeps them for
// the next start.
bool storeClimateStatus(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("status")}, {r.status});
}

// Writes the function without the limits, which storeAcLimits handles; for floor heating
// storeFloorHeatLimits writes all three at once.
bool storeAcFunction(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("function")}, {fieldText(r.function)});
}

// Both values are text, so a swapped pair would be stored without an error. Keep the two lists in
// the same order.
bool storeAcLimits(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("low_limit"), QStringLiteral("high_limit")},
                     {fieldText(r.low_limit), fieldText(r.high_limit)});
}

// Writes eight columns in one statement, so the state changes as a whole. The cool temperature
// stands between status and mode in both lists; all values are integers, so a slip in the order
// would go unnoticed. current_temperature and temperature_unit are not touched.
bool storeAcState(const AirConditionerRecord &r)
{
    return updateRow(r,
                     {QStringLiteral("status"), QStringLiteral("current_cool_temperature"), QStringLiteral("mode"),
                      QStringLiteral("speed"), QStringLiteral("room_temperature"),
                      QStringLiteral("current_heat_temperature"), QStringLiteral("current_auto_temperature"),
                      QStringLiteral("current_dry_temperature")},
                     {r.status, r.current_cool_temperature, r.mode, r.speed, r.room_temperature,
                      r.current_heat_temperature, r.current_auto_temperature, r.current_dry_temperature});
}

// The set temperatures of the modes have columns of their own and stay, so going back to a mode
// finds its old temperature.
bool storeAcMode(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("mode")}, {r.mode});
}

bool storeAcSpeed(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("speed")}, {r.speed});
}

// The mode in the record, not the one in the row, picks the column, so the caller must fill it in
// along with the temperature. With mode 3 and an auto temperature of 24 only
// current_auto_temperature becomes 24; a mode other than heat and auto writes the cool
// temperature. The mode itself is not stored here.
bool storeAcSetTemperature(const AirConditionerRecord &r)
{
    if (r.mode == kHeatMode)
        return updateRow(r, {QStringLiteral("current_heat_temperature")}, {r.current_heat_temperature});
    if (r.mode == kAutoMode)
        return updateRow(r, {QStringLiteral("current_auto_temperature")}, {r.current_auto_temperature});
    return updateRow(r, {QStringLiteral("current_cool_temperature")}, {r.current_cool_temperature});
}

bool storeFloorHeatLimits(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("function"), QStringLiteral("low_limit"), QStringLiteral("high_limit")},
                     {fieldText(r.function), fieldText(r.low_limit), fieldText(r.high_limit)});
}

// Floor heating uses current_temperature, which storeAcState leaves alone, and here the unit is
// stored with the temperatures. Mode and speed stay as they are.
bool storeFloorHeatState(const AirConditionerRecord &r)
{
    return updateRow(r,
                     {QStringLiteral("temperature_unit"), QStringLiteral("room_temperature"), QStringLiteral("status"),
                      QStringLiteral("current_temperature")},
                     {r.temperature_unit, r.room_temperature, r.status, r.current_temperature});
}

// Needs no choice by mode, unlike storeAcSetTemperature: this one column serves whatever mode the
// record holds.
bool storeFloorHeatTemperature(const AirConditionerRecord &r)
{
    return updateRow(r, {QStringLiteral("current_temperature")}, {r.current_temperature});
}
