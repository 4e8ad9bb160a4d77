// "3D View Manager": the grid of room tiles on pages of several widths, the
// picture row each room gets once, the order and captions of the tiles and
// the way a tile opens its room's "3D View Setting".

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "settings/system/pagesetting3dviewmanager.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/projectfolder.h"
#include "tests/support/tilegridcheck.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

namespace {

void exec(const QString &sql)
{
    QVERIFY2(g_cppSQLite3DB.execSql(sql), qPrintable(sql));
}

// Villa (1): Ground (1); Annex (2): Top (1). Rooms inserted out of order; room
// 9 has no region row, room 4 no floor row. Room 3 already has its picture.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    exec(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1),('Annex',2)"));
    exec(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1),('Top',1,2)"));
    exec(QStringLiteral(
        "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values"
        "('Den','room_1',7,1,2),('Hall','room_1',3,1,1),('Bath','room_1',2,1,1),('Attic','room_1',4,5,1),"
        "('Shed','room_1',9,1,8)"));
    exec(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('photo_3dView_3',3)"));
}

QString pictureRows()
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select room_id, icon_name from tbl_3d_view_manager "
                                                             "order by room_id"));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
    return rows.join(QLatin1Char(' '));
}

// "caption|picture@row,column" of every tile, in grid order.
QStringList cells(QGridLayout *grid)
{
    QStringList result;
    for (int i = 0; i < grid->count(); ++i) {
        auto *tile = qobject_cast<ManagerItem *>(grid->itemAt(i)->widget());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (tile)
            result << QStringLiteral("%1|%2@%3,%4").arg(tile->name(), tile->iconName(), QString::number(row), QString::number(column));
    }
    return result;
}

} // namespace

