#pragma once

// What a device-tile test runs on: a fresh project database with one room
// ("Villa-Ground-Hall", room 1), the bus link in the DNS-server mode talking to
// a fake gateway on loopback (127.0.0.3) whose devices answer, the texts the
// tiles report to the user, and a short poll period.

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/globals.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"
#include "tests/storage/projectdatabase.h"
#include "tests/support/fakeinstallation.h"
#include "tiles/lighting_climate/pollingtile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace TileBench {

constexpr int kRoom = 1;
constexpr int kPeriodMs = 25;
inline const char *const kGateway = "127.0.0.3";

inline QStringList &information()
{
    static QStringList texts;
    return texts;
}

// Once per test program: project list, link, message capture, short period.
inline bool setUp()
{
    g_appDirPath = QCoreApplication::applicationDirPath();
    if (!QDir().mkpath(g_appDirPath + QStringLiteral("/database")) || !createProjectXml())
        return false;
    g_hostIp = QStringLiteral("127.0.0.1");
    g_domainName = QString::fromLatin1(kGateway);
    g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
    g_networkType = 2;
    g_broadcastSocket.setLocalAddress(1, 254);
    QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation,
                     [](const QString &text) { information().append(text); });
    PollingTile::setTimerPeriod(kPeriodMs);
    return g_broadcastSocket.openNetwork();
}

// Per test: a project database with room 1 and no devices or log. The file
// is made once; later tests only empty the tables the tiles write.
inline bool freshDatabase()
{
    information().clear();
    static bool made = false;
    if (made) {
        return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_light"))
            && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_air_conditioner"))
            && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_log"));
    }
    made = openFreshProjectDatabase()
        && g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1)"))
        && g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)"))
        && g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_1',1,1,1)"));
    return made;
}

// Every command that reached the gateway, as "name subnet/device args".
inline QStringList commands(const FakeBus &bus)
{
    QStringList list;
    for (const FakeCommand &command : bus.commands())
        list << command.toString();
    return list;
}

// The event log as "type|device|sentence", oldest first.
inline QStringList logRows()
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select log_type,log_device,log_event from tbl_log order by id"), {});
    while (query.next()) {
        rows << QStringLiteral("%1|%2|%3")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    }
    return rows;
}

// A packet as a device sends it to this PC (1/254), delivered as the link does.
inline QByteArray devicePacket(int subnet, int device, quint16 opcode, const QByteArray &content,
                               quint16 type = 0x0258, int targetSubnet = 1, int targetDevice = 254)
{
    const quint8 ip[4] = {127, 0, 0, 3};
    return makeFakeBusPacket(ip, quint8(subnet), quint8(device), type, opcode, quint8(targetSubnet),
                             quint8(targetDevice), content);
}

inline void deliver(QByteArray packet)
{
    emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(packet.data()), packet.size());
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array += char(quint8(value));
    return array;
}

} // namespace TileBench
