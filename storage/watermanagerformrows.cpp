/*
 * Reads, inserts and updates one row of tbl_water_manager as a WaterManagerForm. kColumns sets the
 * order on which everything rests: columnNames builds the SQL from it, valuesOf lists the form's
 * values to match, and readWaterManagerForm picks them out by the same indexes. A change to the
 * columns must therefore be made in all three places at once.
 */
#include "storage/watermanagerformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"
#include "storage/sqlvalues.h"

namespace {

// Every column the form writes but the two keys, in one order for reading and writing.
const char *const kColumns[] = {
    "water_manager_remark",    "water_meter_subnet_id",   "water_meter_device_id",   "water_meter_channel",
    "water_temp_subnet_id",    "water_temp_device_id",    "water_temp_channel",      "water_tank_subnet_id",
    "water_tank_device_id",    "water_tank_channel",      "water_tank_type",         "water_tank_unit",
    "water_tank_min_capacity", "water_tank_max_capacity", "water_tank_min_value",    "water_tank_max_value",
    "water_pump_subnet_id",    "water_pump_device_id",    "water_pump_channel",
};

QStringList columnNames()
{
    QStringList names;
    for (const char *column : kColumns)
        names << QLatin1String(column);
    return names;
}

QVariantList valuesOf(const WaterManagerForm &form)
{
    // One value for each entry of kColumns: 0 is the name, 1 to 3 the meter, 4 to 6 the
    // temperature, 7 to 9 the tank's address, 10 to 15 its settings and 16 to 18 the pump. A value
    // left out would shift those after it into the wrong columns. The tank settings are listed
    // whatever hasTankSettings says.
    return {form.name,
            form.meter.subnetId,
            form.meter.deviceId,
            form.meter.channel,
            form.temperature.subnetId,
            form.temperature.deviceId,
            form.temperature.channel,
            form.tank.subnetId,
            form.tank.deviceId,
            form.tank.channel,
            form.tankType,
            form.tankUnit,
            form.minCapacity,
            form.maxCapacity,
            form.minValue,
            form.maxValue,
            form.pump.subnetId,
            form.pump.deviceId,
            form.pump.channel};
}

// Takes subnet, device and channel from three neighbouring columns, so `first` = 7 reads 7, 8 and
// 9. A null reads as 0.
WaterAddress addressAt(const QVariantList &row, int first)
{
    return {row.at(first).toInt(), row.at(first + 1).toInt(), row.at(first + 2).toInt()};
}

} // namespace

bool readWaterManagerForm(int roomId, int waterManagerId, WaterManagerForm &form)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select %1 from tbl_water_manager where room_id = ? and water_manager_id = ?")
                        .arg(columnNames().join(QStringLiteral(", "))),
                    {roomId, waterManagerId}, row))
        return false;
    form.waterManagerId = waterManagerId;
    form.roomId = roomId;
    form.name = row.at(0).toString();
    form.meter = addressAt(row, 1);
    form.temperature = addressAt(row, 4);
    form.tank = addressAt(row, 7);
    form.hasTankSettings = !row.at(11).isNull() || !row.at(12).isNull() || !row.at(13).isNull()
                           || !row.at(14).isNull() || !row.at(15).isNull();
    // Otherwise these six fields keep what the caller's form held.
    if (form.hasTankSettings) {
        form.tankType = row.at(10).toInt();
        form.tankUnit = row.at(11).toString();
        form.minCapacity = row.at(12).toDouble();
        form.maxCapacity = row.at(13).toDouble();
        form.minValue = row.at(14).toDouble();
        form.maxValue = row.at(15).toDouble();
    }
    form.pump = addressAt(row, 16);
    return true;
}

bool insertWaterManagerForm(const WaterManagerForm &form)
{
    return runFormTransaction([&] {
        const QStringList names = columnNames();
        // One placeholder for the id, nineteen from repeated() and one for the room make 21,
        // matching the values joined below in that same order.
        const bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_water_manager(water_manager_id, %1, room_id) values(?%2, ?)")
                .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size())),
            QVariantList{form.waterManagerId} + valuesOf(form) + QVariantList{form.roomId});
        return ok;
    });
}

bool updateWaterManagerForm(const WaterManagerForm &form)
{
    return runFormTransaction([&] {
        // The separator closes each name but the last, whose " = ?" stands in the text itself: a
        // and b give "set a = ?, b = ? where". The two keys are bound last, room first.
        bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_water_manager set %1 = ? where room_id = ? and water_manager_id = ?")
                .arg(columnNames().join(QStringLiteral(" = ?, "))),
            valuesOf(form) + QVariantList{form.roomId, form.waterManagerId});
        // An update of no row saved nothing: the water manager was deleted meanwhile.
        ok = ok
             && dbHasRows(QStringLiteral("select 1 from tbl_water_manager where room_id = ? and water_manager_id = ?"),
                          {form.roomId, form.waterManagerId});
        return ok;
    });
}
