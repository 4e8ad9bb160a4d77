/*
 * Keeps a room's 3D picture name and the positions of its device icons. ensureView3DPicture and
 * view3DIconPosition add a missing row with defaults, while the two store functions only update,
 * so the row must exist before a store has an effect. iconTable turns the enum into a table and
 * key column, which lets one statement text serve all three icon tables.
 */
#include "storage/view3drows.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Both pointers refer to string literals, which last as long as the program, so the struct can be
// returned by value.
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
    // Leaves for the return below the switch, which also gives a value outside the enum a table.
    case View3DIconTable::Sensor:
        break;
    }
    return {"tbl_3d_view_sensor", "sensor_id"};
}

} // namespace

QString view3DPictureName(int roomId)
{
    QString name;
    // The result needs no check, as `name` starts empty and stays so without a row.
    dbValueString(QStringLiteral("select icon_name from tbl_3d_view_manager where room_id = ?"), {roomId},
                  QStringLiteral("icon_name"), name);
    return name;
}

QString ensureView3DPicture(int roomId)
{
    const QString name = QString::fromLatin1(kDefaultView3DPicture);
    QSqlQuery row =
        g_cppSQLite3DB.querySql(QStringLiteral("select icon_name from tbl_3d_view_manager where room_id = ?"), {roomId});
    // Only a lookup that ran and found nothing adds the row: after a failed one
    // every visit would add another.
    if (!row.isActive())
        return name;
    // The stored name is returned as it is, even when empty; the default stands in only for a
    // missing row or a failed lookup.
    if (row.next())
        return row.value(0).toString();
    g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)"),
                           {name, roomId});
    return name;
}

bool storeView3DPictureName(int roomId, const QString &name)
{
    // An update that matches no row is no failure in SQL, so true does not prove that a row was
    // changed.
    return g_cppSQLite3DB.execSql(QStringLiteral("update tbl_3d_view_manager set icon_name = ? where room_id = ?"),
                                  {name, roomId});
}

QPoint view3DIconPosition(View3DIconTable table, int deviceKey, int roomId)
{
    const IconTable t = iconTable(table);
    // SQL cannot bind table or column names, so these go into the text, from the literals of
    // iconTable only. For Light it reads "from tbl_3d_view_light where light_id = ? and room_id =
    // ?".
    QSqlQuery row = g_cppSQLite3DB.querySql(QStringLiteral("select xp1, yp1 from %1 where %2 = ? and room_id = ?")
                                                .arg(QLatin1String(t.table), QLatin1String(t.key)),
                                            {deviceKey, roomId});
    // As for the picture: a failed lookup adds no row, or each load would add one.
    if (!row.isActive())
        return QPoint(0, 0);
    if (row.next())
        return QPoint(row.value(0).toInt(), row.value(1).toInt());
    g_cppSQLite3DB.execSql(QStringLiteral("insert into %1(%2,xp1,yp1,room_id) values(?,0,0,?)")
                               .arg(QLatin1String(t.table), QLatin1String(t.key)),
                           {deviceKey, roomId});
    return QPoint(0, 0);
}

bool storeView3DIconPosition(View3DIconTable table, int deviceKey, int roomId, const QPoint &topLeft)
{
    const IconTable t = iconTable(table);
    return g_cppSQLite3DB.execSql(QStringLiteral("update %1 set xp1 = ?, yp1 = ? where %2 = ? and room_id = ?")
                                      .arg(QLatin1String(t.table), QLatin1String(t.key)),
                                  {topLeft.x(), topLeft.y(), deviceKey, roomId});
}
