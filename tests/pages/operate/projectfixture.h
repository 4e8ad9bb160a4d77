#pragma once

// A project for the operating pages' tests, on the tiles' bench (a fresh
// database, the link to a fake gateway on loopback, a short poll period):
// regions, floors and rooms, and the lights and climate devices of a room,
// written straight into the tables the pages read.

#include "tests/support/tilebench.h"

#include "frame/refreshingctrl.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>

#include <functional>

namespace ProjectFixture {

// Every table the pages read or write emptied; region 1 "Villa" with floor 1
// "Ground" and no rooms.
inline bool empty()
{
    if (!TileBench::freshDatabase())
        return false;
    for (const char *table : {"tbl_room", "tbl_floor", "tbl_region", "tbl_security", "tbl_sensor", "tbl_mood",
                              "tbl_power_meter", "tbl_weather", "tbl_health_sensor", "tbl_water_manager", "tbl_voq",
                              "tbl_last_update", "tbl_schedule_version"}) {
        if (!g_cppSQLite3DB.execSql(QStringLiteral("delete from %1").arg(QLatin1String(table))))
            return false;
    }
    return g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1)"))
        && g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)"));
}

inline bool run(const QString &sql)
{
    return g_cppSQLite3DB.execSql(sql);
}

inline bool addRoom(int roomId, const QString &name, int floorId = 1, int regionId = 1,
                    const QString &icon = QStringLiteral("room_1"))
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)"),
        {name, icon, roomId, floorId, regionId});
}

// A light's main row (rgb 0), or with rgb 2..4 a further channel row.
inline bool addLight(int roomId, int lightId, int type, const QString &name, int device, int channel, int rgb = 0)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,"
                       "rgb,room_id) values(?,?,?,1,?,?,0,?,?)"),
        {lightId, type, name, device, channel, rgb, roomId});
}

// An air conditioner (number 0, 1) or floor heating (2, 3) of type 0 on channel 1.
inline bool addClimate(int roomId, int number, const QString &name, int device)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,status,room_id) values(?,0,?,1,?,1,0,?)"),
        {number, name, device, roomId});
}

// The navigations asked for on the signal bus, as "id|name|prm1|prm2".
inline QStringList navigations(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &arguments : spy) {
        QStringList fields;
        for (const QVariant &argument : arguments)
            fields << argument.toString();
        list << fields.join(QLatin1Char('|'));
    }
    return list;
}

// When the application first sent anything to each device, in ms from start().
// Timed as the link sends, not as the fake receives: a late receipt of one
// request would shorten the gap measured to the next.
class FirstRequests
{
public:
    FirstRequests()
    {
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &, quint16) {
            const int device = decodeFakeCommand(frame).device;
            if (!m_times.contains(device))
                m_times.insert(device, m_clock.elapsed());
        });
    }
    ~FirstRequests() { g_broadcastSocket.setSendTap(nullptr); }
    FirstRequests(const FirstRequests &) = delete;
    FirstRequests &operator=(const FirstRequests &) = delete;

    void start() { m_clock.start(); }
    int count() const { return m_times.size(); }

    // Each chain (devices whose delays run from one start: the tiles of a group,
    // or the first tiles of the groups) was asked in its order, and no device
    // earlier after its chain's first than its planned delay (ms) allows. Qt's
    // coarse timers may fire up to 5 % early; a busy machine only runs late,
    // so there is no upper bound.
    bool matches(const QMap<int, int> &planned, const QList<QList<int>> &chains, QString *why) const
    {
        for (const QList<int> &chain : chains) {
            const int first = chain.constFirst();
            for (int i = 0; i < chain.size(); ++i) {
                const int device = chain.at(i);
                if (!m_times.contains(device)) {
                    *why = QStringLiteral("device %1 never asked").arg(device);
                    return false;
                }
                const qint64 since = m_times.value(device) - m_times.value(first);
                const int least = (planned.value(device) - planned.value(first)) * 95 / 100 - 1;
                if (since < least) {
                    *why = QStringLiteral("device %1 asked %2 ms after device %3, planned %4")
                               .arg(device).arg(since).arg(first).arg(planned.value(device) - planned.value(first));
                    return false;
                }
                if (i > 0 && m_times.value(device) < m_times.value(chain.at(i - 1))) {
                    *why = QStringLiteral("device %1 asked before device %2").arg(device).arg(chain.at(i - 1));
                    return false;
                }
            }
        }
        return true;
    }

private:
    QElapsedTimer m_clock;
    QMap<int, qint64> m_times;
};

// Starts a page's refresh and checks its staggering (see FirstRequests::matches),
// that the status line then reports success and that the refresh time is kept
// under lastUpdateKey. The caller returns when QTest::currentTestFailed().
inline void checkStaggeredRefresh(const std::function<void()> &refresh, RefreshingCtrl *line,
                                  const QMap<int, int> &planned, const QList<QList<int>> &chains,
                                  const QString &lastUpdateKey)
{
    FirstRequests asked;
    asked.start();
    refresh();
    QTRY_COMPARE(asked.count(), planned.size());
    QString why;
    QVERIFY2(asked.matches(planned, chains, &why), qPrintable(why));
    QTRY_COMPARE(line->statusText(), QStringLiteral("Refresh Successfully"));
    QVERIFY(dbHasRows(QStringLiteral("select id from tbl_last_update where last_update_id = ?"), {lastUpdateKey}));
}

} // namespace ProjectFixture
