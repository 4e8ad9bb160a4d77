/*
 * Loads one light of a room from tbl_light for a form and saves it back by replacing its rows, one
 * per channel. The load takes the main row first and then the further colour channels. The save
 * reads the old rows before deleting them, because brightness, original type and version are not
 * part of what the load hands out and must be carried over to the new rows.
 */
#include "storage/lightformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// What a row's device last reported.
struct Reported
{
    // These defaults are what a channel without a matching old row is saved with.
    int brightness = 0;
    int originalType = 0;
    QString version = QStringLiteral("");
};

struct StoredRow
{
    int type = 0;
    int usId = 0;
    LightFormChannel channel;
    Reported reported;
};

QList<StoredRow> storedRows(int lightId, int roomId, bool &ok)
{
    QList<StoredRow> rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select light_type,us_id,rgb,subnet_id,device_id,channel,brightness,original_type,version "
                       "from tbl_light where light_id=? and room_id=?"),
        {lightId, roomId});
    // Tells a failed query from a light without rows yet: both give an empty list, but only the
    // failure may stop the save.
    ok = query.isActive();
    while (query.next()) {
        StoredRow row;
        row.type = query.value(0).toInt();
        row.usId = query.value(1).toInt();
        row.channel = {query.value(2).toInt(), query.value(3).toInt(), query.value(4).toInt(),
                       query.value(5).toInt()};
        row.reported = {query.value(6).toInt(), query.value(7).toInt(), storedText(query.value(8).toString())};
        rows.append(row);
    }
    return rows;
}

// The light's type and us_id and the channel's whole address must match. A channel changed from 5
// to 6 therefore starts from the defaults instead of inheriting the values reported for 5.
Reported reportedFor(const LightFormRows &light, const LightFormChannel &channel, const QList<StoredRow> &stored)
{
    for (const StoredRow &row : stored) {
        if (row.type == light.type && row.usId == light.usId && row.channel.rgb == channel.rgb
            && row.channel.subnetId == channel.subnetId && row.channel.deviceId == channel.deviceId
            && row.channel.channel == channel.channel)
            return row.reported;
    }
    return {};
}

} // namespace

bool readLightForm(int lightId, int roomId, LightFormRows &light)
{
    QSqlQuery main = g_cppSQLite3DB.querySql(
        QStringLiteral("select light_type,light_remark,icon_name_of_light_on,us_id,rgb,subnet_id,device_id,channel "
                       "from tbl_light where light_id=? and room_id=? and (rgb=0 or rgb=1) order by id limit 1"),
        {lightId, roomId});
    if (!main.next())
        return false;
    // Filled aside, so the caller's light stays untouched when there is no main row.
    LightFormRows read;
    read.lightId = lightId;
    read.roomId = roomId;
    read.type = main.value(0).toInt();
    read.remark = main.value(1).toString();
    read.iconOn = main.value(2).toString();
    read.usId = main.value(3).toInt();
    read.channels.append(
        {main.value(4).toInt(), main.value(5).toInt(), main.value(6).toInt(), main.value(7).toInt()});
    main.finish();
    // A missing colour is skipped, so a position in the list does not give the rgb value: rows 1,
    // 2 and 4 yield three channels, the last with rgb 4.
    for (int rgb = 2; rgb <= 4; ++rgb) {
        QSqlQuery further = g_cppSQLite3DB.querySql(
            QStringLiteral("select subnet_id,device_id,channel from tbl_light where light_id=? and room_id=? and "
                           "rgb=? order by id limit 1"),
            {lightId, roomId, rgb});
        if (further.next())
            read.channels.append({rgb, further.value(0).toInt(), further.value(1).toInt(), further.value(2).toInt()});
    }
    light = read;
    return true;
}

bool saveLightForm(const LightFormRows &light)
{
    return runFormTransaction([&light] {
        bool ok = false;
        const QList<StoredRow> stored = storedRows(light.lightId, light.roomId, ok);
        // Nothing is deleted unless the old rows could be read, as their reported values would be
        // lost.
        if (!ok
            || !g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_light where light_id=? and room_id=?"),
                                       {light.lightId, light.roomId}))
            return false;
        const QString iconOff = lightOffIconName(light.iconOn);
        for (const LightFormChannel &channel : light.channels) {
            const Reported reported = reportedFor(light, channel, stored);
            if (!g_cppSQLite3DB.execSql(
                    QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,"
                                   "channel,icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,"
                                   "original_type,version,room_id) values(?,?,?,?,?,?,?,?,?,?,0,?,?,?,?)"),
                    {light.lightId, light.type, storedText(light.remark), channel.subnetId, channel.deviceId,
                     channel.channel, storedText(light.iconOn), storedText(iconOff), reported.brightness,
                     light.usId, channel.rgb, reported.originalType, storedText(reported.version), light.roomId}))
                return false;
        }
        return true;
    });
}

// Replaces everything from the first "on" with "off": "lamp_on" gives "lamp_off". The search is
// case sensitive, and a name without "on" comes back unchanged.
QString lightOffIconName(const QString &onName)
{
    const int at = onName.indexOf(QLatin1String("on"));
    return at < 0 ? onName : onName.left(at) + QLatin1String("off");
}
