#include "storage/eventlog.h"

#include "storage/cppsqlite3db.h"

#include <QDateTime>
#include <QVariantList>

void writeEventLog(const QString &device, const QString &event, int roomId, int logType)
{
    // Kept statements: a burst of replies logs one sentence each.
    QVariantList room;
    if (!g_cppSQLite3DB.firstRowKept(
            QStringLiteral("select room_name,floor_id,region_id from tbl_room where room_id = ?"), {roomId}, room))
        return;
    const QString roomName = room.value(0).toString();
    const int floorId = room.value(1).toInt();
    const int regionId = room.value(2).toInt();

    QVariantList region;
    if (!g_cppSQLite3DB.firstRowKept(QStringLiteral("select region_name from tbl_region where region_id = ?"),
                                     {regionId}, region))
        return;
    QVariantList floor;
    if (!g_cppSQLite3DB.firstRowKept(
            QStringLiteral("select floor_name from tbl_floor where floor_id = ? and region_id = ?"),
            {floorId, regionId}, floor))
        return;
    const QString address =
        QStringLiteral("%1-%2-%3").arg(region.value(0).toString(), floor.value(0).toString(), roomName);

    // Rows of one second share their time; the row id keeps the newest first.
    QVariantList newest;
    if (g_cppSQLite3DB.firstRowKept(QStringLiteral("select log_event from tbl_log where log_type = ? and "
                                                   "log_address = ? and log_device = ? "
                                                   "order by log_time desc,id desc limit 1"),
                                    {logType, address, device}, newest)
        && newest.value(0).toString() == event)
        return;

    g_cppSQLite3DB.execKept(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                           "values(?,?,?,?,?)"),
                            {logType, address, device, event,
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
}
