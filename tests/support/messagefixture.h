#pragma once

// A project database for the panel message tests: two rooms with a panel
// each and three message definitions, written by the sqlite3 tool so the
// fixture does not go through the code under test.
//
//   room 1 "Villa-Ground-Lounge": panel 1 "Lounge Panel" at 1/30
//   room 2 "Villa-Ground-Kitchen": panel 2 "Kitchen Panel" at 1/31
//   switch 5: message 1, alarm,   "Fire",       message_11
//   switch 6: message 2, service, "Clean room", message_03
//   switch 7: message 3, service, "Towels",     photo_Message_3

#include "storage/cppsqlite3db.h"
#include "storage/schema.h"
#include "tests/support/sqlitetool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace MessageFixture {

inline QString path()
{
    return QDir::temp().filePath(QStringLiteral("messages.db3"));
}

// The rooms, panels and message definitions above.
inline QString definitionsSql()
{
    return QStringLiteral(
        "insert into tbl_region(region_id,region_name) values(1,'Villa');"
        "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
        "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Lounge','room_1'),"
        "(2,1,1,'Kitchen','room_2');"
        "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Lounge Panel',1,30,1),"
        "(2,'Kitchen Panel',1,31,2);"
        "insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) values"
        "(1,1,'Fire','message_11',5),(2,0,'Clean room','message_03',6),(3,0,'Towels','photo_Message_3',7);");
}

// A fresh file with every table, the seeded message codes and the definitions.
inline bool open()
{
    g_cppSQLite3DB.close();
    QFile::remove(path());
    g_cppSQLite3DB.setDatabaseName(path());
    for (const QString &table : projectTables()) {
        if (!createTable(table))
            return false;
    }
    g_cppSQLite3DB.close();
    return sqliteRun(path(), QStringLiteral(
        "insert into tbl_message_type(message_type,message_type_name) values(0,'service message'),(1,'alarm message');"
        "insert into tbl_message_status(message_status,message_status_name) values(0,'suspend'),(1,'user cancel'),"
        "(2,'processing'),(3,'processed'),(4,'secured');") + definitionsSql());
}

// Runs statements with the outside tool, on the file the application uses.
inline bool run(const QString &sql)
{
    return sqliteRun(path(), sql);
}

// Rows of tbl_message_log as "id message_id type status panel room recv_time|remark|deal_time", one per line.
inline QString logRows(const QString &columns = QStringLiteral(
                           "id||' '||message_id||' '||message_type||' '||message_status||' '||panel_id||' '||room_id"
                           "||' '||recv_time"))
{
    return sqliteRead(path(), QStringLiteral("select %1 from tbl_message_log order by id").arg(columns));
}

// Noon of today, local time, in seconds since the epoch: far enough from midnight
// that a test's minutes stay on one day.
inline qint64 todayNoon()
{
    return QDateTime(QDate::currentDate(), QTime(12, 0)).toSecsSinceEpoch();
}

inline QString timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace MessageFixture
