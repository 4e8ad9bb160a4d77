/*
 * Exercises the deletion of a room against a small project whose database rows and picture files
 * are both on disk. Each test first has buildProject() lay down the project, then calls the free
 * function deleteRoom() and compares what is left: rows per room table, floors, regions, picture
 * names and the signal sent by the shared broadcast socket. One test runs over rooms in different
 * positions, the other breaks a statement and expects everything to stay. initTestCase() must have
 * run first, because the picture folder is derived from the application path and project name it
 * sets up.
 */
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "tests/support/projectdatabase.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/roomdeletion.h"
#include "storage/sqlvalues.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Every table whose rows belong to a room.
const QStringList kRoomTables{
    "tbl_3d_air_conditioner", "tbl_3d_view_light", "tbl_3d_view_manager", "tbl_3d_view_sensor",
    "tbl_air_conditioner", "tbl_voq", "tbl_health_sensor", "tbl_light", "tbl_message_log", "tbl_mood",
    "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_mood_light_status", "tbl_panel",
    "tbl_power_meter", "tbl_security", "tbl_sensor", "tbl_water_manager", "tbl_weather", "tbl_room"};

// The table name is put into the text because SQL cannot bind an identifier; the room id is bound
// as a value.
int rowsOfRoom(const QString &table, int roomId)
{
    return dbValueInt(QStringLiteral("select count(*) as n from %1 where room_id = ?").arg(table), {roomId},
                      QStringLiteral("n"));
}

// The query must name its result column n, the name looked up here. The numbers keep the query's
// order, so callers that compare lists need an order by.
QList<int> column(const QString &sql)
{
    QStringList texts;
    dbColumnInts(sql, {}, QStringLiteral("n"), texts);
    QList<int> numbers;
    for (const QString &text : texts)
        numbers.append(text.toInt());
    return numbers;
}

QString projectFolder()
{
    return g_appDirPath + QStringLiteral("/database/") + currentProjectName();
}

} // namespace

class TestRoomDeletion : public QObject
{
    Q_OBJECT

private:
    // Villa (1): Ground (1) with Hall (1) and Kitchen (2), First (2) with Bed (3).
    // Annex (2): Loft (3) with Studio (4). Hall has moods 5 and 6, Kitchen mood 7;
    // every room has one row in every room table and its pictures.
    void buildProject()
    {
        QVERIFY(openFreshProjectDatabase());
        // QVERIFY2 leaves with a bare return, so the lambda must return void. That return ends
        // only the lambda: a failed insert is recorded and the inserts after it still run.
        const auto exec = [](const QString &sql, const QVariantList &values) {
            QVERIFY2(g_cppSQLite3DB.execSql(sql, values), qPrintable(sql));
        };
        exec(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1),('Annex',2)"), {});
        exec(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values"
                            "('Ground',1,1),('First',2,1),('Loft',3,2)"),
             {});
        // Each entry is room, floor, region: {3, 2, 1} is room 3 on floor 2 of region 1. The rows
        // are named "Room 1" to "Room 4".
        const QList<QList<int>> rooms{{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 2}};
        for (const QList<int> &room : rooms) {
            exec(QStringLiteral("insert into tbl_room(room_name,room_id,floor_id,region_id) values(?,?,?,?)"),
                 {QStringLiteral("Room %1").arg(room[0]), room[0], room[1], room[2]});
            for (const QString &table : kRoomTables) {
                // tbl_room got its row just above, and tbl_mood is filled below, where moods need
                // ids of their own and room 1 gets two.
                if (table != QLatin1String("tbl_room") && table != QLatin1String("tbl_mood"))
                    exec(QStringLiteral("insert into %1(room_id) values(?)").arg(table), {room[0]});
            }
        }
        exec(QStringLiteral("insert into tbl_mood(mood_id,room_id) values(5,1),(6,1),(7,2),(8,3),(9,4)"), {});
        // These three rows carry no room id and must outlive any deletion, even the log row whose
        // address text mentions Room 1.
        exec(QStringLiteral("insert into tbl_message(message_id,message_remark) values(1,'Fire')"), {});
        exec(QStringLiteral("insert into tbl_log(log_address,log_event) values('Villa-Ground-Room 1','on')"), {});
        exec(QStringLiteral("insert into tbl_last_update(last_update_id) values('Room 1')"), {});

