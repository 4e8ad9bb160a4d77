#include "tests/support/projectdatabase.h"
#include "storage/roomplacerows.h"
#include "storage/roomrows.h"
#include "storage/sqlvalues.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// Every row of a table as "name:id[:parent]" texts, in id order.
QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query = g_cppSQLite3DB.querySql(sql);
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields.append(query.value(i).toString());
        result.append(fields.join(QLatin1Char(':')));
    }
    return result;
}

} // namespace

class TestRoomPlaceRows : public QObject
{
    Q_OBJECT

private:
    // Villa (1) with Ground (1); Annex (3) with Ground (2) and Loft (4); room 1 in Villa-Ground.
    void buildProject()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1),('Annex',3)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_floor(floor_name,floor_id,region_id) values('Loft',4,3),('Ground',1,1),('Ground',2,3)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_4',1,1,1)")));
    }

private slots:
    // Regions in id order; a region's floors in floor_id order, only its own.
    void namesForTheCombos()
    {
        buildProject();
        QCOMPARE(regionNames(), (QStringList{"Villa", "Annex"}));
        QCOMPARE(floorNamesOfRegion(QStringLiteral("Annex")), (QStringList{"Ground", "Loft"}));
        QCOMPARE(floorNamesOfRegion(QStringLiteral("Villa")), (QStringList{"Ground"}));
        // A name no region has, and one differing only in case, give no floors.
        QCOMPARE(floorNamesOfRegion(QStringLiteral("Nowhere")), QStringList());
        QCOMPARE(floorNamesOfRegion(QStringLiteral("villa")), QStringList());
    }

    void addRoom_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QStringList>("floors");
        QTest::addColumn<QString>("room");
        // Existing region and floor: only the room is new.
        QTest::newRow("existing both") << "Annex" << "Loft" << QStringList{"Villa:1", "Annex:3"}
                                       << QStringList{"Ground:1:1", "Ground:2:3", "Loft:4:3"} << "Den:room_1:2:4:3";
        // A floor name of another region makes a new floor with the smallest free id.
        QTest::newRow("floor name of other region")
            << "Villa" << "Loft" << QStringList{"Villa:1", "Annex:3"}
            << QStringList{"Ground:1:1", "Ground:2:3", "Loft:3:1", "Loft:4:3"} << "Den:room_1:2:3:1";
        // New region and floor take the smallest free ids of their tables.
        QTest::newRow("new both") << "Barn" << "Attic" << QStringList{"Villa:1", "Barn:2", "Annex:3"}
                                  << QStringList{"Ground:1:1", "Ground:2:3", "Attic:3:2", "Loft:4:3"}
                                  << "Den:room_1:2:3:2";
        // A name and its apostrophe are stored as typed.
        QTest::newRow("quote in name") << "O'Hara" << "Ground" << QStringList{"Villa:1", "O'Hara:2", "Annex:3"}
                                       << QStringList{"Ground:1:1", "Ground:2:3", "Ground:3:2", "Loft:4:3"}
                                       << "Den:room_1:2:3:2";
    }
    void addRoom()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QFETCH(QStringList, regions);
        QFETCH(QStringList, floors);
        QFETCH(QString, room);
        buildProject();
        int roomId = 0;
        QVERIFY(::addRoom(region, floor, QStringLiteral("Den"), &roomId));
        QCOMPARE(roomId, 2);
        QCOMPARE(rows(QStringLiteral("select region_name, region_id from tbl_region order by region_id")), regions);
        QCOMPARE(rows(QStringLiteral("select floor_name, floor_id, region_id from tbl_floor order by floor_id")),
                 floors);
        QCOMPARE(rows(QStringLiteral(
                     "select room_name, icon_name, room_id, floor_id, region_id from tbl_room where room_id = 2")),
                 QStringList{room});
    }

    // A room insert that aborts takes the new region and floor back with it.
    void failedAddLeavesNoRow()
    {
        buildProject();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before insert on tbl_room begin select raise(abort, 'full'); end;")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        int roomId = -5;
        QVERIFY(!::addRoom(QStringLiteral("Barn"), QStringLiteral("Attic"), QStringLiteral("Den"), &roomId));
        QCOMPARE(roomId, -5);
        QCOMPARE(regionNames(), (QStringList{"Villa", "Annex"}));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_floor"), {}, QStringLiteral("n")), 3);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_room"), {}, QStringLiteral("n")), 1);
    }

    // Name and picture round trip; an empty name is written as it is; a missing room reads nothing.
    void nameAndPicture()
    {
        buildProject();
        QString name = QStringLiteral("keep"), icon = QStringLiteral("keep");
        QVERIFY(!readRoomNameAndPicture(9, name, icon));
        QCOMPARE(name, QStringLiteral("keep"));
        QVERIFY(readRoomNameAndPicture(1, name, icon));
        QCOMPARE(name, QStringLiteral("Hall"));
        QCOMPARE(icon, QStringLiteral("room_4"));
        QVERIFY(writeRoomNameAndPicture(1, QString(), QStringLiteral("photo_Room_1")));
        QVERIFY(readRoomNameAndPicture(1, name, icon));
        QCOMPARE(name, QString());
        QCOMPARE(icon, QStringLiteral("photo_Room_1"));
    }

    // All rooms' names read at once are each room's names read alone: a missing
    // floor or region leaves its part empty, and of two matching floors both take the same.
    void placeNamesOfAllRooms()
    {
        buildProject();
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Attic',4,3)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values"
            "('Study','room_1',2,4,3),('Shed','room_2',3,9,1),('Barn','room_3',4,1,7)")));
        const QHash<int, QStringList> all = placeNamesOfRooms();
        QCOMPARE(all.size(), 4);
        for (int room = 1; room <= 4; ++room)
            QCOMPARE(all.value(room), roomPlaceNames(room));
        QCOMPARE(all.value(2).value(0), QStringLiteral("Annex"));
        QCOMPARE(all.value(3), (QStringList{"Villa", "", "Shed"}));
        QCOMPARE(all.value(4), (QStringList{"", "", "Barn"}));
    }
};

QTEST_GUILESS_MAIN(TestRoomPlaceRows)
#include "tst_roomplacerows.moc"
