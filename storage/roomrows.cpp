/*
 * Reads tbl_room either for one room or for all rooms in one query. The single and the bulk reader
 * of place names share one join, so both find the same names. The readers that fill a hash keep
 * the first row they meet for a room id. Nothing is cached here, so a caller that keeps a result
 * must read again after a change.
 */
#include "storage/roomrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// A room row with its region's and floor's names beside it.
const char kRoomsWithPlaces[] = "from tbl_room r "
                                "left join tbl_region g on g.region_id = r.region_id "
                                "left join tbl_floor f on f.floor_id = r.floor_id and f.region_id = r.region_id";

} // namespace

QStringList roomPlaceNames(int roomId)
{
    QVariantList row;
    dbFirstRow(QStringLiteral("select g.region_name, f.floor_name, r.room_name %1 where r.room_id = ?")
                   .arg(QLatin1String(kRoomsWithPlaces)),
               {roomId}, row);
    // Reading past the end of the list gives an invalid value and thus an empty string, so the
    // result has three entries even without a row.
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

QHash<int, QStringList> placeNamesOfRooms(CppSQLite3DB &db)
{
    QHash<int, QStringList> names;
    // Runs on the connection passed in, because Qt allows a connection to be used only in the
    // thread that created it.
    QSqlQuery query = db.querySql(
        QStringLiteral("select r.room_id, g.region_name, f.floor_name, r.room_name %1")
            .arg(QLatin1String(kRoomsWithPlaces)),
        {});
    // The first row of a room wins, as for one room alone.
    while (query.next()) {
        const int roomId = query.value(0).toInt();
        if (!names.contains(roomId))
            names.insert(roomId, {query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
    }
    query.finish();
    return names;
}

QList<int> roomIdsByPlace()
{
    QStringList ids;
    // The helper delivers the ids as text, so they are turned back into numbers below.
    dbColumnInts(QStringLiteral("select room_id from tbl_room order by region_id, floor_id, room_id"), {},
                 QStringLiteral("room_id"), ids);
    QList<int> rooms;
    for (const QString &id : qAsConst(ids))
        rooms << id.toInt();
    return rooms;
}

QList<QPair<int, QString>> roomPicturesByPlace()
{
    QList<QPair<int, QString>> rooms;
    // The order clause must stay equal to the one in roomIdsByPlace.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select room_id, icon_name from tbl_room order by region_id, floor_id, room_id"), {});
    while (query.next())
        rooms.append({query.value(0).toInt(), query.value(1).toString()});
    query.finish();
    return rooms;
}

bool roomExists(int roomId)
{
    return dbHasRows(QStringLiteral("select id from tbl_room where room_id = ?"), {roomId});
}

QString roomPictureName(int roomId)
{
    QString name;
    dbValueString(QStringLiteral("select icon_name from tbl_room where room_id = ?"), {roomId},
                  QStringLiteral("icon_name"), name);
    return name;
}

QHash<int, QString> roomPictureNames()
{
    // A room's own query finds its first row; a room id no such query can match is skipped.
    QHash<int, QString> names;
    // SQLite can hold text or null in an integer column. A room_id of 'abc' would become 0 in
    // toInt and pose as room 0, hence the type test. Ordering by rowid makes the row with the
    // lowest id the first one.
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select room_id, icon_name from tbl_room where typeof(room_id)='integer' order by rowid"));
    while (row.next()) {
        const int roomId = row.value(0).toInt();
        if (!names.contains(roomId))
            names.insert(roomId, row.value(1).toString());
    }
    return names;
}
