// The Home page and the Rooms page: the room tiles in region, floor and room
// order with their captions, what a press on a tile or a category opens, and
// when the tiles are read again.

#include "frame/tilegrid.h"
#include "frame/manageritem.h"
#include "frame/settingitem.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/homemanager3dviewiconitem.h"
#include "pages/operate/homemanageritem.h"
#include "pages/operate/homemanagerroomsiconitem.h"
#include "pages/operate/page3dview.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/pagerooms.h"
#include "pages/operate/roomtilegrid.h"
#include "projectfixture.h"
#include "tests/support/longnames.h"

#include <QGridLayout>
#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

using LongNames::hebrew;
using LongNames::letters;

// One of the two pages that list rooms, shown, with its room tiles.
struct RoomList
{
    std::unique_ptr<MyDialog> page;
    QWidget *grid = nullptr;

    explicit RoomList(const QString &kind)
    {
        if (kind == QLatin1String("3D View page")) {
            auto *view = new Page3DView(QStringLiteral("3D View"), QStringLiteral("3D View"));
            grid = view->groupBoxItems();
            page.reset(view);
        } else if (kind == QLatin1String("Rooms page")) {
            auto *rooms = new PageRooms(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
            grid = rooms->groupBoxItems();
            page.reset(rooms);
        } else {
            auto *home = new PageHome(QStringLiteral("Home"), QStringLiteral("Home"));
            grid = home->roomStrip()->roomGrid();
            page.reset(home);
        }
        page->resize(1920, 1000);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    // As the main window enters a page; tiles added to a shown page appear once events run.
    void enter() const
    {
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCoreApplication::processEvents();
    }

    // Discarded tiles wait in the tree for their deferred deletion.
    QList<ManagerItem *> tiles() const { return liveTiles<ManagerItem>(grid); }

    QString captions() const
    {
        QStringList names;
        for (const ManagerItem *tile : tiles())
            names << tile->name();
        return names.join(QLatin1Char(','));
    }
};

} // namespace

class TestHomeRooms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        QVERIFY(ProjectFixture::empty());
        QVERIFY(run(QStringLiteral("insert into tbl_region(region_name,region_id) values('Annex',2)")));
        QVERIFY(run(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('First',2,1),"
                                   "('Ground',1,2)")));
        // Created in an order that is none of the three.
        QVERIFY(addRoom(5, QStringLiteral("Attic"), 2, 1, QStringLiteral("room_4")));
        QVERIFY(addRoom(9, QStringLiteral("Shed"), 1, 2, QStringLiteral("room_19")));
        QVERIFY(addRoom(3, QStringLiteral("Kitchen"), 1, 1, QStringLiteral("room_2")));
        QVERIFY(addRoom(1, QStringLiteral("Hall"), 1, 1));
        QVERIFY(addRoom(4, QStringLiteral("Lost"), 1, 7));
    }

    void roomLists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Rooms page") << "Rooms page";
        QTest::newRow("Home strip") << "Home strip";
    }

    // Tiles by region, floor and room id, captioned "region-floor-room"; a room without its region row
    // keeps the part empty. A press opens the room as it is named now, rebuilt ("1").
    void roomLists()
    {
        QFETCH(QString, kind);
        const RoomList list(kind);
        list.enter();
        QCOMPARE(list.captions(), QStringLiteral("Villa-Ground-Hall,Villa-Ground-Kitchen,Villa-First-Attic,"
                                                 "Annex-Ground-Shed,--Lost"));
        const ManagerItem *kitchen = list.tiles().at(1);
        QCOMPARE(kitchen->kind(), int(ManagerItemRoom));
        QCOMPARE(kitchen->id(), 3);
        QCOMPARE(kitchen->iconName(), QStringLiteral("room_2"));
        QCOMPARE(kitchen->size(), QSize(300, 160));
        QVERIFY(!kitchen->isDeletable());

        QVERIFY(run(QStringLiteral("update tbl_room set room_name='Pantry' where room_id=3")));
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mouseClick(list.tiles().at(1), Qt::LeftButton);
        QCOMPARE(navigations(pages), QStringList{"Operate Room|Villa-Ground-Pantry|3|1"});

        QVERIFY(run(QStringLiteral("delete from tbl_room where room_id=1")));
        QTest::mouseClick(list.tiles().at(0), Qt::LeftButton);
        QCOMPARE(pages.size(), 1);
    }

    void longPlaceCaptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        for (const char *kind : {"Home strip", "Rooms page", "3D View page"}) {
            // A 46-letter region: all seven tiles read the same cut caption, never a room's own name.
            QTest::addRow("%s, 46-letter region", kind) << kind << letters("Main building, north wing ", 46) << "Ground";
            QTest::addRow("%s, 200- and 400-letter region and floor", kind)
                << kind << letters("Harbour street office tower ", 200) << letters("Mezzanine ", 400);
            QTest::addRow("%s, Hebrew region and floor", kind) << kind << hebrew(200) << hebrew(100);
        }
    }

    // Each room tile shows its own room's name: the region and the floor are cut first, with an
    // ellipsis, and the tiles of one region and floor read apart.
    void longPlaceCaptions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_region set region_name = ?"), {region}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_floor set floor_name = ?"), {floor}));
        QVERIFY(run(QStringLiteral("update tbl_room set region_id = 1, floor_id = 1")));
        const RoomList list(kind);
        list.enter();
        QStringList shown;
        for (const ManagerItem *tile : list.tiles()) {
            const QString room = tile->name().section(QLatin1Char('-'), -1);
            const QString caption = tile->shownCaption();
            QVERIFY2(caption.endsWith(QLatin1Char('-') + room), qPrintable(caption));
            QVERIFY2(caption.contains(QChar(0x2026)), qPrintable(caption));
            QVERIFY(tile->rect().contains(tile->captionRect()));
            shown << caption;
        }
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.removeDuplicates(), 0);
    }

    // Every entry reads the rooms again and drops the old tiles; a hidden page reads nothing.
    void roomListsReload_data()
    {
        roomLists_data();
    }
    void roomListsReload()
    {
        QFETCH(QString, kind);
        const RoomList list(kind);
        list.enter();
        const QPointer<ManagerItem> old = list.tiles().first();
        QVERIFY(addRoom(2, QStringLiteral("Lounge"), 1, 1));
        list.page->hide();
        list.enter();
        QCOMPARE(list.tiles().size(), 5);
        list.page->show();
        list.enter();
        QCOMPARE(list.tiles().size(), 6);
        QVERIFY(list.captions().startsWith(QLatin1String("Villa-Ground-Hall,Villa-Ground-Lounge,")));
        QVERIFY(!list.tiles().contains(old.data()));
        QTRY_VERIFY(!old);
    }

    // Without rooms the grid is empty: the stretch goes to the column after the last possible one and to row 0.
    void roomListsEmpty_data()
    {
        roomLists_data();
    }
    void roomListsEmpty()
    {
        QFETCH(QString, kind);
        QVERIFY(run(QStringLiteral("delete from tbl_room")));
        const RoomList list(kind);
        list.enter();
        QVERIFY(list.tiles().isEmpty());
        auto *grid = qobject_cast<QGridLayout *>(list.grid->layout());
        QCOMPARE(grid->rowStretch(0), 1);
        QCOMPARE(grid->columnStretch(kind == QLatin1String("Rooms page") ? 6 : 5), 1);
    }

    // The strip follows the current project without Home being entered.
    void stripFollowsProject()
    {
        PageHome home(QStringLiteral("Home"), QStringLiteral("Home"));
        QVERIFY(home.roomStrip()->roomGrid()->findChildren<ManagerItem *>().isEmpty());
        emit g_broadcastSocket.signalsProjectStateChanged(QStringLiteral("Home"));
        QCOMPARE(home.roomStrip()->roomGrid()->findChildren<ManagerItem *>().size(), 5);
    }

    // Ten category tiles in category order, 192 pixels square; each opens the page of its name, and the
    // strip's icons open "3D View" and "Rooms".
    void homeTiles()
    {
        PageHome home(QStringLiteral("Home"), QStringLiteral("Home"));
        home.resize(1920, 1000);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        const QList<SettingItem *> tiles = home.categoryBox()->findChildren<SettingItem *>();
        QStringList names;
        for (const SettingItem *tile : tiles) {
            names << tile->name();
            QCOMPARE(tile->size(), QSize(192, 192));
        }
        QCOMPARE(names, (QStringList{"Lighting", "AC", "Floor Heat", "Security", "Energy Meter", "Moods",
                                     "Weather Station", "Health Sensor", "Water Manager", "VOQ"}));
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mouseClick(tiles.at(2), Qt::LeftButton);
        QTest::mouseClick(home.roomStrip()->view3DItem(), Qt::LeftButton);
        QTest::mouseClick(home.roomStrip()->roomsItem(), Qt::LeftButton);
        QCOMPARE(navigations(pages), (QStringList{"Floor Heat|Floor Heat||", "3D View|3D View||", "Rooms|Rooms||"}));
        QCOMPARE(home.roomStrip()->height(), 300);
        QCOMPARE(home.roomStrip()->roomsItem()->size(), QSize(128, 128));
    }
};

QTEST_MAIN(TestHomeRooms)
#include "tst_homerooms.moc"
