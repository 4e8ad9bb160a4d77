// The weather-station, health-sensor and VOQ tabs of a room: which rows become
// tiles and in what order, how the tiles stand (one across the width, one per
// row, rows of 500-pixel tiles), and their staggered refresh.

#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pageroomoperatehealthsensor.h"
#include "pages/operate/pageroomoperatevoq.h"
#include "pages/operate/pageroomoperateweatherstation.h"
#include "projectfixture.h"
#include "tests/support/fakehealthsensor.h"
#include "tests/support/fakevoqmodule.h"
#include "tests/support/fakeweatherstation.h"
#include "tiles/metering_security/healthsensoritem.h"
#include "tiles/metering_security/voqitem.h"
#include "tiles/metering_security/weatherstationitem.h"

#include <QGridLayout>
#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

// The multi-argument arg() fills all four markers in one pass, so a percent sign in the name is
// not taken for a marker. The name goes between SQL quotes as it is, so it must hold no
// apostrophe. The subnet is fixed at 1, the one the fakes are added under.
bool addHealthSensor(int roomId, int id, const QString &name, int device)
{
    return run(QStringLiteral("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,"
                              "room_id) values(%1,'%2',1,%3,%4)")
                   .arg(QString::number(id), name, QString::number(device), QString::number(roomId)));
}

// Each arg() call fills the lowest marker left, so the order must stay id, device, room. The id
// fills %1 in both places: point 3 gets the remark 'Point 3'.
bool addVoq(int roomId, int id, int device)
{
    return run(QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,"
                              "measure_low,measure_high,min_value,max_value,open,close,room_id) "
                              "values(%1,4,'Point %1','voq_02',1,%2,1,'',0,0,0,0,'Open','Closed',%3)")
                   .arg(id).arg(device).arg(roomId));
}

// Where each tile stands in its grid, as "row,column".
template <class Tile>
QStringList positions(const QWidget *box)
{
    // Without a grid layout the cast gives null, each index stays -1 and the list comes back
    // empty, so the caller's comparison fails instead of crashing.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    QStringList list;
    // The list follows the order of the box's children, not the cells, so comparing it checks
    // which tile stands in which cell.
    for (Tile *tile : box->findChildren<Tile *>()) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        const int index = grid ? grid->indexOf(tile) : -1;
        if (index < 0)
            continue;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        list << QStringLiteral("%1,%2").arg(row).arg(column);
    }
    return list;
}

} // namespace

