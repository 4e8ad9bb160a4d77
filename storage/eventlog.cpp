#include "storage/eventlog.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

#include <QDateTime>

void writeEventLog(const QString &device, const QString &event, int roomId, int logType)
{
    const QString roomSql = QStringLiteral("select room_name,floor_id,region_id from tbl_room where room_id = ?");
    if (!dbHasRows(roomSql, {roomId}))
        return;
    QString roomName;
    dbValueString(roomSql, {roomId}, QStringLiteral("room_name"), roomName);
    const int floorId = dbValueInt(roomSql, {roomId}, QStringLiteral("floor_id"));
    const int regionId = dbValueInt(roomSql, {roomId}, QStringLiteral("region_id"));

    QString regionName;
    if (!dbValueString(QStringLiteral("select region_name from tbl_region where region_id = ?"), {regionId},
                       QStringLiteral("region_name"), regionName))
        return;
    QString floorName;
    if (!dbValueString(QStringLiteral("select floor_name from tbl_floor where floor_id = ? and region_id = ?"),
                       {floorId, regionId}, QStringLiteral("floor_name"), floorName))
        return;
    const QString address = QStringLiteral("%1-%2-%3").arg(regionName, floorName, roomName);

    // Rows of one second share their time; the row id keeps the newest first.
    QString newest;
    if (dbValueString(QStringLiteral("select log_event from tbl_log where log_type = ? and log_address = ? "
                                     "and log_device = ? order by log_time desc,id desc limit 1"),
                      {logType, address, device}, QStringLiteral("log_event"), newest)
        && newest == event)
        return;

    g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                          "values(?,?,?,?,?)"),
                           {logType, address, device, event,
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
}
