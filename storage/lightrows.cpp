/*
 * Turns rows of tbl_light into LightRecord values and writes back what a slot's device reported.
 * The two list readers select main rows only and hand each one to lightRecordFromRow, which runs
 * three more queries when the light is multi-channel. Both store functions go through
 * updateLightRow, which builds the row condition from the record's id, room and kind.
 */
#include "storage/lightrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

int intValue(const QSqlQuery &row, const char *column)
{
    // A null, a missing column or a text that is no number gives 0, so a damaged row still yields
    // a record.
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

// One update of a light's row; a multi-channel light's slot has a row of its own.
bool updateLightRow(const LightRecord &light, int slot, const QString &assignments, QVariantList values)
{
    QString sql = QStringLiteral("update tbl_light set %1 where light_id=? and room_id=?").arg(assignments);
    // The placeholders are positional: the values of the assignments come first, then id and room,
    // then the rgb added below.
    values << light.light_id << light.room_id;
    if (light.light_type == LightTypeMultiChannel) {
        sql += QLatin1String(" and rgb=?");
        // Slot 0 is stored under rgb 1 and slot 3 under rgb 4. Other kinds have a single row, so
        // for them the slot takes no part in the condition.
        values << slot + 1;
    }
    // Kept: every reply of a burst stores its light's level.
    return g_cppSQLite3DB.execKept(sql, values);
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
    // Runs after fillSlot, which has just put the column's still packed number into brightness[0],
    // and after light_type is set.
    unpackBrightness(light, light.brightness[0]);
    if (light.light_type != LightTypeMultiChannel)
        return light;
    for (int slot = 1; slot < 4; ++slot) {
        // Slot 1 asks for rgb 2, slot 3 for rgb 4; slot 0 already came from the main row.
        QSqlQuery channel = g_cppSQLite3DB.querySql(
            QStringLiteral("select * from tbl_light where room_id=? and light_id=? and rgb=?"),
            {light.room_id, light.light_id, slot + 1});
        if (channel.next())
            fillSlot(light, slot, channel);
    }
    return light;
}

QList<LightRecord> roomLights(int roomId)
{
    QList<LightRecord> lights;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id"), {roomId});
    while (row.next())
        lights << lightRecordFromRow(row);
    return lights;
}

QHash<int, QList<LightRecord>> lightsByRoom()
{
    QHash<int, QList<LightRecord>> rooms;
    // A null or non-numeric room_id would read as 0 and file its light under room 0, so only
    // integer ones are selected.
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_light where typeof(room_id)='integer' and (rgb=0 or rgb=1) "
                       "order by room_id, light_id"));
    while (row.next()) {
        const LightRecord light = lightRecordFromRow(row);
        rooms[light.room_id] << light;
    }
    return rooms;
}

bool storeLightVersion(const LightRecord &light, int slot)
{
    return updateLightRow(light, slot, QStringLiteral("original_type=?,version=?"),
                          {light.original_type[slot], fieldText(light.version[slot])});
}

bool storeLightLevel(const LightRecord &light, int slot)
{
    const bool multiChannel = light.light_type == LightTypeMultiChannel;
    // For other kinds a change of one level rewrites the whole packed number, so the record's
    // other levels must be current too.
    return updateLightRow(light, slot, QStringLiteral("brightness=?"),
                          {multiChannel ? light.brightness[slot] : packedBrightness(light)});
}
