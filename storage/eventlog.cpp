#include "storage/eventlog.h"

#include "storage/cppsqlite3db.h"
#include "storage/replytransaction.h"

#include <QDateTime>
#include <QHash>
#include <QVariantList>

namespace {

// The room's "region-floor-room"; a null text when its room, floor or region row is missing.
QString readRoomAddress(int roomId)
{
    QVariantList room;
    if (!g_cppSQLite3DB.firstRowKept(
            QStringLiteral("select room_name,floor_id,region_id from tbl_room where room_id = ?"), {roomId}, room))
        return QString();
    const int floorId = room.value(1).toInt();
    const int regionId = room.value(2).toInt();
    QVariantList region;
    if (!g_cppSQLite3DB.firstRowKept(QStringLiteral("select region_name from tbl_region where region_id = ?"),
                                     {regionId}, region))
        return QString();
    QVariantList floor;
    if (!g_cppSQLite3DB.firstRowKept(
            QStringLiteral("select floor_name from tbl_floor where floor_id = ? and region_id = ?"),
            {floorId, regionId}, floor))
        return QString();
    return QStringLiteral("%1-%2-%3").arg(region.value(0).toString(), floor.value(0).toString(),
                                         room.value(0).toString());
}

// Read once per read batch: its replies come room by room, and no reply renames a room.
QString roomAddress(int roomId)
{
    static quint64 keptSpan = 0;
    static QHash<int, QString> kept;
    const quint64 span = ReplyTransaction::batchSpan();
    if (span != keptSpan) {
        kept.clear();
        keptSpan = span;
    }
    if (span == 0)
        return readRoomAddress(roomId);
    auto found = kept.find(roomId);
    if (found == kept.end())
        found = kept.insert(roomId, readRoomAddress(roomId));
    return found.value();
}

} // namespace

void writeEventLog(const QString &device, const QString &event, int roomId, int logType)
{
    // Kept statements: a burst of replies logs one sentence each.
    const QString address = roomAddress(roomId);
    if (address.isNull())
        return;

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
