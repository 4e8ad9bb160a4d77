#pragma once

// What a device-tile test runs on: a fresh project database with one room
// ("Villa-Ground-Hall", room 1), the bus link in the DNS-server mode talking to
// a fake gateway on loopback (127.0.0.3) whose devices answer, the texts the
// tiles report to the user, and a short poll period.

#include "core/airconditionerrecord.h"
#include "core/broadcastsocket.h"
#include "core/fixedtext.h"
#include "core/busframe.h"
#include "core/globals.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/fakeinstallation.h"
#include "tiles/common/pollingtile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace TileBench {

constexpr int kRoom = 1;
constexpr int kPeriodMs = 25;
// Longer than any test: a test that counts reads sets it, so that an answer,
// however late the machine runs, comes before a resend.
constexpr int kNoResendMs = 600000;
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

// Per test: the database emptied, the short period, the link opened anew and a
// fresh gateway (none when it cannot listen). What an earlier test's devices sent
// and the link has not delivered yet goes with the old link.
inline std::unique_ptr<FakeInstallation> beginTest()
{
    if (!freshDatabase())
        return nullptr;
    PollingTile::setTimerPeriod(kPeriodMs);
    if (!g_broadcastSocket.openNetwork())
        return nullptr;
    auto gateway = std::make_unique<FakeInstallation>();
    if (!gateway->listen(QHostAddress(QString::fromLatin1(kGateway))))
        return nullptr;
    return gateway;
}

// On screen (tiles take bus traffic only then) and drawn from its record.
template <class Tile>
void showTile(Tile &tile)
{
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    tile.updateStatus();
}

// The current project's indoor temperature range (Celsius).
inline bool setProjectRange(int low, int high)
{
    const QString project = currentProjectName();
    return setProjectValue(project, QStringLiteral("indoor_temperature_low"), QString::number(low))
        && setProjectValue(project, QStringLiteral("indoor_temperature_high"), QString::number(high));
}

// The record's row in tbl_air_conditioner.
inline bool insertClimateRow(const AirConditionerRecord &r)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
                       "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,"
                       "function,high_limit,low_limit,room_temperature,room_id) "
                       "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {r.air_conditioner_no, r.air_conditioner_type, fieldText(r.remark), r.subnet_id, r.device_id, r.channel,
         r.status, r.mode, r.speed, r.current_temperature, r.current_cool_temperature, r.current_heat_temperature,
         r.current_auto_temperature, r.current_dry_temperature, r.temperature_unit, fieldText(r.function),
         fieldText(r.high_limit), fieldText(r.low_limit), r.room_temperature, r.room_id});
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
