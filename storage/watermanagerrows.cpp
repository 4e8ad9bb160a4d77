/*
 * Loads a room's water managers in one query and turns each result row into a record, looking
 * columns up by name so that their order in the table does not matter. Nothing is kept between
 * calls. A room without managers gives an empty list, and so does a select that failed, since
 * stepping an inactive query yields no row.
 */
#include "storage/watermanagerrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QVariant>

QList<WaterManagerRecord> roomWaterManagers(int roomId)
{
    QList<WaterManagerRecord> records;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_water_manager where room_id = ? order by water_manager_id"), {roomId});
    // Both readers hold the query by reference, so each call reads the row that next() last moved
    // to. A NULL column converts to 0 and cannot be told from a stored 0.
    const auto number = [&row](const char *column) { return row.value(QLatin1String(column)).toInt(); };
    const auto real = [&row](const char *column) { return row.value(QLatin1String(column)).toDouble(); };
    while (row.next()) {
        // A fresh record for each row, so no value carries over from the row before.
        WaterManagerRecord r;
        r.water_manager_id = number("water_manager_id");
        r.room_id = number("room_id");
        r.water_meter_subnet_id = number("water_meter_subnet_id");
        r.water_meter_device_id = number("water_meter_device_id");
        r.water_meter_channel = number("water_meter_channel");
        r.water_temp_subnet_id = number("water_temp_subnet_id");
        r.water_temp_device_id = number("water_temp_device_id");
        r.water_temp_channel = number("water_temp_channel");
        r.water_tank_subnet_id = number("water_tank_subnet_id");
        r.water_tank_device_id = number("water_tank_device_id");
        r.water_tank_channel = number("water_tank_channel");
        r.water_tank_type = number("water_tank_type");
        r.water_pump_subnet_id = number("water_pump_subnet_id");
        r.water_pump_device_id = number("water_pump_device_id");
        r.water_pump_channel = number("water_pump_channel");
        r.water_tank_min_capacity = real("water_tank_min_capacity");
        r.water_tank_max_capacity = real("water_tank_max_capacity");
        r.water_tank_max_value = real("water_tank_max_value");
        r.water_tank_min_value = real("water_tank_min_value");
        copyToField(r.water_tank_unit, row.value(QStringLiteral("water_tank_unit")).toString());
        copyToField(r.water_manager_remark, row.value(QStringLiteral("water_manager_remark")).toString());
        records << r;
    }
    return records;
}