class TestSensorSubPages : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() and dropped in cleanup(), so no fake device outlives its test.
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
        // Rows of the previous test must go first, as the tests reuse room ids and device numbers.
        // Room 1 is the one under test.
        QVERIFY(ProjectFixture::empty());
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        QVERIFY(addRoom(2, QStringLiteral("Kitchen")));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    // Sensors 5, 2 and 9 stand 2, 5, 9 from the top, one per row across the
    // whole width, and start 100 ms apart.
    void healthSensors()
    {
        // Added out of order, so tiles in insertion order would fail the name check. The device is
        // 70 plus the id: 75, 72 and 79.
        for (int id : {5, 2, 9}) {
            QVERIFY(addHealthSensor(1, id, QStringLiteral("Sensor %1").arg(id), 70 + id));
            m_bus->addDevice<FakeHealthSensor>(1, 70 + id);
        }
        // Sensor 1 of the other room would sort first if the page did not filter by room.
        QVERIFY(addHealthSensor(2, 1, QStringLiteral("Elsewhere"), 90));
        PageRoomOperateHealthSensor page;
        page.resize(1600, 1000);
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QStringList names;
        for (HealthSensorItem *tile : page.groupBoxItems()->findChildren<HealthSensorItem *>()) {
            names << QString::fromUtf8(tile->record().health_sensor_remark);
            QCOMPARE(tile->width(), page.groupBoxItems()->layout()->contentsRect().width());
        }
        QCOMPARE(names, (QStringList{"Sensor 2", "Sensor 5", "Sensor 9"}));
        QCOMPARE(positions<HealthSensorItem>(page.groupBoxItems()), (QStringList{"0,0", "1,0", "2,0"}));
        // Each pair is a device and its start in milliseconds, in tile order: sensor 2 is device
        // 72 at 0, sensor 9 is device 79 at 200.
        checkStaggeredRefresh([&page] { page.refresh(); }, page.refreshingCtrl(), {{72, 0}, {75, 100}, {79, 200}},
                              {{72, 75, 79}}, QStringLiteral("1_health_sensor"));
    }

    // Of two rows only the first is shown, across the width, in the tab's own colour.
    void weatherStation()
    {
        // Only device 50 gets a fake; the row for 51 is there to be left out.
        QVERIFY(run(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,1,50,1),"
                                   "(0,1,51,1)")));
        m_bus->addDevice<FakeWeatherStation>(1, 50);
        PageRoomOperateWeatherStation page;
        page.resize(1600, 1000);
        page.loadItems(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<WeatherStationItem *> tiles = page.groupBoxItems()->findChildren<WeatherStationItem *>();
        // The count is checked before first(), which must not be called on an empty list.
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first()->record().device_id, 50);
        QCOMPARE(tiles.first()->height(), 320);
        QCOMPARE(tiles.first()->width(), page.groupBoxItems()->layout()->contentsRect().width());
        checkStaggeredRefresh([&page] { page.refresh(); }, page.refreshingCtrl(), {{50, 0}}, {{50}},
                              QStringLiteral("1_weather_station"));
        // Checked after the refresh, since the tile needs the station's answer.
        QVERIFY(tiles.first()->dataReceived());
    }

    // VOQ points stand in rows of 500-pixel tiles, by point id.
    void voqPoints()
    {
        // Points 4, 1, 3, 2 go in unsorted, on devices 64, 61, 63 and 62.
        for (int id : {4, 1, 3, 2})
            QVERIFY(addVoq(1, id, 60 + id));
        for (int id = 1; id <= 4; ++id)
            m_bus->addDevice<FakeVoqModule>(1, 60 + id)->setState({{}, {}, {}, {100}});
        PageRoomOperateVOQ page;
        page.loadItems(1);
        page.resize(1600, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QStringList ids;
        for (VOQItem *tile : page.groupBoxItems()->findChildren<VOQItem *>())
            ids << QString::number(tile->record().voq_id);
        QCOMPARE(ids, (QStringList{"1", "2", "3", "4"}));
        // Three tiles take 1500 of the 1600 pixels and a fourth would need 2000, so point 4 starts
        // row 1. The page was resized after loading, so the check polls until the tiles have
        // settled.
        QTRY_COMPARE(positions<VOQItem>(page.groupBoxItems()), (QStringList{"0,0", "0,1", "0,2", "1,0"}));
        checkStaggeredRefresh([&page] { page.refresh(); }, page.refreshingCtrl(),
                              {{61, 0}, {62, 100}, {63, 200}, {64, 300}}, {{61, 62, 63, 64}}, QStringLiteral("1_voq"));
    }

    // The room page gives the three categories their tabs, in category order.
    void tabs()
    {
        // The rows go in against the expected tab order, so that order cannot come from the
        // insertions.
        QVERIFY(addVoq(1, 1, 61));
        QVERIFY(addHealthSensor(1, 1, QStringLiteral("Air"), 70));
        QVERIFY(run(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,1,50,1)")));
        PageRoomOperate page(QStringLiteral("Operate Room"), QStringLiteral("Villa-Ground-Hall"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The first parameter is the room id. The tabs are read straight after the emit, so the
        // page must build them within the signal call.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        QtMaterialTabs *tabs = page.findChild<QtMaterialTabs *>();
        QVERIFY(tabs);
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        QCOMPARE(texts, (QStringList{"Weather Station", "Health Sensor", "VOQ"}));
        // The first tab's page shows without a click.
        QVERIFY(page.subPage(DeviceCategoryWeatherStation)->isVisible());
        // Tabs count from 0, so 2 is VOQ in the list compared above.
        tabs->setCurrentTab(2);
        QVERIFY(page.subPage(DeviceCategoryVOQ)->isVisible());
        QCOMPARE(page.subPage(DeviceCategoryVOQ)->groupBoxItems()->findChildren<VOQItem *>().size(), 1);
    }
};

QTEST_MAIN(TestSensorSubPages)
#include "tst_sensorsubpages.moc"