        QVERIFY(QDir().mkpath(projectFolder()));
        // Only rooms 1 and 2 and their moods get pictures, seven in all, so deleting room 3 or 4
        // leaves all seven. Empty files are enough, since only names are compared. Opening for
        // writing also brings back a picture that an earlier test deleted.
        for (const char *picture : {"photo_3dView_1", "photo_Room_1", "photo_Mood_5", "photo_Mood_6",
                                       "photo_3dView_2", "photo_Room_2", "photo_Mood_7"}) {
            QFile file(projectFolder() + QLatin1Char('/') + QLatin1String(picture) + QStringLiteral(".png"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    QStringList pictures() const
    {
        QStringList names = QDir(projectFolder()).entryList({QStringLiteral("*.png")}, QDir::Files);
        // Sorted the same way as the expected list, so the comparison does not depend on the
        // directory's order.
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        g_appDirPath = QDir::tempPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        QVERIFY(!currentProjectName().isEmpty());
    }

    void deleteRoom_data()
    {
        QTest::addColumn<int>("roomId");
        QTest::addColumn<QList<int>>("floors");
        QTest::addColumn<QList<int>>("regions");
        QTest::addColumn<QStringList>("picturesLeft");
        const QStringList kitchenPictures{"photo_3dView_2.png", "photo_Mood_7.png", "photo_Room_2.png"};
        const QStringList allPictures = QStringList{"photo_3dView_1.png", "photo_Mood_5.png", "photo_Mood_6.png",
                                                    "photo_Room_1.png"} + kitchenPictures;
        // The floor still has a room: floor and region stay; only this room's pictures go.
        QTest::newRow("room beside another") << 1 << QList<int>{1, 2, 3} << QList<int>{1, 2} << kitchenPictures;
        // The last room of a floor takes the floor with it.
        QTest::newRow("last room of floor") << 3 << QList<int>{1, 3} << QList<int>{1, 2} << allPictures;
        // The last room of a region takes floor and region.
        QTest::newRow("last room of region") << 4 << QList<int>{1, 2} << QList<int>{1} << allPictures;
        // An unknown room removes nothing at all.
        QTest::newRow("unknown room") << 9 << QList<int>{1, 2, 3} << QList<int>{1, 2} << allPictures;
    }
    // Every row of the room goes, other rooms and the project's own rows stay.
    void deleteRoom()
    {
        QFETCH(int, roomId);
        QFETCH(QList<int>, floors);
        QFETCH(QList<int>, regions);
        QFETCH(QStringList, picturesLeft);
        buildProject();
        // The spy records only what is emitted after it is attached, so it has to exist before the
        // deletion.
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);

        // The leading :: is needed because this test method has the same name and hides the free
        // function. Success is expected for the unknown room 9 too.
        QVERIFY(::deleteRoom(roomId));

        for (const QString &table : kRoomTables) {
            for (int room = 1; room <= 4; ++room) {
                // With room 3 deleted, tbl_mood should hold 0 rows for room 3, 2 for room 1 and 1
                // for room 2.
                const int expected = room == roomId ? 0 : table == QLatin1String("tbl_mood") && room == 1 ? 2 : 1;
                QVERIFY2(rowsOfRoom(table, room) == expected, qPrintable(QStringLiteral("%1 room %2").arg(table).arg(room)));
            }
        }
        QCOMPARE(column(QStringLiteral("select floor_id as n from tbl_floor order by floor_id")), floors);
        QCOMPARE(column(QStringLiteral("select region_id as n from tbl_region order by region_id")), regions);
        picturesLeft.sort();
        QCOMPARE(pictures(), picturesLeft);
        QVERIFY(dbHasRows(QStringLiteral("select id from tbl_message"), {}));
        QVERIFY(dbHasRows(QStringLiteral("select id from tbl_log"), {}));
        QVERIFY(dbHasRows(QStringLiteral("select id from tbl_last_update"), {}));
        // One signal is expected per call, also for the unknown room.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first(), (QVariantList{roomId, 1}));
    }

    // A step that fails half-way leaves the whole room, its pictures and its messages.
    void failureLeavesTheRoomWhole()
    {
        buildProject();
        // With this table gone, a statement that names it fails, which forces the deletion to undo
        // its work.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop table tbl_sensor")));
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
        // An expected message that never arrives fails the test, so these two lines also check
        // that both warnings are logged. The first is matched by its beginning, the second in
        // full.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        QTest::ignoreMessage(QtWarningMsg, "Error: room not deleted, every change undone.");

        QVERIFY(!::deleteRoom(1));

        for (const QString &table : kRoomTables) {
            // The dropped table can no longer be counted. Room 1 keeps its two moods and one row
            // in each other table.
            if (table != QLatin1String("tbl_sensor"))
                QVERIFY2(rowsOfRoom(table, 1) == (table == QLatin1String("tbl_mood") ? 2 : 1), qPrintable(table));
        }
        QCOMPARE(pictures().size(), 7);
        QCOMPARE(removed.size(), 0);
        // The connection is usable and out of the transaction afterwards.
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(g_cppSQLite3DB.commitTransaction());
    }
};

QTEST_GUILESS_MAIN(TestRoomDeletion)
#include "tst_roomdeletion.moc"
