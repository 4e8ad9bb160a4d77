// The 3D View page and a room's 3D view: the room tiles with their pictures
// (a default one stored for a room without), the grid they stand in, what a
// press opens; the tabs a room gets by the devices it has, the stop of every
// refresh before the shown tab's own, and the tabs' refresh status lines.

#include "frame/tilegrid.h"
#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/page3dview.h"
#include "pages/operate/pageroomoperate3dview.h"
#include "pages/operate/room3dviewsubpage.h"
#include "projectfixture.h"
#include "tests/support/fakecommand.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakesecuritysensormodule.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/common/view3ditem.h"

#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

struct ShownPage3DView
{
    std::unique_ptr<Page3DView> page = std::make_unique<Page3DView>(QStringLiteral("3D View"),
                                                                    QStringLiteral("3D View"));

    ShownPage3DView()
    {
        page->resize(1920, 1000);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    void enter() const
    {
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCoreApplication::processEvents();
    }

    // Discarded tiles wait in the tree for their deferred deletion.
    QList<ManagerItem *> tiles() const { return liveTiles<ManagerItem>(page->groupBoxItems()); }
};

QString pictureRows()
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select room_id, icon_name from tbl_3d_view_manager order by id"), {});
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
    return rows.join(QLatin1Char(' '));
}

bool addSensor(int roomId, int sensorId, int device)
{
    return run(QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                              "device_id,channel,condition,room_id) values(%1,1,'Door','sensor_02',1,%2,1,0,%3)")
                   .arg(sensorId)
                   .arg(device)
                   .arg(roomId));
}

} // namespace

