#pragma once

// What the room editor's weather station tab writes: the room's tbl_weather
// row, the gateway modules remembered in tbl_ip_port_mac with the password
// last saved for each (kept as typed: the gateway's login needs it), and the
// known cloud servers of tbl_server_ip. No function here logs a password.

#include <QList>
#include <QString>
#include <QStringList>

// One tbl_weather row as the tab writes it.
struct WeatherStationRow
{
    int type = 0;  // 0 on the local bus, 1 through a cloud server
    int subnetId = 0;
    int deviceId = 0;
    int serverSubnetId = 0;
    int serverDeviceId = 0;
    QString mac;
    QString password;
    QString serverIp;
};

struct ServerAlias
{
    QString alias;
    QString ip;
};

// Writes the record over the room's rows, or as its one new row when it has
// none; false when nothing was written.
bool saveRoomWeatherStation(int roomId, const WeatherStationRow &row);
bool deleteRoomWeatherStations(int roomId);

// The remembered MACs, the most recently saved first.
QStringList rememberedGatewayMacs();
// The password remembered for exactly this MAC; false when there is none.
bool rememberedGatewayPassword(const QString &mac, QString &password);
// Remembers the MAC with its password at `time` ("yyyyMMddhhmmss"), updating
// its row when it has one.
bool rememberGateway(const QString &mac, const QString &password, const QString &time);

// The known cloud servers in table order.
QList<ServerAlias> serverAliases();
