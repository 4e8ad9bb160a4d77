/*
 * Reads and saves one row of tbl_voq, found by room and voq id. The read copies the selected
 * columns by position into a VoqPointRow. The save deletes the old row and inserts the new one
 * within one runFormTransaction, so the same call serves new and existing points.
 */
#include "storage/voqpointrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"

#include <QSqlQuery>
#include <QVariant>

bool readVoqPoint(int voqId, int roomId, VoqPointRow &row)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
                       "measure_high,min_value,max_value,open,close from tbl_voq where voq_id=? and room_id=?"),
        {voqId, roomId});
    if (!query.next())
        return false;
    // The keys are not selected; they come from the arguments that found the row.
    row.voqId = voqId;
    row.roomId = roomId;
    // The indexes follow the select list, from 0 for voq_type to 12 for close.
    row.type = query.value(0).toInt();
    row.remark = query.value(1).toString();
    row.iconName = query.value(2).toString();
    row.subnetId = query.value(3).toInt();
    row.deviceId = query.value(4).toInt();
    row.channel = query.value(5).toInt();
    row.unit = query.value(6).toString();
    row.measureLow = query.value(7).toDouble();
    row.measureHigh = query.value(8).toDouble();
    row.minValue = query.value(9).toDouble();
    row.maxValue = query.value(10).toDouble();
    row.open = query.value(11).toString();
    row.close = query.value(12).toString();
    return true;
}

bool saveVoqPoint(const VoqPointRow &row)
{
    return runFormTransaction([&row] {
        // Deleting no row still succeeds, so a new point goes on to the insert. A failed delete
        // skips the insert, and a failed insert makes the whole result false, which brings the old
        // row back. Since the row is replaced, a column missing from the insert would fall back to
        // its default at each save.
        return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_voq where room_id=? and voq_id=?"),
                                      {row.roomId, row.voqId})
               && g_cppSQLite3DB.execSql(
                   QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,"
                                  "channel,unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                                  "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {row.voqId, row.type, storedText(row.remark), storedText(row.iconName), row.subnetId,
                    row.deviceId, row.channel, storedText(row.unit), row.measureLow, row.measureHigh, row.minValue,
                    row.maxValue, storedText(row.open), storedText(row.close), row.roomId});
    });
}
