#include "pages/operate/roomnames.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "storage/sqlvalues.h"

#include <QCoreApplication>

QString roomCaption(int roomId)
{
    QVariantList row;
    dbFirstRow(QStringLiteral("select g.region_name, f.floor_name, r.room_name from tbl_room r "
                              "left join tbl_region g on g.region_id = r.region_id "
                              "left join tbl_floor f on f.floor_id = r.floor_id and f.region_id = r.region_id "
                              "where r.room_id = ?"),
               {roomId}, row);
    return QStringLiteral("%1-%2-%3")
        .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString());
}

QList<int> orderedRoomIds()
{
    QStringList ids;
    dbColumnInts(QStringLiteral("select room_id from tbl_room order by region_id, floor_id, room_id"), {},
                 QStringLiteral("room_id"), ids);
    QList<int> rooms;
    for (const QString &id : qAsConst(ids))
        rooms << id.toInt();
    return rooms;
}

void openRoom(int roomId)
{
    if (!dbHasRows(QStringLiteral("select id from tbl_room where room_id = ?"), {roomId}))
        return;
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::OperateRoom), roomCaption(roomId),
                                                QString::number(roomId),
                                                QCoreApplication::translate("RoomNames", "1"));
}