class TestView3DPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        QVERIFY(ProjectFixture::empty());
        for (const char *table :
             {"tbl_3d_view_manager", "tbl_3d_view_light", "tbl_3d_air_conditioner", "tbl_3d_view_sensor"})
            QVERIFY(run(QStringLiteral("delete from %1").arg(QLatin1String(table))));
        m_bus = std::make_unique<FakeInstallation>();
        QVERIFY(m_bus->listen(QHostAddress(QString::fromLatin1(TileBench::kGateway))));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    // Room tiles by region, floor and room, showing each room's 3D picture; a room without a picture
    // row gets "3d_view_01", stored once. A press opens the room's 3D view under its present name, with
    // the room id and an empty second parameter; a deleted room's tile opens nothing.
    void roomTiles()
    {
        QVERIFY(run(QStringLiteral("insert into tbl_region(region_name,region_id) values('House',2)")));
        QVERIFY(run(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,2)")));
        QVERIFY(addRoom(7, QStringLiteral("Kitchen"), 1, 2));
        QVERIFY(addRoom(3, QStringLiteral("Hall")));
        QVERIFY(addRoom(4, QStringLiteral("Lost"), 1, 9));
        QVERIFY(run(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('photo_3dView_3',3)")));
        const ShownPage3DView shown;
        shown.enter();
        shown.enter();
        QCOMPARE(pictureRows(), QStringLiteral("3:photo_3dView_3 7:3d_view_01 4:3d_view_01"));
        QStringList tiles;
        for (const ManagerItem *tile : shown.tiles()) {
            QCOMPARE(tile->kind(), int(ManagerItem3DView));
            QCOMPARE(tile->size(), QSize(300, 160));
            QVERIFY(!tile->isDeletable());
            tiles << QStringLiteral("%1 %2 %3").arg(tile->id()).arg(tile->name(), tile->iconName());
        }
        QCOMPARE(tiles, (QStringList{"3 Villa-Ground-Hall photo_3dView_3", "7 House-Ground-Kitchen 3d_view_01",
                                     "4 --Lost 3d_view_01"}));

        QVERIFY(run(QStringLiteral("update tbl_room set room_name='Pantry' where room_id=7")));
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mouseClick(shown.tiles().at(1), Qt::LeftButton);
        QCOMPARE(navigations(pages), QStringList{"Operate Room 3D View|House-Ground-Pantry|7|"});
        QVERIFY(run(QStringLiteral("delete from tbl_room where room_id=3")));
        QTest::mouseClick(shown.tiles().at(0), Qt::LeftButton);
        QCOMPARE(pages.size(), 1);
    }

    // Another page's entry while this one is hidden reads nothing and stores nothing.
    void hiddenPageKeepsItsTiles()
    {
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        const ShownPage3DView shown;
        shown.enter();
        QVERIFY(addRoom(2, QStringLiteral("Lounge")));
        shown.page->hide();
        shown.enter();
        QCOMPARE(shown.tiles().size(), 1);
        QCOMPARE(pictureRows(), QStringLiteral("1:3d_view_01"));
    }

    void gridStretch_data()
    {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("stretchColumn");
        QTest::addColumn<int>("stretchRow");
        // Six columns at 1920: one row stretches after its last tile, more rows after the last column.
        QTest::newRow("no rooms") << 0 << 6 << 0;
        QTest::newRow("4 rooms") << 4 << 4 << 1;
        QTest::newRow("6 rooms") << 6 << 6 << 1;
        QTest::newRow("7 rooms") << 7 << 6 << 2;
    }

    // The free space gathers right of and below the tiles.
    void gridStretch()
    {
        QFETCH(int, rooms);
        QFETCH(int, stretchColumn);
        QFETCH(int, stretchRow);
        for (int i = 1; i <= rooms; ++i)
            QVERIFY(addRoom(i, QStringLiteral("Room %1").arg(i)));
        const ShownPage3DView shown;
        shown.enter();
        TileGridLayout *grid = shown.page->grid();
        shown.page->resize(shown.page->width() - grid->availableWidth() + 1920, shown.page->height());
        QTRY_COMPARE(grid->availableWidth(), 1920);
        QCoreApplication::processEvents();
        QCOMPARE(grid->columns(), 6);
        QCOMPARE(grid->rowStretch(stretchRow), 1);
        QCOMPARE(grid->columnStretch(stretchColumn), 1);
        for (int c = 0; c < stretchColumn; ++c)
            QCOMPARE(grid->columnStretch(c), 0);
    }

    void tabs_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("lights and sensors") << QStringList{"light", "sensor"}
                                            << QStringList{"Lighting", "Security Zones"};
        QTest::newRow("a floor heating only") << QStringList{"floor heating"} << QStringList{"Floor Heat"};
        QTest::newRow("an air conditioner only") << QStringList{"air conditioner"} << QStringList{"AC"};
        QTest::newRow("everything") << QStringList{"sensor", "floor heating", "air conditioner", "light"}
                                    << QStringList{"Lighting", "AC", "Floor Heat", "Security Zones"};
        // A security module shows nothing on the picture.
        QTest::newRow("a security module only") << QStringList{"security module"} << QStringList{};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }

    // A tab for each kind the room has, in a fixed order; the first is shown and refreshed, the other
    // sub-pages are hidden; without tabs the bar is hidden too.
    void tabs()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, tabs);
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        // A second room whose devices must not count.
        QVERIFY(addRoom(2, QStringLiteral("Lounge")));
        QVERIFY(addLight(2, 1, 1, QStringLiteral("Other"), 29, 1));
        QVERIFY(addClimate(2, 0, QStringLiteral("Other"), 39));
        for (const QString &device : devices) {
            if (device == QLatin1String("light"))
                QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
            else if (device == QLatin1String("air conditioner"))
                QVERIFY(addClimate(1, 1, QStringLiteral("Split"), 30));
            else if (device == QLatin1String("floor heating"))
                QVERIFY(addClimate(1, 3, QStringLiteral("Floor"), 40));
            else if (device == QLatin1String("sensor"))
                QVERIFY(addSensor(1, 1, 60));
            else
                QVERIFY(run(QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,room_id) "
                                           "values(1,50,1,1)")));
        }
        PageRoomOperate3DView page(QStringLiteral("Operate Room 3D View"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QString());
        QCOMPARE(page.roomId(), 1);
        QStringList texts;
        for (int i = 0; i < page.tabs()->count(); ++i)
            texts << page.tabs()->tabText(i);
        QCOMPARE(texts, tabs);
        QCOMPARE(page.tabs()->isVisible(), !tabs.isEmpty());
        for (int tab = 0; tab < PageRoomOperate3DView::TabCount; ++tab) {
            Room3DViewSubPage *subPage = page.subPage(PageRoomOperate3DView::Tab(tab));
            const bool first = !tabs.isEmpty() && PageRoomOperate3DView::tabText(PageRoomOperate3DView::Tab(tab)) == tabs.first();
            QCOMPARE(subPage->isVisible(), first);
            QCOMPARE(subPage->isWatching(), first);
            if (first)
                QCOMPARE(subPage->overlay()->entryCount(), 1);
        }
    }

    void strayClimateNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("4") << 4 << QStringList{"Floor Heat"};
        QTest::newRow("-1") << -1 << QStringList{"AC"};
    }

    // The AC and Floor Heat tabs split the climate numbers at 1, so a number outside 0..3 still
    // gives its side a tab.
    void strayClimateNumbers()
    {
        QFETCH(int, number);
        QFETCH(QStringList, tabs);
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        QVERIFY(addClimate(1, number, QStringLiteral("Stray"), 30));
        PageRoomOperate3DView page(QStringLiteral("Operate Room 3D View"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QString());
        QStringList texts;
        for (int i = 0; i < page.tabs()->count(); ++i)
            texts << page.tabs()->tabText(i);
        QCOMPARE(texts, tabs);
    }

    // A tab switch first stops every refresh (the shown tab's tiles send nothing more), then starts the
    // new tab's: its tiles' first requests come after the stop. The hidden tab's line reports nothing.
    void tabSwitchStopsFirst()
    {
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        QVERIFY(addSensor(1, 1, 60));
        // The light answers nothing, so its tab is still refreshing when the tab changes.
        m_bus->addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Status, 4);
        PageRoomOperate3DView page(QStringLiteral("Operate Room 3D View"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QStringList events;
        const QMetaObject::Connection stops = connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh,
                                                      [&events] { events << QStringLiteral("stop"); });
        g_broadcastSocket.setSendTap([&events](const QByteArray &frame, const QString &, quint16) {
            events << QStringLiteral("to %1").arg(decodeFakeCommand(frame).device);
        });
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QString());
        Room3DViewSubPage *lighting = page.subPage(PageRoomOperate3DView::Lighting);
        Room3DViewSubPage *zones = page.subPage(PageRoomOperate3DView::SecurityZones);
        QTRY_VERIFY(events.count(QStringLiteral("to 20")) >= 2);
        events.clear();
        page.tabs()->setCurrentTab(1);
        QCOMPARE(events.value(0), QStringLiteral("stop"));
        QCOMPARE(events.value(1), QStringLiteral("to 60"));
        QVERIFY(!lighting->isVisible());
        QVERIFY(zones->isVisible());
        QTRY_COMPARE(zones->refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        QVERIFY(!events.contains(QStringLiteral("to 20")));
        QVERIFY(!lighting->isWatching());
        QVERIFY(lighting->refreshingCtrl()->statusText() != QStringLiteral("Refresh Successfully"));
        g_broadcastSocket.setSendTap(nullptr);
        disconnect(stops);
    }

    // The tab's status line: the room page's key of the kind, the lights asked 100 ms apart, success once
    // all answered; a light that stays silent is reported, not called a success. The refresh icon
    // starts the refresh again.
    void refreshLine()
    {
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(addLight(1, i + 1, 1, QStringLiteral("Light %1").arg(i), 20 + i, 1));
            m_bus->addDevice<FakeLightDevice>(1, quint8(20 + i));
        }
        PageRoomOperate3DView page(QStringLiteral("Operate Room 3D View"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QString());
        Room3DViewSubPage *lighting = page.subPage(PageRoomOperate3DView::Lighting);
        QCOMPARE(lighting->refreshKey(), QStringLiteral("1_lighting"));
        QCOMPARE(lighting->labelRefresh()->toolTip(), QStringLiteral("Refresh All Ligths Information"));
        emit g_broadcastSocket.signalsStopRefresh(false);
        checkStaggeredRefresh([lighting] { lighting->labelRefresh_pressed(); }, lighting->refreshingCtrl(),
                              {{20, 0}, {21, 100}, {22, 200}}, {{20, 21, 22}}, QStringLiteral("1_lighting"));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(addLight(1, 4, 1, QStringLiteral("Silent"), 29, 1));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QString());
        QTRY_COMPARE(lighting->refreshingCtrl()->statusText(), RefreshWatcher::lostText(1, 4));
    }
};

QTEST_MAIN(TestView3DPages)
#include "tst_view3dpages.moc"
