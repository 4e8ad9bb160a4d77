/*
 * Loads and stores the settings row of tbl_network and lists the domains of tbl_domain. Reading
 * takes the row with the lowest id, while saving has no where clause and writes every row; the two
 * agree as long as the table holds one row. Saving only updates, so it adds no row to an empty
 * table.
 */
#include "storage/networkrows.h"

#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QVariant>

bool readNetworkRow(NetworkRow &row)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select subnet_id,device_id,ip_port_mac,password,server_ip,domain_name,host_ip,server_type,"
                       "static_server_ip,static_domain from tbl_network order by id limit 1"));
    if (!query.next())
        return false;
    // Values are taken by position, 0 to 9, so the column order in the select must change together
    // with these lines.
    row.subnetId = query.value(0).toInt();
    row.deviceId = query.value(1).toInt();
    row.mac = query.value(2).toString();
    row.password = query.value(3).toString();
    row.serverIp = query.value(4).toString();
    row.domainName = query.value(5).toString();
    row.hostIp = query.value(6).toString();
    row.serverType = query.value(7).toInt();
    row.staticServerIp = query.value(8).toString();
    row.staticDomain = query.value(9).toString();
    return true;
}

bool saveNetworkRow(const NetworkRow &row)
{
    // Empty, never NULL: the rest of the application reads these as text.
    const auto text = [](const QString &value) { return value.isNull() ? QString(QLatin1String("")) : value; };
    // The nine values follow the order of the placeholders. A changed hostIp in the row is not
    // stored.
    return g_cppSQLite3DB.execSql(
        QStringLiteral("update tbl_network set subnet_id=?,device_id=?,ip_port_mac=?,password=?,server_ip=?,"
                       "domain_name=?,server_type=?,static_server_ip=?,static_domain=?"),
        {row.subnetId, row.deviceId, text(row.mac), text(row.password), text(row.serverIp), text(row.domainName),
         row.serverType, text(row.staticServerIp), text(row.staticDomain)});
}

QStringList knownDomains()
{
    QStringList domains;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select domain from tbl_domain order by id"));
    // A failed query ends the loop at once and reads as an empty list.
    while (query.next())
        domains << query.value(0).toString();
    return domains;
}
