// The room's Security tab and the Security category's room group: which tile
// each builds from the room's rows, on which colour, across the width, and a
// refresh that ends at once for a room with sensors only.

#include "frame/tilegrid.h"
#include "pages/operate/pageroomoperatesecurity.h"
#include "pages/operate/roomitem.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pageroomoperate.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialtabs.h"
#include "tests/pages/operate/projectfixture.h"
#include "tests/support/fakesecuritypanel.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/securityitem.h"

#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

// subnet/device/area/room of each tile.
QStringList records(const QList<SecurityItem *> &tiles)
{
    QStringList list;
    for (const SecurityItem *tile : tiles) {
        const SecurityRecord r = tile->record();
        list << QStringLiteral("%1/%2/%3/%4").arg(r.subnet_id).arg(r.device_id).arg(r.area_no).arg(r.room_id);
    }
    return list;
}

bool addSecurityRow(int roomId, int device, int area)
{
    return run(QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                              "values(1,%1,%2,'','',%3)")
                   .arg(device)
                   .arg(area)
                   .arg(roomId));
}

bool addSensor(int roomId)
{
    return run(QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                              "device_id,channel,condition,room_id) values(1,1,'Door','sensor_02',1,60,1,0,%1)")
                   .arg(roomId));
}

} // namespace

class TestPageRoomOperateSecurity : public QObject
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
        m_bus = TileBench::beginTest();
        QVERIFY(m_bus);
        QVERIFY(empty());
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void tiles_data()
    {
        QTest::addColumn<QStringList>("rows");  // "device/area", or "sensor"
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("module") << QStringList{"50/2"} << QStringList{"1/50/2/1"};
        // A room has one module; a second row is not a second tile.
        QTest::newRow("two rows") << QStringList{"50/2", "51/1"} << QStringList{"1/50/2/1"};
        QTest::newRow("module and sensors") << QStringList{"sensor", "50/2"} << QStringList{"1/50/2/1"};
        QTest::newRow("sensors only") << QStringList{"sensor"} << QStringList{"0/0/0/1"};
        QTest::newRow("neither") << QStringList{} << QStringList{};
    }

    // The tab and the room group make the same tile from the room's rows, each on its own colour.
    void tiles()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, tiles);
        for (const QString &row : rows) {
            if (row == QLatin1String("sensor"))
                QVERIFY(addSensor(1));
            else
                QVERIFY(addSecurityRow(1, row.section('/', 0, 0).toInt(), row.section('/', 1, 1).toInt()));
        }
        PageRoomOperateSecurity page;
        page.loadItems(1);
        const QList<SecurityItem *> onTab = page.groupBoxItems()->findChildren<SecurityItem *>();
        QCOMPARE(records(onTab), tiles);
        for (const SecurityItem *tile : onTab)
            QCOMPARE(tile->backgroundColor(), QColor(38, 52, 64));

        RoomItem group(1, DeviceCategorySecurity);
        const QList<SecurityItem *> inGroup = group.findChildren<SecurityItem *>();
        QCOMPARE(records(inGroup), tiles);
        for (const SecurityItem *tile : inGroup)
            QCOMPARE(tile->backgroundColor(), QColor(61, 83, 102));
        QCOMPARE(roomHasCategory(1, DeviceCategorySecurity), !rows.isEmpty());
    }

    // The one tile spans the tab's width; reloading replaces it.
    void acrossTheWidth()
    {
        QVERIFY(addSecurityRow(1, 50, 1));
        PageRoomOperateSecurity page;
        page.resize(1600, 900);
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SecurityItem *first = page.groupBoxItems()->findChild<SecurityItem *>();
        QVERIFY(first);
        QTRY_VERIFY(first->width() > 1400);
        QCOMPARE(first->height(), 320);
        page.loadItems(1);
        QList<SecurityItem *> now = liveTiles<SecurityItem>(page.groupBoxItems());
        QCOMPARE(now.size(), 1);
        QVERIFY(now.first() != first);
    }

    void refresh_data()
    {
        QTest::addColumn<bool>("module");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("module") << true << QStringList{"readSecurityMode 1/50 1"};
        // Sensors only: the tile finishes at once, without traffic.
        QTest::newRow("sensors only") << false << QStringList{};
    }

    // A refresh under "%d_security" reads the module's mode and closes the status line.
    void refresh()
    {
        QFETCH(bool, module);
        QFETCH(QStringList, sent);
        // The read counted: its answer, however late, comes before a resend.
        PollingTile::setTimerPeriod(TileBench::kNoResendMs);
        QVERIFY(addSensor(1));
        if (module) {
            QVERIFY(addSecurityRow(1, 50, 1));
            m_bus->addDevice<FakeSecurityPanel>(1, 50);
        }
        PageRoomOperateSecurity page;
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.refresh();
        QCOMPARE(page.refreshKey(), QStringLiteral("1_security"));
        QTRY_VERIFY(!page.watcher()->isWatching());
        QCOMPARE(page.refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        QCOMPARE(TileBench::commands(*m_bus), sent);
    }

    // The room page shows the Security tab for a module or for sensors.
    void tabShown()
    {
        QVERIFY(addSensor(1));
        PageRoomOperate page(QStringLiteral("Operate Room"), QStringLiteral("Hall"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        QTRY_VERIFY(page.subPage(DeviceCategorySecurity)->isVisible());
        QVERIFY(page.subPage(DeviceCategorySecurity)->findChild<SecurityItem *>());
    }
};

QTEST_MAIN(TestPageRoomOperateSecurity)
#include "tst_pageroomoperatesecurity.moc"
