/*
 * Turns rows of the project database into the light and climate records the tiles work on. A room
 * function runs the query and hands each row to the matching row function, which looks columns up
 * by name and copies texts into fixed-size fields. One multi-channel light is spread over several
 * rows: the room query picks its first row, and the row function fetches the others itself.
 */
#include "tiles/lighting_climate/devicerecords.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The query must stand on a row. A NULL or a column the query did not select reads as 0, so the
// two cannot be told from a stored zero.
int intValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
}

QString textValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// The per-channel columns of one row into one slot.
void fillSlot(LightRecord &light, int slot, const QSqlQuery &row)
{
    light.brightness[slot] = intValue(row, "brightness");
    light.rgb[slot] = intValue(row, "rgb");
    light.original_type[slot] = intValue(row, "original_type");
    light.subnet_id[slot] = intValue(row, "subnet_id");
    light.device_id[slot] = intValue(row, "device_id");
    light.channel[slot] = intValue(row, "channel");
    copyToField(light.version[slot], textValue(row, "version"));
}

} // namespace

LightRecord lightRecordFromRow(const QSqlQuery &row)
{
    LightRecord light;
    light.light_id = intValue(row, "light_id");
    light.light_type = intValue(row, "light_type");
    light.us_id = intValue(row, "us_id");
    light.fade = intValue(row, "fade");
    light.room_id = intValue(row, "room_id");
    fillSlot(light, 0, row);
    copyToField(light.light_remark, textValue(row, "light_remark"));
    copyToField(light.icon_name_of_light_on, textValue(row, "icon_name_of_light_on"));
    copyToField(light.icon_name_of_light_off, textValue(row, "icon_name_of_light_off"));
    // The kind must already be in the record, as it decides how the single brightness column is
    // split into levels. Further channel rows are read afterwards, so their own brightness is what
    // ends up in their slots.
    unpackBrightness(light, light.brightness[0]);
    if (light.light_type != LightTypeMultiChannel)
        return light;
    for (int slot = 1; slot < 4; ++slot) {
        // The rgb column counts from 1 and the slots from 0, hence slot + 1: slot 1 takes the row
        // with rgb 2, and slot 3 the one with rgb 4. Slot 0 was filled from the row passed in.
        QSqlQuery channel = g_cppSQLite3DB.querySql(
            QStringLiteral("select * from tbl_light where room_id=? and light_id=? and rgb=?"),
            {light.room_id, light.light_id, slot + 1});
        if (channel.next())
            fillSlot(light, slot, channel);
    }
    return light;
}

// Rows with rgb 2 and above are left out, because they are channels of a light already listed
// through its rgb 1 row and would otherwise appear as lights of their own.
QList<LightRecord> roomLights(int roomId)
{
    QList<LightRecord> lights;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id"), {roomId});
    while (row.next())
        lights << lightRecordFromRow(row);
    return lights;
}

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
    // Runs last, since it fills in defaults where the row gave nothing and so needs the fields as
    // they were read.
    completeAirConditionerRecord(record);
    return record;
}

QList<AirConditionerRecord> roomClimateDevices(int roomId, bool floorHeating)
{
    QList<AirConditionerRecord> records;
    // The numbers come in pairs, so first and first + 1 cover one kind: 0 and 1 for air
    // conditioners, 2 and 3 for floor heatings.
    const int first = floorHeating ? 2 : 0;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=? or "
                       "air_conditioner_no=?) order by air_conditioner_no"),
        {roomId, first, first + 1});
    while (row.next())
        records << airConditionerRecordFromRow(row);
    return records;
}
