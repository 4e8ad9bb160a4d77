/*
 * Works on the one global database g_cppSQLite3DB, so its tables must exist before a helper that
 * writes is called; the tests call freshDatabase() once and emptyMoodTables() before each case.
 * Rows are then inserted as compact comma-separated numbers, and the code under test reads them
 * from the same tables. The writing helpers return the success of their SQL as a bool for QVERIFY
 * and undo nothing themselves, so statements that ran before a refused one are not rolled back
 * here. The frame helpers touch no database and only turn bytes into comparable text.
 */
#pragma once

// What the mood tests run on, above the tiles' bench: the mood tables emptied
// per test, rows written as the mood form and the light and climate tiles
// leave them, and the frames that reached the fake gateway read back as
// "opcode subnet/device content" in hex.

#include "core/moodrecord.h"
#include "storage/moodrows.h"
#include "tests/support/tilebench.h"

#include <QByteArray>
#include <QStringList>

namespace MoodBench {

inline bool emptyMoodTables()
{
    for (const char *table : {"tbl_mood", "tbl_mood_light_status", "tbl_mood_air_conditioner_status",
                              "tbl_mood_command", "tbl_security", "tbl_light", "tbl_air_conditioner"}) {
        // The table name is pasted into the text because SQL parameters can stand for values but
        // not for table names.
        if (!g_cppSQLite3DB.execSql(QStringLiteral("delete from %1").arg(QLatin1String(table))))
            return false;
    }
    return true;
}

// A bus packet as "e0ee 1/30 0118120116191b00".
inline QString frameText(const QByteArray &frame)
{
    // 25 bytes come before the content and two after it, so 27 is the smallest frame that can be
    // read; at exactly 27 the content is empty and the text ends in a space.
    if (frame.size() < 27)
        return QStringLiteral("short");
    // High byte first: e0 then ee gives 0xe0ee. The quint8 casts keep a byte of 0x80 or above from
    // turning negative where char is signed.
    const int opcode = (quint8(frame.at(21)) << 8) | quint8(frame.at(22));
    return QStringLiteral("%1 %2/%3 %4")
        .arg(opcode, 4, 16, QLatin1Char('0'))
        .arg(quint8(frame.at(23)))
        .arg(quint8(frame.at(24)))
        .arg(QString::fromLatin1(frame.mid(25, frame.size() - 27).toHex()));
}

// Keeps the order of the frames, so a comparison with an expected list also checks the sending
// order.
inline QStringList framesText(const QList<QByteArray> &frames)
{
    QStringList list;
    for (const QByteArray &frame : frames)
        list << frameText(frame);
    return list;
}

// A mood of room 1 with the given flags (light, ac1, ac2, fh1, fh2, diy).
inline MoodRecord mood(int moodId, std::initializer_list<int> flags, int roomId = TileBench::kRoom)
{
    MoodRecord m;
    m.mood_id = moodId;
    m.room_id = roomId;
    // The order here gives each flag its meaning: {1, 0, 1} sets light_bool and ac2_bool. Later
    // fields keep what MoodRecord starts with, and the list may hold at most six flags.
    qint32 *fields[] = {&m.light_bool, &m.ac1_bool, &m.ac2_bool, &m.floor_heat1_bool, &m.floor_heat2_bool,
                        &m.diy_bool};
    int i = 0;
    for (int flag : flags)
        *fields[i++] = flag;
    copyToField(m.mood_name, QStringLiteral("Evening"));
    copyToField(m.mood_icon_name, QStringLiteral("moods_2"));
    return m;
}

// Curtain and audio are written as 0 whatever the record holds.
inline bool insertMood(const MoodRecord &m)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                       "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                       "values(?,?,?,?,?,?,?,?,0,0,?,?)"),
        {m.mood_id, fieldText(m.mood_name), fieldText(m.mood_icon_name), m.light_bool, m.ac1_bool, m.ac2_bool,
         m.floor_heat1_bool, m.floor_heat2_bool, m.diy_bool, m.room_id});
}

// Light snapshot rows "light_id,light_type,subnet,device,channel,brightness,us_id,rgb" of mood 1 in room 1.
inline bool insertMoodLights(const QStringList &rows, int moodId = 1)
{
    for (const QString &row : rows) {
        // All eight numbers are needed, since they are read by position: "5,1,1,20,3,80,0,0" is
        // light 5 of type 1 at 1/20, channel 3, brightness 80.
        const QStringList v = row.split(QLatin1Char(','));
        if (!g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,"
                               "device_id,channel,icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,"
                               "rgb,original_type,room_id) values(?,?,?,'L',?,?,?,'on','off',?,?,0,?,0,?)"),
                {moodId, v.at(0).toInt(), v.at(1).toInt(), v.at(2).toInt(), v.at(3).toInt(), v.at(4).toInt(),
                 v.at(5).toInt(), v.at(6).toInt(), v.at(7).toInt(), TileBench::kRoom}))
            return false;
    }
    return true;
}

// Climate snapshot rows "no,type,subnet,device,channel,status,mode,speed,current,cool,heat,auto,dry".
inline bool insertMoodClimate(const QStringList &rows, int moodId = 1)
{
    for (const QString &row : rows) {
        // Values are bound by position: the mood id, the row's thirteen numbers, then the room,
        // fifteen in all to match the placeholders.
        QVariantList values{moodId};
        for (const QString &v : row.split(QLatin1Char(',')))
            values << v.toInt();
        values << TileBench::kRoom;
        if (!g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,"
                               "air_conditioner_type,subnet_id,device_id,channel,status,mode,speed,"
                               "current_temperature,current_cool_temperature,current_heat_temperature,"
                               "current_auto_temperature,current_dry_temperature,remark,temperature_unit,"
                               "original_type,room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,'AC',0,0,?)"),
                values))
            return false;
    }
    return true;
}

// Command rows "command_id,subnet,device,type,prm1,prm2,prm3,prm4".
inline bool insertMoodCommands(const QStringList &rows, int moodId = 1)
{
    for (const QString &row : rows) {
        // "1,1,20,85,200,3,9,9" becomes command 1 to 1/20 of type 85 with parameters 200, 3, 9 and
        // 9, framed by mood id and room.
        QVariantList values{moodId};
        for (const QString &v : row.split(QLatin1Char(',')))
            values << v.toInt();
        values << TileBench::kRoom;
        if (!g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_mood_command(mood_id,command_id,subnet_id,device_id,command_type,prm1,"
                               "prm2,prm3,prm4,room_id) values(?,?,?,?,?,?,?,?,?,?)"),
                values))
            return false;
    }
    return true;
}

} // namespace MoodBench
