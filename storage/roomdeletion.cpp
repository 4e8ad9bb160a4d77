#include "storage/roomdeletion.h"

#include "core/broadcastsocket.h"
#include "storage/cppsqlite3db.h"
#include "storage/projectfiles.h"

namespace {

// The room's rows that go, in the order they are removed.
const char *const kDevicesAnd3dView[] = {
    "tbl_3d_air_conditioner", "tbl_3d_view_light", "tbl_3d_view_manager", "tbl_3d_view_sensor",
    "tbl_air_conditioner",    "tbl_voq",           "tbl_health_sensor",   "tbl_light",
    "tbl_message_log",
};
const char *const kMoodsAndModules[] = {
    "tbl_mood",  "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_mood_light_status",
    "tbl_panel", "tbl_power_meter",                 "tbl_security",     "tbl_sensor",
    "tbl_water_manager", "tbl_weather",
};

class RoomRemoval
{
public:
    explicit RoomRemoval(int roomId) : m_roomId(roomId) {}

    bool ok() const { return m_ok; }

    // Table names come from the lists above only.
    void removeRows(const char *table)
    {
        if (m_ok)
            m_ok = g_cppSQLite3DB.execSql(
                QStringLiteral("delete from %1 where room_id = ?").arg(QLatin1String(table)), {m_roomId});
    }

    // The first column of every row. A failed query must not read as "no
    // rows": that would remove a floor still in use.
    QList<int> integers(const QString &sql, const QVariantList &values)
    {
        QList<int> result;
        if (!m_ok)
            return result;
        QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
        m_ok = query.isActive();
        while (query.next())
            result.append(query.value(0).toInt());
        return result;
    }

    // Removes the place row when no room refers to it any more.
    void removeUnusedPlace(const char *table, const char *column, int id)
    {
        const QString name = QLatin1String(column);
        if (!integers(QStringLiteral("select id from tbl_room where %1 = ? limit 1").arg(name), {id}).isEmpty())
            return;
        if (m_ok)
            m_ok = g_cppSQLite3DB.execSql(
                QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(table), name), {id});
    }

private:
    int m_roomId;
    bool m_ok = true;
};

} // namespace

bool deleteRoom(int roomId)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;

    RoomRemoval removal(roomId);
    // Pictures are deleted only once the rows are surely gone.
    QStringList pictures{QStringLiteral("photo_3dView_%1").arg(roomId)};
    for (const char *table : kDevicesAnd3dView)
        removal.removeRows(table);
    const QList<int> moodIds =
        removal.integers(QStringLiteral("select mood_id from tbl_mood where room_id = ?"), {roomId});
    for (int moodId : moodIds)
        pictures.append(QStringLiteral("photo_Mood_%1").arg(moodId));
    for (const char *table : kMoodsAndModules)
        removal.removeRows(table);

    // A missing room reads as floor and region 0, which no room has.
    const int floorId =
        removal.integers(QStringLiteral("select floor_id from tbl_room where room_id = ? limit 1"), {roomId}).value(0);
    const int regionId =
        removal.integers(QStringLiteral("select region_id from tbl_room where room_id = ? limit 1"), {roomId}).value(0);
    pictures.append(QStringLiteral("photo_Room_%1").arg(roomId));
    removal.removeRows("tbl_room");
    removal.removeUnusedPlace("tbl_floor", "floor_id", floorId);
    removal.removeUnusedPlace("tbl_region", "region_id", regionId);

    if (!removal.ok() || !g_cppSQLite3DB.commitTransaction()) {
        g_cppSQLite3DB.rollbackTransaction();
        qWarning("Error: room not deleted, every change undone.");
        return false;
    }
    for (const QString &picture : qAsConst(pictures))
        removeProjectPicture(picture);
    emit g_broadcastSocket.signalsRemoveMessage(roomId, 1);
    return true;
}