class TestView3DManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!makeProjectFolder().isEmpty()); }

    void grid_data()
    {
        QTest::addColumn<int>("width");  // the page's, as the window lays it out
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("stretchRow");
        QTest::addColumn<int>("stretchColumn");
        // Six rooms fill row 0 exactly: column 0 and row 1 stretch.
        QTest::newRow("1920, one full row") << 1920 << 6 << 6 << 1 << 0;
        // 1920 px at 100 dpi: six columns spaced across the whole width ran the last tile past the page.
        QTest::newRow("1846") << 1846 << 7 << 6 << 2 << 6;
        // 1280 px at 100 dpi: four columns counted from the whole width, where the margins leave three.
        QTest::newRow("1229") << 1229 << 5 << 3 << 2 << 3;
        QTest::newRow("1366, part of a row") << 1366 << 3 << 4 << 1 << 3;
        QTest::newRow("2560") << 2560 << 9 << 8 << 2 << 8;
        // No room: column C and row 0.
        QTest::newRow("2560, no room") << 2560 << 0 << 8 << 0 << 8;
        // Narrower than one tile: still one column.
        QTest::newRow("250") << 250 << 2 << 1 << 2 << 1;
    }
    // Every tile lies whole inside the page, as many to a row as its width holds, row by row from
    // the top left; the row below and the column after the tiles stretch.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, rooms);
        QFETCH(int, columns);
        QFETCH(int, stretchRow);
        QFETCH(int, stretchColumn);
        QVERIFY(openFreshProjectDatabase());
        for (int room = 1; room <= rooms; ++room)
            exec(QStringLiteral("insert into tbl_room(room_name,room_id,floor_id,region_id) values('R%1',%1,1,1)").arg(room));
        // What the application takes from the screen.
        g_screenWidth = width;
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        QVERIFY(TileGridCheck::showAt(&page, width));
        page.loadRooms();
        TileGridCheck::settle();
        QCOMPARE(page.grid()->verticalSpacing(), 20);
        const QList<ManagerItem *> tiles = liveTiles<ManagerItem>(&page);
        QCOMPARE(tiles.size(), rooms);
        QCOMPARE(TileGridCheck::misplaced(page.grid(), tiles, columns, stretchRow, stretchColumn), QString());
        // Nothing shows a tile wider than the page whole.
        if (width >= 300)
            QCOMPARE(TileGridCheck::firstCut(tiles, &page), QString());
    }

    // Tiles in region, floor and room order, captioned by place (a missing
    // region or floor leaves its part empty), each with its picture; a room
    // without a picture row gets the default once.
    void roomTiles()
    {
        buildProject();
        g_screenWidth = 1366;
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        QVERIFY(TileGridCheck::showAt(&page, 1366));
        page.loadRooms();
        TileGridCheck::settle();
        QCOMPARE(cells(page.grid()),
                 (QStringList{"Villa-Ground-Bath|3d_view_01@0,0", "Villa-Ground-Hall|photo_3dView_3@0,1",
                              "Villa--Attic|3d_view_01@0,2", "Annex-Top-Den|3d_view_01@0,3",
                              "--Shed|3d_view_01@1,0"}));
        QCOMPARE(pictureRows(), QStringLiteral("2:3d_view_01 3:photo_3dView_3 4:3d_view_01 7:3d_view_01 9:3d_view_01"));

        // A second visit replaces the tiles and adds no row; a changed picture shows.
        exec(QStringLiteral("update tbl_3d_view_manager set icon_name='3d_view_05' where room_id=7"));
        page.loadRooms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page.findChildren<ManagerItem *>().size(), 5);
        QCOMPARE(cells(page.grid()).at(3), QStringLiteral("Annex-Top-Den|3d_view_05@0,3"));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_3d_view_manager"), {}, QStringLiteral("n")), 5);
        // The earlier list's stretches do not stay behind.
        exec(QStringLiteral("delete from tbl_room where room_id in (4,7,9)"));
        page.loadRooms();
        QCOMPARE(page.grid()->columnStretch(4), 0);
        QCOMPARE(page.grid()->columnStretch(2), 1);
        QCOMPARE(page.grid()->rowStretch(2), 0);
        QCOMPARE(page.grid()->rowStretch(1), 1);
    }

    void longPlaceCaptions_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        // A 46-letter region: the tiles read alike, "Main building, north wing-Gr…", at every size.
        QTest::newRow("46-letter region") << QStringLiteral("Main building, north wing ").repeated(2).left(46)
                                          << "Ground";
        QTest::newRow("400-letter region and floor") << QStringLiteral("conferenceroomeastwing").repeated(19)
                                                     << QStringLiteral("Mezzanine ").repeated(40);
        // "Meeting room" in Hebrew, 200 letters of it.
        QTest::newRow("Hebrew region") << QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99"
                                                            "\xd7\x91\xd7\x95\xd7\xaa ").repeated(20)
                                       << "Ground";
    }

    // Every room tile ends in its own room's name, the region and floor cut first, and the tiles read apart.
    void longPlaceCaptions()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        buildProject();
        exec(QStringLiteral("update tbl_room set region_id = 1, floor_id = 1"));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_region set region_name = ? where region_id = 1"), {region}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_floor set floor_name = ? where region_id = 1"), {floor}));
        g_screenWidth = 1920;
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        page.loadRooms();
        QStringList shown;
        for (const ManagerItem *tile : page.findChildren<ManagerItem *>()) {
            const QString room = tile->name().section(QLatin1Char('-'), -1);
            QVERIFY2(tile->shownCaption().endsWith(QLatin1Char('-') + room), qPrintable(tile->shownCaption()));
            QVERIFY(tile->shownCaption().contains(QChar(0x2026)));
            shown << tile->shownCaption();
        }
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.removeDuplicates(), 0);
    }

    // A picture lookup that fails adds no row: otherwise every visit would add one.
    void failedLookupAddsNoRow()
    {
        buildProject();
        exec(QStringLiteral("alter table tbl_3d_view_manager rename to pictures"));
        // Reading a row's icon_name overflows, so the lookup fails while inserts still land in pictures.
        exec(QStringLiteral("create view tbl_3d_view_manager as select id, abs(-9223372036854775807-1) as icon_name, "
                            "room_id from pictures"));
        exec(QStringLiteral("create trigger picture_insert instead of insert on tbl_3d_view_manager begin insert "
                            "into pictures(icon_name,room_id) values(new.icon_name,new.room_id); end"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        page.loadRooms();
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from pictures where room_id = 3"), {},
                            QStringLiteral("n")),
                 1);
    }

    // A room tile opens its room's setting page; tiles of other kinds do nothing.
    void tileOpensSetting()
    {
        buildProject();
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        page.loadRooms();
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        page.slotsEdit(ManagerItemRoom, 3);
        QVERIFY(navigation.isEmpty());
        ManagerItem *hall = page.findChildren<ManagerItem *>().at(1);
        emit hall->signalsEdit(ManagerItem3DView, hall->id());
        QCOMPARE(navigation.size(), 1);
        QCOMPARE(navigation.first(), (QVariantList{"3D View Setting", "3D View Setting", "3", ""}));
    }

    // Entered while hidden the page builds nothing; shown, it loads.
    void entryWhenShown()
    {
        buildProject();
        PageSetting3DViewManager page(QStringLiteral("3D View Manager"), QStringLiteral("3D View Manager"));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(page.findChildren<ManagerItem *>().isEmpty());
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page.findChildren<ManagerItem *>().size(), 5);
    }
};

QTEST_MAIN(TestView3DManager)
#include "tst_view3dmanager.moc"
