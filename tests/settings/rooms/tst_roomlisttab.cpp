#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/tilegridlayout.h"
#include "settings/rooms/roomlisttab.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/tilegridcheck.h"

#include <QGridLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(RoomList)

namespace {

void exec(const char *sql)
{
    QVERIFY2(g_cppSQLite3DB.execSql(QString::fromLatin1(sql)), sql);
}

// Room 5 holds one record of most lists; room 6 a panel log row of room 5's panel.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    exec("insert into tbl_light(light_id,light_remark,icon_name_of_light_on,rgb,room_id) values"
         "(2,'Strip','light_2',1,5),(2,'',NULL,2,5)");
    exec("insert into tbl_air_conditioner(air_conditioner_no,remark,room_id) values(1,'West',5),(3,'Tiles',5)");
    exec("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(1,'Calm','mood_1',5),(2,'X','m',6)");
    exec("insert into tbl_panel(panel_id,panel_remark,room_id) values(2,'Door',5)");
    exec("insert into tbl_message_log(panel_id,room_id) values(2,6)");
    exec("insert into tbl_voq(voq_id,voq_remark,icon_name,room_id) values(1,'A','voq_1',6)");
    exec("insert into tbl_sensor(sensor_id,sensor_remark,icon_name,room_id) values(4,'Door','sensor_02',5),"
         "(1,'Gate','sensor_01',6)");
    exec("insert into tbl_3d_view_sensor(sensor_id,xp1,yp1,room_id) values(4,10,10,5)");
}

QList<ManagerItem *> liveTiles(RoomListTab &tab)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tab.findChildren<ManagerItem *>();
}

} // namespace

class TestRoomListTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_appDirPath = QDir::tempPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        g_screenWidth = 1920;
    }

    void forms_data()
    {
        QTest::addColumn<RoomList>("list");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tileId");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<QVariantList>("open");  // pressing the record tile
        QTest::addColumn<QVariantList>("add");   // pressing the add tile
        QTest::newRow("lighting") << RoomList::Lighting << 4 << 2 << 192
                                  << QVariantList{"Light Information", "Light Information", "2", "5"}
                                  << QVariantList{"Light Information", "Light Information", "1", "5"};
        QTest::newRow("ac") << RoomList::AirConditioner << 5 << 1 << 192
                            << QVariantList{"AC Information", "AC Information", "1", "5"}
                            << QVariantList{"AC Information", "AC Information", "0", "5"};
        QTest::newRow("floor heat") << RoomList::FloorHeat << 6 << 3 << 192
                                    << QVariantList{"Floor Heat Information", "Floor Heat Information", "3", "5"}
                                    << QVariantList{"Floor Heat Information", "Floor Heat Information", "2", "5"};
        // Moods pass "mood-room" and "1", which makes the form load the mood.
        QTest::newRow("moods") << RoomList::Moods << 9 << 1 << 300
                               << QVariantList{"Moods Information", "Moods Information", "1-5", "1"}
                               << QVariantList{"Moods Information", "Moods Information", "3-5", "1"};
        QTest::newRow("panel") << RoomList::Panel << 11 << 2 << 192
                               << QVariantList{"Panel Information", "Panel Information", "2", "5"}
                               << QVariantList{"Panel Information", "Panel Information", "1", "5"};
        // VOQ ids are shared by all rooms.
        QTest::newRow("voq") << RoomList::Voq << 12 << -1 << 192 << QVariantList()
                             << QVariantList{"VOQ Information", "VOQ Information", "2", "5"};
        // The security tab's sensors; their ids too are shared by all rooms.
        QTest::newRow("security sensor") << RoomList::SecuritySensor << 7 << 4 << 192
                                         << QVariantList{"Sensor Information", "Sensor Information", "4", "5"}
                                         << QVariantList{"Sensor Information", "Sensor Information", "2", "5"};
    }
    // Rows become tiles of the list's kind and size, then the add tile; each opens its form.
    void forms()
    {
        QFETCH(RoomList, list);
        QFETCH(int, kind);
        QFETCH(int, tileId);
        QFETCH(int, tileWidth);
        QFETCH(QVariantList, open);
        QFETCH(QVariantList, add);
        buildProject();
        RoomListTab tab(list);
        tab.loadItems(5);
        const QList<ManagerItem *> tiles = liveTiles(tab);
        QCOMPARE(tiles.size(), tileId < 0 ? 1 : 2);
        QCOMPARE(tiles.last()->kind(), int(ManagerItemAdd));
        QCOMPARE(tiles.last()->width(), tileWidth);
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        if (tileId >= 0) {
            QCOMPARE(tiles.first()->kind(), kind);
            QCOMPARE(tiles.first()->id(), tileId);
            emit tiles.first()->signalsEdit(kind, tileId);
            QCOMPARE(navigation.takeFirst(), open);
        }
        emit tiles.last()->signalsEdit(ManagerItemAdd, 0);
        QCOMPARE(navigation.takeFirst(), add);
        // A tile of another kind opens nothing.
        QMetaObject::invokeMethod(&tab, "slotsEdit", Q_ARG(int, ManagerItemRoom), Q_ARG(int, 1));
        QCOMPARE(navigation.size(), 0);
    }

    void grid_data()
    {
        QTest::addColumn<RoomList>("list");
        QTest::addColumn<int>("width");  // the tab's, as the window lays it out
        QTest::addColumn<int>("tiles");  // add tile included
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("stretchRow");
        QTest::addColumn<int>("stretchColumn");
        // The tenth tile opens row 1: the column after the last column stretches.
        QTest::newRow("lights at 1920") << RoomList::Lighting << 1920 << 10 << 9 << 2 << 9;
        // 1920 px at 100 dpi: nine columns spaced across the whole width ran the last tile past the tab.
        QTest::newRow("lights at 1846") << RoomList::Lighting << 1846 << 10 << 9 << 2 << 9;
        // 1280 px at 100 dpi: the same with six columns.
        QTest::newRow("lights at 1229") << RoomList::Lighting << 1229 << 7 << 6 << 2 << 6;
        // A single tile that fills its only column: column 0 stretches.
        QTest::newRow("lights at 250") << RoomList::Lighting << 250 << 1 << 1 << 1 << 0;
        // The moods' 300-pixel tiles: six fill row 0 exactly at 1846.
        QTest::newRow("moods at 1846") << RoomList::Moods << 1846 << 6 << 6 << 1 << 0;
        // Four columns counted from the whole width, where the margins leave three.
        QTest::newRow("moods at 1229") << RoomList::Moods << 1229 << 4 << 3 << 2 << 3;
    }
    // Every tile lies whole inside the tab, as many to a row as its width holds, row by row from
    // the top left, the add tile last; the row below and the column after the tiles stretch.
    void grid()
    {
        QFETCH(RoomList, list);
        QFETCH(int, width);
        QFETCH(int, tiles);
        QFETCH(int, columns);
        QFETCH(int, stretchRow);
        QFETCH(int, stretchColumn);
        QVERIFY(openFreshProjectDatabase());
        for (int id = 1; id < tiles; ++id) {
            const char *row = list == RoomList::Moods
                                  ? "insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(?,'M','mood_1',5)"
                                  : "insert into tbl_light(light_id,light_remark,rgb,room_id) values(?,'L',0,5)";
            QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(row), {id}));
        }
        // What the application takes from the screen.
        g_screenWidth = width;
        RoomListTab tab(list);
        QVERIFY(TileGridCheck::showAt(&tab, width));
        tab.loadItems(5);
        TileGridCheck::settle();
        QCOMPARE(tab.grid()->verticalSpacing(), 20);
        const QList<ManagerItem *> shown = liveTiles(tab);
        QCOMPARE(shown.size(), tiles);
        QCOMPARE(shown.last()->kind(), int(ManagerItemAdd));
        QCOMPARE(TileGridCheck::misplaced(tab.grid(), shown, columns, stretchRow, stretchColumn), QString());
        QCOMPARE(TileGridCheck::firstCut(shown, &tab), QString());
    }

    // A third air conditioner or floor heating is refused before any form opens.
    void limits_data()
    {
        QTest::addColumn<RoomList>("list");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("ac") << RoomList::AirConditioner << QByteArray("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(0,5)");
        QTest::newRow("floor heat") << RoomList::FloorHeat << QByteArray("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(2,5)");
    }
    void limits()
    {
        QFETCH(RoomList, list);
        QFETCH(QByteArray, second);
        buildProject();
        exec(second.constData());
        RoomListTab tab(list);
        tab.loadItems(5);
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        emit liveTiles(tab).last()->signalsEdit(ManagerItemAdd, 0);
        QCOMPARE(navigation.size(), 0);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("Beyond the limit!"));
    }

    // A delete from the tile's own button: the rows go, the grid redraws, then the
    // panel's messages are dropped everywhere; the pressed tile outlives the handler.
    void deletePanel()
    {
        buildProject();
        RoomListTab tab(RoomList::Panel);
        tab.loadItems(5);
        ManagerItem *pressed = liveTiles(tab).first();
        QPointer<ManagerItem> guard(pressed);
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
        int tilesAtSignal = -1;
        connect(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage, &tab,
                [&] { tilesAtSignal = tab.grid()->count(); });
        emit pressed->signalsDelete(ManagerItemPanel, 2);
        QVERIFY(guard);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first(), (QVariantList{2, 2}));
        QCOMPARE(tilesAtSignal, 1);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_message_log"), {}, QStringLiteral("n")), 0);
        QCOMPARE(liveTiles(tab).size(), 1);
    }

    // A sensor goes with its icon position on the room's 3D picture.
    void deleteSensor()
    {
        buildProject();
        RoomListTab tab(RoomList::SecuritySensor);
        tab.loadItems(5);
        QCOMPARE(liveTiles(tab).first()->iconName(), QStringLiteral("sensor_02"));
        emit liveTiles(tab).first()->signalsDelete(ManagerItemSecuritySensor, 4);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_sensor"), {}, QStringLiteral("n")), 1);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_3d_view_sensor"), {}, QStringLiteral("n")), 0);
        QCOMPARE(liveTiles(tab).size(), 1);
    }

    // A failed delete keeps the record, says so and announces nothing.
    void failedDelete()
    {
        buildProject();
        RoomListTab tab(RoomList::Panel);
        tab.loadItems(5);
        exec("drop table tbl_message_log");
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        emit liveTiles(tab).first()->signalsDelete(ManagerItemPanel, 2);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(info.size(), 1);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_panel"), {}, QStringLiteral("n")), 1);
        // An id no tile shows deletes nothing.
        emit liveTiles(tab).first()->signalsDelete(ManagerItemPanel, 7);
        QCOMPARE(info.size(), 1);
    }
};

QTEST_MAIN(TestRoomListTab)
#include "tst_roomlisttab.moc"
