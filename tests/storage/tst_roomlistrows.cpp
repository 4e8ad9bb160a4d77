/*
 * Checks the storage calls behind the room lists: which tiles a room shows, which id a new record
 * gets, and which rows and files a delete takes away. Each test fills the database anew with
 * buildProject(), runs the calls for room 5 and compares texts or row counts. The tests share the
 * global connection and the application path, which initTestCase() points at the temporary folder
 * before the first of them runs. Room 6 shows whether a call keeps to its room.
 */
#include "core/globals.h"
#include "tests/support/projectdatabase.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/roomlistrows.h"
#include "storage/sqlvalues.h"

#include <QtTest>

// QTest::addColumn and QFETCH carry RoomList through Qt's meta-type system. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(RoomList)

namespace {

void exec(const char *sql)
{
    // A failed QVERIFY2 returns from this helper only, not from the test that called it; the test
    // still counts as failed, with the statement as its message.
    QVERIFY2(g_cppSQLite3DB.execSql(QString::fromLatin1(sql)), sql);
}

// "id:name:icon" of every tile.
QStringList tileTexts(const QList<RoomListTile> &tiles)
{
    QStringList texts;
    // The two-text arg() fills %2 and %3 in one pass, so a percent sign in a name is not taken for
    // a place marker.
    for (const RoomListTile &tile : tiles)
        texts.append(QStringLiteral("%1:%2:%3").arg(tile.id).arg(tile.name, tile.icon));
    return texts;
}

int count(const QString &sql)
{
    // The value is read by column name, so a query passed in has to call its result n.
    return dbValueInt(sql, {}, QStringLiteral("n"));
}

QString projectFolder()
{
    return g_appDirPath + QStringLiteral("/database/") + currentProjectName();
}

// Room 5 is the one shown; room 6 holds rows that must stay untouched.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    // Light 2 is a colour light: main row rgb 1, channel rows rgb 2..4.
    exec("insert into tbl_light(light_id,light_remark,icon_name_of_light_on,rgb,room_id) values"
         "(3,'Desk','light_3',0,5),(2,'Strip','light_2',1,5),(2,'',NULL,2,5),(2,'',NULL,3,5),(2,'',NULL,4,5),"
         "(1,'Other','light_1',0,6)");
    exec("insert into tbl_3d_view_light(light_id,room_id) values(2,5),(2,5),(3,5),(2,6)");
    // Room 6 takes 0 and 2, the very numbers expected as free in room 5, so a search over the
    // whole project would fail the test.
    exec("insert into tbl_air_conditioner(air_conditioner_no,remark,room_id) values"
         "(1,'West',5),(3,'Tiles',5),(0,'Other',6),(2,'Other',6)");
    exec("insert into tbl_3d_air_conditioner(air_conditioner_no,room_id) values(1,5),(3,5),(1,6)");
    exec("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(4,'Party','mood_2',5),(1,'Calm','mood_1',6)");
    // Mood 4 has a row under room 6 as well, so a delete by mood id alone would take one row too
    // many.
    exec("insert into tbl_mood_light_status(mood_id,room_id) values(4,5),(4,6)");
    exec("insert into tbl_mood_air_conditioner_status(mood_id,room_id) values(4,5)");
    exec("insert into tbl_mood_command(mood_id,room_id) values(4,5)");
    exec("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,room_id) values(2,'Air',5),(1,'X',6)");
    exec("insert into tbl_water_manager(water_manager_id,water_manager_remark,room_id) values(1,'Tank',5)");
    exec("insert into tbl_panel(panel_id,panel_remark,room_id) values(2,'Door',5),(1,'Hall',6)");
    // Panel 2's messages were logged under two rooms; panel 1's must stay.
    exec("insert into tbl_message_log(panel_id,room_id) values(2,5),(2,6),(1,6)");
    exec("insert into tbl_voq(voq_id,voq_remark,icon_name,room_id) values(1,'A','voq_1',6),(2,'B','voq_2',6),"
         "(4,'Gate','voq_3',5)");
}

} // namespace

