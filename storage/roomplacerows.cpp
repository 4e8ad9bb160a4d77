/*
 * Regions, floors and rooms are linked by number: a floor row carries its region's id, a room row
 * both ids. Callers give names, which are first looked up to get those numbers. addRoom works
 * downwards from region to floor to room inside one transaction, and a single ok flag passed
 * through the steps stops further writes after a failure.
 */
#include "storage/roomplacerows.h"

#include "storage/cppsqlite3db.h"
#include "storage/nextids.h"
#include "storage/sqlvalues.h"

#include <QVariantList>

QStringList regionNames()
{
    QStringList names;
    dbColumnStrings(QStringLiteral("select region_name from tbl_region order by region_id"), {},
                    QStringLiteral("region_name"), names);
    return names;
}

QStringList floorNamesOfRegion(const QString &regionName)
{
    QStringList names;
    QVariantList region;
    // Only the first region with this name is used.
    if (!dbFirstRow(QStringLiteral("select region_id from tbl_region where region_name = ?"), {regionName}, region))
        return names;
    dbColumnStrings(QStringLiteral("select floor_name from tbl_floor where region_id = ? order by floor_id"),
                    {region.value(0)}, QStringLiteral("floor_name"), names);
    return names;
}

namespace {

// The first column of the first row, -1 without a row, and `ok` false when
// the query failed: a failed look-up must not read as "new" and add a twin.
int firstInt(const QString &sql, const QVariantList &values, bool &ok)
{
    if (!ok)
        return -1;
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    // An active query without a row means there is no such record; an inactive one means the
    // select failed.
    ok = query.isActive();
    return ok && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

bool addRoom(const QString &regionName, const QString &floorName, const QString &roomName, int *roomId)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    bool ok = true;
    int regionId = firstInt(QStringLiteral("select region_id from tbl_region where region_name = ?"),
                            {regionName}, ok);
    // A negative id stands for "no row", so stored ids must not be negative.
    if (ok && regionId < 0) {
        regionId = nextRegionId();
        ok = g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                                    {regionName, regionId});
    }
    // The region must be settled first: floor "1" of region 1 and floor "1" of region 2 are two
    // different rows.
    int floorId = firstInt(QStringLiteral("select floor_id from tbl_floor where floor_name = ? and region_id = ?"),
                           {floorName, regionId}, ok);
    if (ok && floorId < 0) {
        floorId = nextFloorId();
        ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)"),
            {floorName, floorId, regionId});
    }
    // Asked for even after a failure, in which case the number is not used.
    const int newRoomId = nextRoomId();
    if (ok)
        ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)"),
            {roomName, QStringLiteral("room_1"), newRoomId, floorId, regionId});
    if (!ok || !g_cppSQLite3DB.commitTransaction()) {
        g_cppSQLite3DB.rollbackTransaction();
        return false;
    }
    // Set only after the commit, so a failed call leaves the caller's value alone.
    if (roomId)
        *roomId = newRoomId;
    return true;
}

bool readRoomNameAndPicture(int roomId, QString &name, QString &icon)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select room_name, icon_name from tbl_room where room_id = ?"), {roomId}, row))
        return false;
    name = row.value(0).toString();
    icon = row.value(1).toString();
    return true;
}

bool writeRoomNameAndPicture(int roomId, const QString &name, const QString &icon)
{
    // An update that matches no row is no failure in SQL, so true does not prove that the room
    // exists.
    return g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = ?, icon_name = ? where room_id = ?"),
                                  {name, icon, roomId});
}
