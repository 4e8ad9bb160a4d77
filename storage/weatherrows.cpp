/*
 * Reads and writes three tables through the shared database connection: a room's weather station,
 * the remembered gateways and the server aliases. Both saves hand one value list to an update and
 * an insert, so the two statements must take their placeholders in the same order. The reads of
 * gateways sort the newest first.
 */
#include "storage/weatherrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"

#include <QSqlQuery>
#include <QVariant>

bool saveRoomWeatherStation(int roomId, const WeatherStationRow &row)
{
    // The room id comes last because it fills the update's where clause; the insert names room_id
    // last to match. A new column goes before it in both statements and here.
    const QVariantList values{row.type, row.subnetId, row.deviceId, row.serverSubnetId, row.serverDeviceId,
                              storedText(row.mac), storedText(row.password), storedText(row.serverIp), roomId};
    return g_cppSQLite3DB.updateElseInsert(
        QStringLiteral("update tbl_weather set type=?,subnet_id=?,device_id=?,server_subnet_id=?,server_device_id=?,"
                       "ip_port_mac=?,password=?,server_ip=? where room_id=?"),
        QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                       "ip_port_mac,password,server_ip,room_id) values(?,?,?,?,?,?,?,?,?)"),
        values);
}

bool deleteRoomWeatherStations(int roomId)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_weather where room_id=?"), {roomId});
}

QStringList rememberedGatewayMacs()
{
    QStringList macs;
    // The id settles equal update times, the higher one first. A MAC with several rows is listed
    // once for each.
    QSqlQuery query =
        g_cppSQLite3DB.querySql(QStringLiteral("select ip_port_mac from tbl_ip_port_mac order by update_time desc, id desc"));
    while (query.next())
        macs << query.value(0).toString();
    return macs;
}

bool rememberedGatewayPassword(const QString &mac, QString &password)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select password from tbl_ip_port_mac where ip_port_mac=? order by update_time desc, id desc"),
        {mac});
    // Only the newest row counts. Without one, the caller's password is left as it was.
    if (!query.next())
        return false;
    password = query.value(0).toString();
    return true;
}

bool rememberGateway(const QString &mac, const QString &password, const QString &time)
{
    // The MAC is the key, so it is bound last in both statements.
    return g_cppSQLite3DB.updateElseInsert(
        QStringLiteral("update tbl_ip_port_mac set password=?,update_time=? where ip_port_mac=?"),
        QStringLiteral("insert into tbl_ip_port_mac(password,update_time,ip_port_mac) values(?,?,?)"),
        {storedText(password), time, mac});
}

QList<ServerAlias> serverAliases()
{
    QList<ServerAlias> servers;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select alias,ip from tbl_server_ip order by id"));
    while (query.next())
        servers << ServerAlias{query.value(0).toString(), query.value(1).toString()};
    return servers;
}
