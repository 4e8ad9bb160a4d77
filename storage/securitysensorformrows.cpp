/*
 * Moves one security sensor between its row of tbl_sensor and a SecuritySensorForm, found by room
 * and sensor id together. The read goes through dbFirstRow and unpacks the row by position. Insert
 * and update bind the form's fields in the order of their own SQL text and run inside
 * runFormTransaction, which takes the lambda's result as the outcome of the save.
 */
#include "storage/securitysensorformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"
#include "storage/sqlvalues.h"

bool readSecuritySensorForm(int roomId, int sensorId, SecuritySensorForm &form)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select sensor_type, sensor_remark, icon_name, subnet_id, device_id, channel,"
                                   " condition from tbl_sensor where room_id = ? and sensor_id = ?"),
                    {roomId, sensorId}, row))
        return false;
    // Reached only when a row was found, so a false result leaves the caller's form as it was.
    form.sensorId = sensorId;
    form.roomId = roomId;
    // The indexes follow the select list above: 0 is sensor_type, 6 is condition. A column added
    // in the middle shifts each one after it.
    form.sensorType = row.at(0).toInt();
    form.name = row.at(1).toString();
    form.iconName = row.at(2).toString();
    form.subnetId = row.at(3).toInt();
    form.deviceId = row.at(4).toInt();
    form.channel = row.at(5).toInt();
    form.condition = row.at(6).toInt();
    return true;
}

bool insertSecuritySensorForm(const SecuritySensorForm &form)
{
    return runFormTransaction([&] {
        // Bound by position, and not in the order of the read: icon_name follows channel here but
        // is third in the select.
        const bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_sensor(sensor_id, sensor_type, sensor_remark, subnet_id, device_id, channel,"
                           " icon_name, condition, room_id) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {form.sensorId, form.sensorType, form.name, form.subnetId, form.deviceId, form.channel, form.iconName,
             form.condition, form.roomId});
        return ok;
    });
}

bool updateSecuritySensorForm(const SecuritySensorForm &form)
{
    return runFormTransaction([&] {
        bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_sensor set sensor_type = ?, sensor_remark = ?, subnet_id = ?, device_id = ?,"
                           " channel = ?, icon_name = ?, condition = ? where room_id = ? and sensor_id = ?"),
            {form.sensorType, form.name, form.subnetId, form.deviceId, form.channel, form.iconName, form.condition,
             form.roomId, form.sensorId});
        // An update of no row saved nothing: the sensor was deleted meanwhile.
        ok = ok && dbHasRows(QStringLiteral("select 1 from tbl_sensor where room_id = ? and sensor_id = ?"),
                             {form.roomId, form.sensorId});
        return ok;
    });
}