// Qt Test runs initTestCase() once at the start, then a slot with a _data partner once per row of
// that partner.
class TestRoomListRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_appDirPath = QDir::tempPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
    }

    void lists_data()
    {
        QTest::addColumn<RoomList>("list");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("newId");
        // Main rows only, one tile for the colour light; ids are free over the project.
        QTest::newRow("lighting") << RoomList::Lighting << QStringList{"2:Strip:light_2", "3:Desk:light_3"} << 4;
        // Numbers 0 and 1 only; the room's smallest free number.
        QTest::newRow("ac") << RoomList::AirConditioner << QStringList{"1:West:"} << 0;
        // Numbers above 1 only, counted from 2 in the room.
        QTest::newRow("floor heat") << RoomList::FloorHeat << QStringList{"3:Tiles:"} << 2;
        // Mood 1 belongs to room 6, so the new id 2 shows that the search covers the project;
        // within room 5 alone it would be 1.
        QTest::newRow("moods") << RoomList::Moods << QStringList{"4:Party:mood_2"} << 2;
        QTest::newRow("health") << RoomList::HealthSensor << QStringList{"2:Air:"} << 3;
        QTest::newRow("water") << RoomList::WaterManager << QStringList{"1:Tank:"} << 2;
        QTest::newRow("panel") << RoomList::Panel << QStringList{"2:Door:"} << 3;
        // Points 1 and 2 of another room: the first free id is 3.
        QTest::newRow("voq") << RoomList::Voq << QStringList{"4:Gate:voq_3"} << 3;
    }
    void lists()
    {
        QFETCH(RoomList, list);
        QFETCH(QStringList, tiles);
        QFETCH(int, newId);
        buildProject();
        QCOMPARE(tileTexts(roomListTiles(list, 5)), tiles);
        QCOMPARE(roomListNewId(list, 5), newId);
        QCOMPARE(roomListTiles(list, 7).size(), 0);
    }

    // Two units of a kind refuse a third; the other kind does not count.
    void limits()
    {
        buildProject();
        exec("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(0,5)");
        // Room 5 now holds both 0 and 1, and -1 means no number is left. Floor heat has only 3
        // there, so 2 stays free until the next insert.
        QCOMPARE(roomListNewId(RoomList::AirConditioner, 5), -1);
        QCOMPARE(roomListNewId(RoomList::FloorHeat, 5), 2);
        exec("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(2,5)");
        QCOMPARE(roomListNewId(RoomList::FloorHeat, 5), -1);
    }

    void deletes_data()
    {
        QTest::addColumn<RoomList>("list");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("counts");  // "count query=expected"
        // Light 2 must lose its four rows in room 5, which leaves light 3. Of that room's three 3D
        // rows two go, while room 6 keeps its row for the same light id.
        QTest::newRow("colour light with channels and 3D rows")
            << RoomList::Lighting << 2
            << QStringList{"select count(*) as n from tbl_light where room_id = 5=1",
                           "select count(*) as n from tbl_light where room_id = 6=1",
                           "select count(*) as n from tbl_3d_view_light where room_id = 5=1",
                           "select count(*) as n from tbl_3d_view_light where room_id = 6=1"};
        QTest::newRow("air conditioner and its position")
            << RoomList::AirConditioner << 1
            << QStringList{"select count(*) as n from tbl_air_conditioner where room_id = 5=1",
                           "select count(*) as n from tbl_3d_air_conditioner where room_id = 5=1",
                           "select count(*) as n from tbl_3d_air_conditioner where room_id = 6=1"};
        QTest::newRow("mood tables of the room")
            << RoomList::Moods << 4
            << QStringList{"select count(*) as n from tbl_mood=1",
                           "select count(*) as n from tbl_mood_light_status=1",
                           "select count(*) as n from tbl_mood_air_conditioner_status=0",
                           "select count(*) as n from tbl_mood_command=0"};
        QTest::newRow("panel log in any room")
            << RoomList::Panel << 2
            << QStringList{"select count(*) as n from tbl_panel=1",
                           "select count(*) as n from tbl_message_log where panel_id = 2=0",
                           "select count(*) as n from tbl_message_log where panel_id = 1=1"};
        QTest::newRow("voq point") << RoomList::Voq << 4
                                   << QStringList{"select count(*) as n from tbl_voq=2"};
    }
    void deletes()
    {
        QFETCH(RoomList, list);
        QFETCH(int, id);
        QFETCH(QStringList, counts);
        buildProject();
        QVERIFY(deleteRoomListRecord(list, 5, id));
        for (const QString &check : counts) {
            // The queries contain '=' themselves, so the last one is the cut: "room_id = 5=1"
            // splits into "room_id = 5" and the expected 1.
            const int cut = check.lastIndexOf(QLatin1Char('='));
            QVERIFY2(count(check.left(cut)) == check.mid(cut + 1).toInt(), qPrintable(check));
        }
    }

    // The mood picture goes only when the rows went; a failing step keeps every row and the picture.
    void moodPicture()
    {
        buildProject();
        QVERIFY(QDir().mkpath(projectFolder()));
        const QString picture = projectFolder() + QStringLiteral("/photo_Mood_4.png");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Without this table the mood delete cannot complete. The expected warning has to be
        // announced before the call, and the test fails if it never comes.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop table tbl_mood_command")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        QVERIFY(!deleteRoomListRecord(RoomList::Moods, 5, 4));
        QVERIFY(QFile::exists(picture));
        // Both counts are those of buildProject(): the mood itself, and its light rows in rooms 5
        // and 6. A row deleted before the failing step has to be back.
        QCOMPARE(count(QStringLiteral("select count(*) as n from tbl_mood where room_id = 5")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) as n from tbl_mood_light_status")), 2);

        // With the table back, though empty, the same call must succeed: finding no matching rows
        // there is no failure.
        QVERIFY(createTable(QStringLiteral("tbl_mood_command")));
        QVERIFY(deleteRoomListRecord(RoomList::Moods, 5, 4));
        QVERIFY(!QFile::exists(picture));
    }
};

QTEST_GUILESS_MAIN(TestRoomListRows)
#include "tst_roomlistrows.moc"
