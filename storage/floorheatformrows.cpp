/*
 * Loads and saves one row of tbl_air_conditioner, found by room_id together with
 * air_conditioner_no. Both writers hand runFormTransaction a lambda whose bool decides between
 * commit and rollback, and the outcome goes back to the caller. An update first reads the stored
 * address and type, because they decide whether the device state in the row still applies.
 */
#include "storage/floorheatformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"
#include "storage/sqlvalues.h"

namespace {

// The columns a save resets, with the values of a fresh device.
const char kResetColumns[] =
    "air_conditioner_type = 0, status = 0, mode = 0, speed = 0, current_temperature = 0, "
    "current_cool_temperature = 0, current_heat_temperature = 0, current_auto_temperature = 0, "
    "current_dry_temperature = 0, temperature_unit = 0, function = '', high_limit = '', low_limit = '', "
    "room_temperature = 0, original_type = 0, version = ''";

} // namespace

bool readFloorHeatForm(int roomId, int number, FloorHeatForm &form)
{
    QVariantList row;
    // The columns are read below by position, so this list and the row.at() indexes must change
    // together. Without a row the form is left untouched.
    if (!dbFirstRow(QStringLiteral("select remark, subnet_id, device_id, channel, room_temperature_type"
                                   " from tbl_air_conditioner where room_id = ? and air_conditioner_no = ?"),
                    {roomId, number}, row))
        return false;
    form.number = number;
    form.roomId = roomId;
    form.name = row.at(0).toString();
    form.subnetId = row.at(1).toInt();
    form.deviceId = row.at(2).toInt();
    form.channel = row.at(3).toInt();
    // Any positive value counts as hidden: a stored 2 reads as true and goes back as 1 on the next
    // save.
    form.hideRoomTemperature = row.at(4).toInt() > 0;
    return true;
}

bool insertFloorHeatForm(const FloorHeatForm &form)
{
    return runFormTransaction([&] {
        // Seven placeholders take the seven values in column order, which puts roomId last; the
        // type is a literal 0.
        const bool ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no, air_conditioner_type, remark, subnet_id,"
                           " device_id, channel, status, mode, speed, current_temperature, current_cool_temperature,"
                           " current_heat_temperature, current_auto_temperature, current_dry_temperature,"
                           " temperature_unit, function, high_limit, low_limit, room_temperature, room_temperature_type,"
                           " original_type, version, room_id)"
                           " values(?, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 0, ?, 0, '', ?)"),
            {form.number, form.name, form.subnetId, form.deviceId, form.channel, form.hideRoomTemperature ? 1 : 0,
             form.roomId});
        return ok;
    });
}

bool updateFloorHeatForm(const FloorHeatForm &form)
{
    return runFormTransaction([&] {
        QVariantList stored;
        bool ok = dbFirstRow(QStringLiteral("select subnet_id, device_id, channel, air_conditioner_type"
                                            " from tbl_air_conditioner where room_id = ? and air_conditioner_no = ?"),
                             {form.roomId, form.number}, stored);
        // The leading ok keeps at() off an empty row. Moving from channel 3 to 4 gives false,
        // while a changed name alone still gives true.
        const bool sameDevice = ok && stored.at(0).toInt() == form.subnetId && stored.at(1).toInt() == form.deviceId
                                && stored.at(2).toInt() == form.channel && stored.at(3).toInt() == 0;
        QString sql = QStringLiteral("update tbl_air_conditioner set remark = ?, subnet_id = ?, device_id = ?, channel = ?,"
                                     " room_temperature_type = ?");
        // These assignments are literals without placeholders, so the values bound below fit both
        // forms of the statement.
        if (!sameDevice)
            sql += QStringLiteral(", ") + QLatin1String(kResetColumns);
        sql += QStringLiteral(" where room_id = ? and air_conditioner_no = ?");
        ok = ok
             && g_cppSQLite3DB.execSql(sql, {form.name, form.subnetId, form.deviceId, form.channel,
                                             form.hideRoomTemperature ? 1 : 0, form.roomId, form.number});
        return ok;
    });
}
