// The room's "Energy Meter" tab: one meter tile across the whole width from
// the room's first row, its refresh under the room's key, the tab on the
// room page, and a rebuild for a room without a meter.

#include "core/fixedtext.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pageroomoperateenergymeter.h"
#include "projectfixture.h"
#include "tests/support/fakeenergymeter.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/energymeteritem.h"

#include <QtTest>

using namespace ProjectFixture;

class TestPageRoomOperateEnergyMeter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    static bool addMeter(int roomId, int type, const QString &subnets, const QString &devices)
    {
        return g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,"
                           "room_id) values(?,?,?,'','520-1200-2000','1.0-1.5-2.0-3.0','USD',?)"),
            {type, subnets, devices, roomId});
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

    // One tile, as wide as the page, from the first row; the refresh ends with the chain.
    void oneTileAcrossTheWidth()
    {
        QVERIFY(addMeter(1, 1, QStringLiteral("1"), QStringLiteral("30")));
        QVERIFY(addMeter(1, 1, QStringLiteral("1"), QStringLiteral("31")));
        FakeEnergyMeter::State state;
        FakeEnergyMeter::setMonths(state, {300, 800});
        m_bus->addDevice<FakeEnergyMeter>(1, 30)->setState(state);
        // Long enough that a loaded machine does not give up on the fake meter.
        PollingTile::setTimerPeriod(1000);
        PageRoomOperateEnergyMeter page;
        page.resize(1600, 900);
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<EnergyMeterItem *> tiles = page.groupBoxItems()->findChildren<EnergyMeterItem *>();
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first()->record().device_id, 30);
        QTRY_VERIFY(tiles.first()->width() > 1400);
        QCOMPARE(tiles.first()->height(), 320);
        page.refresh();
        QCOMPARE(page.refreshKey(), QStringLiteral("1_energy_meter"));
        QTRY_VERIFY_WITH_TIMEOUT(!page.watcher()->isWatching(), 120000);
        QCOMPARE(page.refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        QCOMPARE(tiles.first()->energyData().costs[1].cost, 940.0f);  // no fixed charge in this project

        // Another room without a meter: no tile, and a refresh that ends at once.
        page.loadItems(2);
        QTRY_VERIFY(page.groupBoxItems()->findChildren<EnergyMeterItem *>().isEmpty());
        page.refresh();
        QTRY_VERIFY(!page.watcher()->isWatching());
    }

    // The room page shows the tab for a room with a meter, and its tile in the category group too.
    void tabAndCategory()
    {
        QVERIFY(addMeter(1, 2, QStringLiteral("1"), QStringLiteral("30")));
        QVERIFY(roomHasCategory(1, DeviceCategoryEnergyMeter));
        const QList<PollingTile *> groupTiles = createDeviceTiles(1, DeviceCategoryEnergyMeter);
        QCOMPARE(groupTiles.size(), 1);
        QVERIFY(qobject_cast<EnergyMeterItem *>(groupTiles.first()));
        qDeleteAll(groupTiles);
        QVERIFY(createDeviceTiles(2, DeviceCategoryEnergyMeter).isEmpty());
    }
};

QTEST_MAIN(TestPageRoomOperateEnergyMeter)
#include "tst_pageroomoperateenergymeter.moc"
