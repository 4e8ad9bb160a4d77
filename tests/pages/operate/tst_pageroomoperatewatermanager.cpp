// The room's "Water Manager" tab: one tile per row in the order of the ids,
// each as wide as the tab, refreshed under the room's key; the category's
// tiles come from the same rows.

#include "frame/refreshingctrl.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pageroomoperatewatermanager.h"
#include "projectfixture.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/watermanageritem.h"

#include <QtTest>

using namespace ProjectFixture;

class TestPageRoomOperateWaterManager : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    // A water manager with no device set up: it sends nothing and ends lost.
    static bool addWaterManager(int roomId, int id)
    {
        return g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_water_manager(water_manager_id,water_manager_remark,water_tank_unit,"
                           "room_id) values(?,?,'L',?)"),
            {id, QStringLiteral("Tank %1").arg(id), roomId});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        m_bus = TileBench::beginTest();
        QVERIFY(m_bus);
        QVERIFY(ProjectFixture::empty());
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        QVERIFY(addRoom(2, QStringLiteral("Kitchen")));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    // Ids 5, 2, 9 stand in the rows 0, 1, 2 as 2, 5, 9, one per row across the width.
    void onePerRowByIds()
    {
        for (int id : {5, 2, 9})
            QVERIFY(addWaterManager(1, id));
        PageRoomOperateWaterManager page;
        page.resize(1600, 1200);
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<PollingTile *> tiles = page.tiles();
        QCOMPARE(tiles.size(), 3);
        QList<int> ids;
        for (PollingTile *tile : tiles)
            ids << qobject_cast<WaterManagerItem *>(tile)->record().water_manager_id;
        QCOMPARE(ids, (QList<int>{2, 5, 9}));
        QTRY_VERIFY(tiles.first()->width() > 1400);
        QVERIFY(tiles[0]->y() < tiles[1]->y() && tiles[1]->y() < tiles[2]->y());
        QCOMPARE(tiles[0]->x(), tiles[2]->x());
        page.refresh();
        QCOMPARE(page.refreshKey(), QStringLiteral("1_water_manager"));
        // Managers with nothing set up are not refreshed: the summary counts them lost.
        QTRY_VERIFY(!page.watcher()->isWatching());
        QCOMPARE(page.refreshingCtrl()->statusText(),
                 QStringLiteral("Refresh finished: 3 of 3 devices lost connection"));

        // Another room without one: no tile, and a refresh that ends at once.
        page.loadItems(2);
        QTRY_VERIFY(page.groupBoxItems()->findChildren<WaterManagerItem *>().isEmpty());
        page.refresh();
        QTRY_VERIFY(!page.watcher()->isWatching());
    }

    // The category group builds the same tiles.
    void category()
    {
        QVERIFY(addWaterManager(1, 4));
        QVERIFY(roomHasCategory(1, DeviceCategoryWaterManager));
        const QList<PollingTile *> groupTiles = createDeviceTiles(1, DeviceCategoryWaterManager);
        QCOMPARE(groupTiles.size(), 1);
        QVERIFY(qobject_cast<WaterManagerItem *>(groupTiles.first()));
        qDeleteAll(groupTiles);
        QVERIFY(createDeviceTiles(2, DeviceCategoryWaterManager).isEmpty());
    }
};

QTEST_MAIN(TestPageRoomOperateWaterManager)
#include "tst_pageroomoperatewatermanager.moc"
