/*
 * Loads and saves one row of tbl_health_sensor, found by room_id and health_sensor_id. Insert and
 * update each run as a lambda inside runFormTransaction, whose result is returned. The update also
 * checks that its row exists, since an UPDATE that matches nothing is no SQL error.
 */
#include "storage/healthsensorformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"
#include "storage/sqlvalues.h"

namespace {

const QString kRowTest =
    QStringLiteral("select 1 from tbl_health_sensor where room_id = ? and health_sensor_id = ?");

} // namespace

bool readHealthSensorForm(int roomId, int healthSensorId, HealthSensorForm &form)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select health_sensor_remark, subnet_id, device_id from tbl_health_sensor"
                                   " where room_id = ? and health_sensor_id = ?"),
                    {roomId, healthSensorId}, row))
        return false;
    // Reached only with a row, so a failed read leaves the caller's form as it was.
    form.healthSensorId = healthSensorId;
    form.roomId = roomId;
    form.name = row.at(0).toString();
    form.subnetId = row.at(1).toInt();
    form.deviceId = row.at(2).toInt();
    return true;
}

bool insertHealthSensorForm(const HealthSensorForm &form)
{
    return runFormTransaction([&] {
        // Bound by position: the sensor id leads here, whereas in the update both keys come last,
        // room before sensor.
        const bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_health_sensor(health_sensor_id, health_sensor_remark, subnet_id, device_id,"
                           " room_id) values(?, ?, ?, ?, ?)"),
            {form.healthSensorId, form.name, form.subnetId, form.deviceId, form.roomId});
        return ok;
    });
}

bool updateHealthSensorForm(const HealthSensorForm &form)
{
    return runFormTransaction([&] {
        bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_health_sensor set health_sensor_remark = ?, subnet_id = ?, device_id = ?"
                           " where room_id = ? and health_sensor_id = ?"),
            {form.name, form.subnetId, form.deviceId, form.roomId, form.healthSensorId});
        // An update of no row saved nothing: the sensor was deleted meanwhile.
        ok = ok && dbHasRows(kRowTest, {form.roomId, form.healthSensorId});
        // False here makes runFormTransaction roll back, so a vanished sensor reaches the caller
        // as a failed save.
        return ok;
    });
}
