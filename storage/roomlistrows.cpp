/*
 * Turns each kind of list into data: rowsOf gives the select behind the tiles and the deletes of
 * one record, so that reading and deleting run the same code for every list. New ids come from the
 * id functions instead, after a check of the room's limit for the two lists that share
 * tbl_air_conditioner. A delete runs its statements in one transaction and touches a picture file
 * only after the commit.
 */
#include "storage/roomlistrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/nextids.h"
#include "storage/projectfiles.h"
#include "storage/sqlvalues.h"

#include <QVariantList>

namespace {

// One step of a delete. The flag must agree with the placeholders in the text, as it alone decides
// how many values are bound.
struct DeleteStatement
{
    const char *sql;
    bool withRoom;  // binds (id, room) rather than the id alone
};

// The rows of a list and the statements that delete one record, in order.
struct ListRows
{
    const char *select;  // columns id, name, icon; one value bound: the room
    QList<DeleteStatement> deletes;
};

// Lists without a picture column select '' in its place, so that the third column exists for every
// list and the tile's icon comes out empty.
ListRows rowsOf(RoomList list)
{
    switch (list) {
    case RoomList::Lighting:
        // Only rows with rgb 0 or 1 become tiles, but the delete does not look at rgb: a light's
        // rows with other values go together with its main row.
        return {"select light_id, light_remark, icon_name_of_light_on from tbl_light"
                " where room_id = ? and (rgb = 0 or rgb = 1) order by light_id",
                {{"delete from tbl_light where light_id = ? and room_id = ?", true},
                 {"delete from tbl_3d_view_light where light_id = ? and room_id = ?", true}}};
    case RoomList::AirConditioner:
        // The number is unique to a unit only within its room, so both deletes need the room as
        // well. They are the same as those of the floor heatings, because the number itself tells
        // the two kinds apart.
        return {"select air_conditioner_no, remark, '' from tbl_air_conditioner"
                " where room_id = ? and air_conditioner_no <= 1 order by air_conditioner_no",
                {{"delete from tbl_air_conditioner where air_conditioner_no = ? and room_id = ?", true},
                 {"delete from tbl_3d_air_conditioner where air_conditioner_no = ? and room_id = ?", true}}};
    case RoomList::FloorHeat:
        return {"select air_conditioner_no, remark, '' from tbl_air_conditioner"
                " where room_id = ? and air_conditioner_no > 1 order by air_conditioner_no",
                {{"delete from tbl_air_conditioner where air_conditioner_no = ? and room_id = ?", true},
                 {"delete from tbl_3d_air_conditioner where air_conditioner_no = ? and room_id = ?", true}}};
    case RoomList::Moods:
        return {"select mood_id, mood_name, mood_icon_name from tbl_mood where room_id = ? order by mood_id",
                {{"delete from tbl_mood where mood_id = ? and room_id = ?", true},
                 {"delete from tbl_mood_light_status where mood_id = ? and room_id = ?", true},
                 {"delete from tbl_mood_air_conditioner_status where mood_id = ? and room_id = ?", true},
                 {"delete from tbl_mood_command where mood_id = ? and room_id = ?", true}}};
    case RoomList::HealthSensor:
        return {"select health_sensor_id, health_sensor_remark, '' from tbl_health_sensor"
                " where room_id = ? order by health_sensor_id",
                {{"delete from tbl_health_sensor where health_sensor_id = ? and room_id = ?", true}}};
    case RoomList::WaterManager:
        return {"select water_manager_id, water_manager_remark, '' from tbl_water_manager"
                " where room_id = ? order by water_manager_id",
                {{"delete from tbl_water_manager where water_manager_id = ? and room_id = ?", true}}};
    case RoomList::Panel:
        return {"select panel_id, panel_remark, '' from tbl_panel where room_id = ? order by panel_id",
                {{"delete from tbl_panel where panel_id = ? and room_id = ?", true},
                 // The panel's messages go wherever they were logged.
                 {"delete from tbl_message_log where panel_id = ?", false}}};
    case RoomList::Voq:
        return {"select voq_id, voq_remark, icon_name from tbl_voq where room_id = ? order by voq_id",
                {{"delete from tbl_voq where voq_id = ? and room_id = ?", true}}};
    case RoomList::SecuritySensor:
        return {"select sensor_id, sensor_remark, icon_name from tbl_sensor where room_id = ? order by sensor_id",
                {{"delete from tbl_sensor where sensor_id = ? and room_id = ?", true},
                 {"delete from tbl_3d_view_sensor where sensor_id = ? and room_id = ?", true}}};
    }
    // Every named list has returned by now. The switch has no default, so a compiler can warn when
    // a list is added without its case.
    return {};
}

// The statement must call its count n, the column asked for here.
int countOfRoom(const char *sql, int roomId)
{
    return dbValueInt(QString::fromLatin1(sql), {roomId}, QStringLiteral("n"));
}

} // namespace

QList<RoomListTile> roomListTiles(RoomList list, int roomId)
{
    QList<RoomListTile> tiles;
    QSqlQuery query = g_cppSQLite3DB.querySql(QString::fromLatin1(rowsOf(list).select), {roomId});
    // Columns are read by position, so each select in rowsOf must keep the order id, name, icon.
    while (query.next())
        tiles.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return tiles;
}

// Air conditioner and floor heating numbers are chosen for the given room; the other id functions
// take no room.
int roomListNewId(RoomList list, int roomId)
{
    switch (list) {
    case RoomList::Lighting:
        return nextLightId();
    case RoomList::AirConditioner:
        // With units 0 and 1 stored the count is 2 and the answer -1; with unit 0 alone it is 1
        // and a number is given. Floor heatings, numbered above 1, do not count here.
        if (countOfRoom("select count(*) as n from tbl_air_conditioner where room_id = ? and air_conditioner_no <= 1",
                        roomId) >= 2)
            return -1;
        return nextAcNo(roomId);
    case RoomList::FloorHeat:
        if (countOfRoom("select count(*) as n from tbl_air_conditioner where room_id = ? and air_conditioner_no > 1",
                        roomId) >= 2)
            return -1;
        return nextFloorHeatNo(roomId);
    case RoomList::Moods:
        return nextMoodId();
    case RoomList::HealthSensor:
        return nextHealthSensorId();
    case RoomList::WaterManager:
        return nextWaterManagerId();
    case RoomList::Panel:
        return nextPanelId();
    case RoomList::Voq:
        return nextVoqId();
    case RoomList::SecuritySensor:
        return nextSensorId();
    }
    return -1;
}

bool deleteRoomListRecord(RoomList list, int roomId, int id)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    bool ok = true;
    for (const DeleteStatement &statement : rowsOf(list).deletes) {
        const QVariantList values = statement.withRoom ? QVariantList{id, roomId} : QVariantList{id};
        // After the first failure the remaining statements are skipped, since ok is tested before
        // each call.
        ok = ok && g_cppSQLite3DB.execSql(QString::fromLatin1(statement.sql), values);
    }
    // A failed step goes straight to the rollback without trying to commit; a failed commit is
    // rolled back too, so that no transaction stays open. A delete that matches no row is no error
    // in SQL and does not stop the others.
    if (!ok || !g_cppSQLite3DB.commitTransaction()) {
        g_cppSQLite3DB.rollbackTransaction();
        return false;
    }
    // The picture goes only once its rows surely have.
    if (list == RoomList::Moods)
        removeProjectPicture(QStringLiteral("photo_Mood_%1").arg(id));
    return true;
}
