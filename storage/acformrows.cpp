/*
 * Reads and writes one unit's row, addressed by room and unit number. A save runs as a form
 * transaction around either an update or an insert. The update first compares the stored address
 * with the new one, which decides whether the values reported by the device survive.
 */
#include "storage/acformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The columns the device reports, with the values a new or moved unit starts from.
const char kResetReported[] =
    "status=0,mode=0,speed=0,current_temperature=0,current_cool_temperature=0,current_heat_temperature=0,"
    "current_auto_temperature=0,current_dry_temperature=0,temperature_unit=0,function='',high_limit='',"
    "low_limit='',room_temperature=0,original_type=0,version=''";

// Relies on the column order of the select in updateRow: type, subnet, device, channel. A new
// remark alone keeps the device the same; a channel changed from 1 to 2 does not.
bool sameDevice(const AcFormRow &row, const QSqlQuery &stored)
{
    return stored.value(0).toInt() == row.type && stored.value(1).toInt() == row.subnetId
           && stored.value(2).toInt() == row.deviceId && stored.value(3).toInt() == row.channel;
}

bool updateRow(const AcFormRow &row)
{
    QSqlQuery stored = g_cppSQLite3DB.querySql(
        QStringLiteral("select air_conditioner_type,subnet_id,device_id,channel from tbl_air_conditioner "
                       "where room_id=? and air_conditioner_no=?"),
        {row.roomId, row.acNo});
    if (!stored.next())
        return false;
    const bool keep = sameDevice(row, stored);
    // Ends the select before the same table is written. The comparison has to come first, as the
    // row's values cannot be read afterwards.
    stored.finish();
    QString sql = QStringLiteral("update tbl_air_conditioner set air_conditioner_type=?,remark=?,subnet_id=?,"
                                 "device_id=?,channel=?,room_temperature_type=?");
    // The reset list holds literals and no placeholders, so the same eight bound values fit the
    // statement with or without it.
    if (!keep)
        sql += QLatin1Char(',') + QLatin1String(kResetReported);
    sql += QStringLiteral(" where room_id=? and air_conditioner_no=?");
    // An update that matches no row is no error in SQLite, so the changed count is what reveals a
    // vanished row.
    return g_cppSQLite3DB.execSql(sql, {row.type, storedText(row.remark), row.subnetId, row.deviceId, row.channel,
                                        row.roomTemperatureType, row.roomId, row.acNo})
           && lastChangedRows() > 0;
}

// Starts the reported columns at the values of kResetReported; the two lists must be changed
// together. room_temperature_type stands among them but is the user's choice, so it is bound.
bool insertRow(const AcFormRow &row)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
                       "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,"
                       "function,high_limit,low_limit,room_temperature,room_temperature_type,original_type,version,"
                       "room_id) values(?,?,?,?,?,?,0,0,0,0,0,0,0,0,0,'','','',0,?,0,'',?)"),
        {row.acNo, row.type, storedText(row.remark), row.subnetId, row.deviceId, row.channel,
         row.roomTemperatureType, row.roomId});
}

} // namespace

// The indexes below follow the select list, so a column added there shifts them.
bool readAcForm(int acNo, int roomId, AcFormRow &row)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select remark,air_conditioner_type,subnet_id,device_id,channel,room_temperature_type "
                       "from tbl_air_conditioner where room_id=? and air_conditioner_no=?"),
        {roomId, acNo});
    if (!query.next())
        return false;
    row.acNo = acNo;
    row.roomId = roomId;
    row.remark = query.value(0).toString();
    row.type = query.value(1).toInt();
    row.subnetId = query.value(2).toInt();
    row.deviceId = query.value(3).toInt();
    row.channel = query.value(4).toInt();
    row.roomTemperatureType = query.value(5).toInt();
    return true;
}

// An update whose row is gone fails and does not turn into an insert.
bool saveAcForm(const AcFormRow &row, bool existing)
{
    return runFormTransaction([&row, existing] { return existing ? updateRow(row) : insertRow(row); });
}
