#include "storage/view3drows.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

#include <QVariant>

namespace {

struct IconTable
{
    const char *table;
    const char *key;
};

IconTable iconTable(View3DIconTable table)
{
    switch (table) {
    case View3DIconTable::Light:
        return {"tbl_3d_view_light", "light_id"};
    case View3DIconTable::Climate:
        return {"tbl_3d_air_conditioner", "air_conditioner_no"};
    case View3DIconTable::Sensor:
        break;
    }
    return {"tbl_3d_view_sensor", "sensor_id"};
}

} // namespace

QString view3DPictureName(int roomId)
{
    QString name;
    dbValueString(QStringLiteral("select icon_name from tbl_3d_view_manager where room_id = ?"), {roomId},
                  QStringLiteral("icon_name"), name);
    return name;
}

QString ensureView3DPicture(int roomId)
{
    if (dbHasRows(QStringLiteral("select id from tbl_3d_view_manager where room_id = ?"), {roomId}))
        return view3DPictureName(roomId);
    const QString name = QString::fromLatin1(kDefaultView3DPicture);
    g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)"),
                           {name, roomId});
    return name;
}

QPoint view3DIconPosition(View3DIconTable table, int deviceKey, int roomId)
{
    const IconTable t = iconTable(table);
    QVariantList row;
    if (dbFirstRow(QStringLiteral("select xp1, yp1 from %1 where %2 = ? and room_id = ?")
                       .arg(QLatin1String(t.table), QLatin1String(t.key)),
                   {deviceKey, roomId}, row)) {
        return QPoint(row.value(0).toInt(), row.value(1).toInt());
    }
    g_cppSQLite3DB.execSql(QStringLiteral("insert into %1(%2,xp1,yp1,room_id) values(?,0,0,?)")
                               .arg(QLatin1String(t.table), QLatin1String(t.key)),
                           {deviceKey, roomId});
    return QPoint(0, 0);
}
