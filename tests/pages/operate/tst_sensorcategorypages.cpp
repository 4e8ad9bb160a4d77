// The category pages of security, metering and sensor devices and their room
// groups: the tiles a group makes from its rows and where it puts them, which
// rooms each page lists and how it refreshes them against fakes, the energy
// export's refusals and hand-over, a page without refresh, the way in from
// Home, and the project pictures a room group may draw.

#include "app/pagetable.h"
#include "core/fixedtext.h"
#include "frame/mainwindow.h"
#include "frame/picturepaths.h"
#include "frame/refreshingctrl.h"
#include "frame/settingitem.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "moods/mooditem.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagedeviceoperateenergymeter.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/roomitem.h"
#include "projectfixture.h"
#include "storage/projectfiles.h"
#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakehealthsensor.h"
#include "tests/support/fakesecuritypanel.h"
#include "tests/support/fakevoqmodule.h"
#include "tests/support/fakewatermanager.h"
#include "tests/support/fakeweatherstation.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/energymeteritem.h"
#include "tiles/metering_security/healthsensoritem.h"
#include "tiles/metering_security/securityitem.h"
#include "tiles/metering_security/voqitem.h"
#include "tiles/metering_security/watermanageritem.h"
#include "tiles/metering_security/weatherstationitem.h"

#include <QGridLayout>
#include <QImage>
#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

// The values also serve openedFromHome() as indexes into Home's tiles. A category added here needs
// its own case in addDevice() and addFake(), whose default branches make a VOQ point.
const int kCategories[] = {DeviceCategorySecurity,      DeviceCategoryEnergyMeter,  DeviceCategoryWeatherStation,
                           DeviceCategoryHealthSensor,  DeviceCategoryWaterManager, DeviceCategoryVOQ};

// The page that the application's page table builds for the category.
std::unique_ptr<PageDeviceOperate> makePage(int category)
{
    // The category's name doubles as the page's name: findPageId() turns it into the id that the
    // table's rows carry. Going through the application's table puts its entries under test along
    // with the pages.
    const QString id = deviceCategoryName(category);
    PageId pageId;
    if (!findPageId(id, pageId))
        return nullptr;
    for (const PageRow &row : applicationPageTable()) {
        // The caller owns the page. The cast gives null if the row builds something other than a
        // PageDeviceOperate.
        if (row.id == pageId)
            return std::unique_ptr<PageDeviceOperate>(qobject_cast<PageDeviceOperate *>(row.create(id, id)));
    }
    // Null also stands for a page that the table does not list, which pages() catches with its
    // QVERIFY.
    return nullptr;
}

QString captions(const PageDeviceOperate &page)
{
    // Joined in the page's order, so one comparison covers which rooms are listed and how they are
    // sorted. The captions use dashes inside, which leaves the comma free as separator.
    QStringList names;
    for (const RoomItem *group : page.roomItems())
        names << group->title()->text();
    return names.join(QLatin1Char(','));
}

QString text(const char *field)
{
    // The records keep their texts as C strings in UTF-8, while arg() wants a QString.
    return QString::fromUtf8(field);
}

// What a tile was made from: its class and every field the group fills.
QString describe(PollingTile *tile)
{
    // The casts are tried in turn and the first class that fits writes the line. A tile of an
    // unknown class ends as "?", which matches no expected row and so fails the comparison.
    if (auto *security = qobject_cast<SecurityItem *>(tile)) {
        const SecurityRecord r = security->record();
        return QStringLiteral("security %1/%2 area %3 room %4")
            .arg(r.subnet_id)
            .arg(r.device_id)
            .arg(r.area_no)
            .arg(r.room_id);
    }
    if (auto *meter = qobject_cast<EnergyMeterItem *>(tile)) {
        const PowerMeterRecord r = meter->record();
        // The brackets hold the three phase addresses, then come four prices, three limits, the
        // charge with its currency, and the room. %g prints six significant digits without
        // trailing zeros, so a price of 0.6 reads "0.6" even if it was stored in single precision.
        return QString::asprintf("meter type %d %d/%d ch%d [%d/%d %d/%d %d/%d] %g %g %g %g | %d %d %d | %g %s room %d",
                                 r.type, r.subnet_id, r.device_id, r.channel, r.subnet_ids[0], r.device_ids[0],
                                 r.subnet_ids[1], r.device_ids[1], r.subnet_ids[2], r.device_ids[2],
                                 double(r.ladder[0]), double(r.ladder[1]), double(r.ladder[2]), double(r.ladder[3]),
                                 r.degree[0], r.degree[1], r.degree[2], double(r.electricity_rental), r.price_unit,
                                 r.room_id);
    }
    if (auto *weather = qobject_cast<WeatherStationItem *>(tile)) {
        const WeatherRecord r = weather->record();
        // The three texts go in with one arg() call, which fills %6 to %8 together; a percent sign
        // inside one of them is then not mistaken for the marker of the next.
        return QStringLiteral("weather type %1 %2/%3 server %4/%5 %6 %7 %8 room %9")
            .arg(r.type)
            .arg(r.subnet_id)
            .arg(r.device_id)
            .arg(r.server_subnet_id)
            .arg(r.server_device_id)
            .arg(text(r.ip_port_mac), text(r.password), text(r.server_ip))
            .arg(r.room_id);
    }
    if (auto *health = qobject_cast<HealthSensorItem *>(tile)) {
        const HealthSensorRecord r = health->record();
        return QStringLiteral("health %1 %2 %3/%4 room %5")
            .arg(QString::number(r.health_sensor_id), text(r.health_sensor_remark), QString::number(r.subnet_id),
                 QString::number(r.device_id), QString::number(r.room_id));
    }
    if (auto *water = qobject_cast<WaterManagerItem *>(tile)) {
        const WaterManagerRecord r = water->record();
        // Each address is subnet/device/channel and each range runs from minimum to maximum,
        // whereas the insert statement names the maximum first; swapped columns would therefore
        // show.
        return QString::asprintf("water %d %s meter %d/%d/%d temp %d/%d/%d tank %d/%d/%d type %d pump %d/%d/%d "
                                 "capacity %g..%g value %g..%g %s room %d",
                                 r.water_manager_id, r.water_manager_remark, r.water_meter_subnet_id,
                                 r.water_meter_device_id, r.water_meter_channel, r.water_temp_subnet_id,
                                 r.water_temp_device_id, r.water_temp_channel, r.water_tank_subnet_id,
                                 r.water_tank_device_id, r.water_tank_channel, r.water_tank_type,
                                 r.water_pump_subnet_id, r.water_pump_device_id, r.water_pump_channel,
                                 r.water_tank_min_capacity, r.water_tank_max_capacity, r.water_tank_min_value,
                                 r.water_tank_max_value, r.water_tank_unit, r.room_id);
    }
    if (auto *voq = qobject_cast<VOQItem *>(tile)) {
        const VoqRecord r = voq->record();
        // An empty unit leaves two spaces in a row, as in "voq_01  0.5..99.5" among the expected
        // lines.
        return QString::asprintf("voq %d type %d %d/%d/%d %s %s %s %g..%g %g..%g %s/%s room %d", r.voq_id, r.voq_type,
                                 r.subnet_id, r.device_id, r.channel, r.voq_remark, r.icon_name, r.unit, r.measure_low,
                                 r.measure_high, r.min_value, r.max_value, r.open, r.close, r.room_id);
    }
    return QStringLiteral("?");
}

// Where the widget stands in its grid, as "row,column".
QString cellOf(const QGridLayout *grid, QWidget *widget)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    const int index = grid->indexOf(widget);
    // indexOf() gives -1 for a widget that is not in this layout; "none" then fails the comparison
    // with a readable text.
    if (index < 0)
        return QStringLiteral("none");
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

// A device row of the category for the room, whose device answers at 1/device.
bool addDevice(int category, int roomId, int device)
{
    // The subnet is 1 throughout, %1 is the device and %2 the room. The ids inside the rows are
    // fixed at 1, so several rooms hold the same id and a page has to tell its devices apart by
    // room and address.
    switch (category) {
    case DeviceCategorySecurity:
        return run(QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,room_id) values(1,%1,1,%2)")
                       .arg(device).arg(roomId));
    case DeviceCategoryEnergyMeter:
        // Subnet and device are text columns, because a meter of type 1 may hold a list with
        // dashes; a single number here fills just the first phase. The degree and ladder lists
        // likewise split into three limits and four prices.
        return run(QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                  "price_unit,room_id) values(1,'1','%1','','520-1200-2000','1.0-1.5-2.0-3.0','USD',%2)")
                       .arg(device).arg(roomId));
    case DeviceCategoryWeatherStation:
        return run(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,1,%1,%2)")
                       .arg(device).arg(roomId));
    case DeviceCategoryHealthSensor:
        return run(QStringLiteral("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,"
                                  "device_id,room_id) values(1,'Air %1',1,%1,%2)")
                       .arg(device).arg(roomId));
    case DeviceCategoryWaterManager:
        // Meter, temperature and tank all point to channel 1 of the same device, so the one fake
        // that addFake() makes has to answer for all three. The pump columns are left unset.
        return run(QStringLiteral("insert into tbl_water_manager(water_manager_id,water_manager_remark,"
                                  "water_meter_subnet_id,water_meter_device_id,water_meter_channel,water_temp_subnet_id,"
                                  "water_temp_device_id,water_temp_channel,water_tank_subnet_id,water_tank_device_id,"
                                  "water_tank_channel,water_tank_type,water_tank_unit,water_tank_max_capacity,"
                                  "water_tank_min_capacity,water_tank_max_value,water_tank_min_value,room_id) "
                                  "values(1,'Tank %1',1,%1,1,1,%1,1,1,%1,1,0,'L',1000,0,100,0,%2)")
                       .arg(device).arg(roomId));
    // Reached for VOQ and for each category without a case; addFake() has the same default, so row
    // and fake stay of one kind.
    default:
        return run(QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,"
                                  "channel,unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                                  "values(1,4,'Point %1','voq_02',1,%1,1,'',0,0,0,0,'Open','Closed',%2)")
                       .arg(device).arg(roomId));
    }
}

// Counterpart of addDevice(): the fake answers at the address that the row names. Calling
// addDevice() without this gives a device that stays silent, which energyExport() relies on.
void addFake(FakeInstallation &bus, int category, int device)
{
    switch (category) {
    case DeviceCategorySecurity:
        bus.addDevice<FakeSecurityPanel>(1, device);
        break;
    case DeviceCategoryEnergyMeter: {
        // The state is filled first and then handed to the new fake as a whole, so the meter has
        // its figures of 300 and 800 before a tile asks.
        FakeEnergyMeter::State state;
        FakeEnergyMeter::setMonths(state, {300, 800});
        bus.addDevice<FakeEnergyMeter>(1, device)->setState(state);
        break;
    }
    case DeviceCategoryWeatherStation:
        bus.addDevice<FakeWeatherStation>(1, device);
        break;
    case DeviceCategoryHealthSensor:
        bus.addDevice<FakeHealthSensor>(1, device);
        break;
    case DeviceCategoryWaterManager:
        bus.addDevice<FakeWaterManager>(1, device);
        break;
    default:
        bus.addDevice<FakeVoqModule>(1, device)->setState({{}, {}, {}, {100}});
        break;
    }
}

// The colour a tile shows just below its top edge.
QColor shownBackground(QWidget *tile)
{
    // The widget is rendered into an image, so the test reads what is painted and not a palette or
    // style value. The point is half-way across and three pixels down.
    return tile->grab().toImage().pixelColor(tile->width() / 2, 3);
}

// A page of tiles that poll nothing, as the Moods page is built.
class PlainPage : public PageDeviceOperate
{
public:
    // Neither a refresh text nor a key is passed, and pageWithoutRefresh() finds hasRefresh()
    // false for a page built this way.
    PlainPage()
        : PageDeviceOperate(QStringLiteral("Moods"), QStringLiteral("Moods"), nullptr, DeviceCategoryMoods, nullptr,
                            QString(), 0)
    {
    }
};

} // namespace

// The tests write rows into an emptied project, build a RoomItem or a whole page from them and
// compare tiles, captions and bus traffic. Group tests use room 1; page tests spread devices over
// four rooms to check the order.
class TestSensorCategoryPages : public QObject
{
    Q_OBJECT

private:
    // New for each test and data row, so TileBench::commands() on it lists just the traffic of the
    // running one.
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        // Must succeed before anything else: Qt Test skips all test functions if it fails.
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        m_bus = TileBench::beginTest();
        QVERIFY(m_bus);
        QVERIFY(ProjectFixture::empty());
        // The annex gets a floor numbered 1 like the Villa's ground floor, so a floor is
        // identified by region and floor together.
        QVERIFY(run(QStringLiteral("insert into tbl_region(region_name,region_id) values('Annex',2)")));
        QVERIFY(run(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('First',2,1),"
                                   "('Ground',1,2)")));
        // The rooms are written from the highest id to the lowest, against the expected order of
        // Hall, Kitchen, Attic, Shed, so a page that took them as stored would fail. The Annex
        // comes last although its name sorts before Villa: regions go by id.
        QVERIFY(addRoom(7, QStringLiteral("Shed"), 1, 2));
        QVERIFY(addRoom(5, QStringLiteral("Attic"), 2, 1));
        QVERIFY(addRoom(3, QStringLiteral("Kitchen"), 1, 1));
        QVERIFY(addRoom(1, QStringLiteral("Hall"), 1, 1));
        // The charge belongs to the project and not to a meter row; the expected tiles show it as
        // 12.5 for meters of type 1 and as 0 for the other types.
        QVERIFY(setProjectValue(currentProjectName(), QStringLiteral("electricity_rental"), QStringLiteral("12.5")));
    }

    void cleanup()
    {
        m_bus.reset();
        // The period is static. pages() and energyExport() change it, and without this line their
        // value would carry over into later tests.
        PollingTile::setTimerPeriod(TileBench::kPeriodMs);
        // The handler is static too and captures locals of energyExport() by reference. It has to
        // go even when that test stops early, so it is cleared here, where cleanup() gets to it in
        // either case.
        PageDeviceOperateEnergyMeter::setExportHandler(nullptr);
    }

    // "rows" is SQL joined by semicolons, "tiles" is in the wording of describe() and "cells" in
    // that of cellOf(). "stretchRow" is the first row below the tiles, which takes the spare
    // height: 3 under three stacked sensors, 1 under a single row, 0 when there is no tile.
    void groupTiles_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("stretchRow");

        // The markers are subnet, device, area and room, in the order in which the chained arg()
        // calls fill them.
        const QString security =
            QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,room_id) values(%1,%2,%3,%4);");
        const QString sensor = QStringLiteral("insert into tbl_sensor(sensor_id,subnet_id,device_id,room_id) "
                                              "values(1,1,90,%1);");
        // Room 1 has two module rows and a sensor but gets one tile, made from the row written
        // first: 1/60 with area 2, not 1/61 with area 3.
        QTest::newRow("security: the first module row")
            << int(DeviceCategorySecurity) << security.arg(1).arg(60).arg(2).arg(1) + security.arg(1).arg(61).arg(3).arg(1)
                   + sensor.arg(1)
            << QStringList{"security 1/60 area 2 room 1"} << QStringList{"0,0"} << 1;
        // The module at 1/62 belongs to room 3 and must not be borrowed. Room 1 still gets a tile
        // for its sensor, with 0 for address and area but with its own room id.
        QTest::newRow("security: sensors only give a tile without address")
            << int(DeviceCategorySecurity) << sensor.arg(1) + security.arg(1).arg(62).arg(1).arg(3)
            << QStringList{"security 0/0 area 0 room 1"} << QStringList{"0,0"} << 1;
        // The one row belongs to room 3, so the group of room 1 stays empty and the stretch falls
        // on row 0.
        QTest::newRow("security: neither module nor sensors")
            << int(DeviceCategorySecurity) << security.arg(1).arg(62).arg(1).arg(3) << QStringList{} << QStringList{}
            << 0;

        // The first arg() takes the type as a number; the next one takes five texts at once for
        // subnet, device, channel, degree and ladder. The currency is EUR and the room is 1.
        const QString meter =
            QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,"
                           "room_id) values(%1,'%2','%3','%4','%5','%6','EUR',1);");
        // The two lists are paired by position: "1-2-3" and "10-11-12" give 1/10, 2/11 and 3/12,
        // and the first pair is the tile's main address as well. The channel column holds 4, yet a
        // meter of type 1 shows channel 0.
        QTest::newRow("energy meter type 1: one address per phase, tariff and the project's charge")
            << int(DeviceCategoryEnergyMeter) << meter.arg(1).arg("1-2-3", "10-11-12", "4", "100-200-300",
                                                                  "0.5-0.6-0.7-0.8")
            << QStringList{"meter type 1 1/10 ch0 [1/10 2/11 3/12] 0.5 0.6 0.7 0.8 | 100 200 300 | 12.5 EUR room 1"}
            << QStringList{"0,0"} << 1;
        // What does not parse as a number becomes 0: "x7" gives device 0, "nan" gives limit 0, and
        // of "0.5-abc" just the first price remains. The single subnet 5 fills the first phase and
        // leaves the other two at 0/0.
        QTest::newRow("energy meter type 1: a single number, nan and garbage")
            << int(DeviceCategoryEnergyMeter) << meter.arg(1).arg("5", "x7", "", "nan", "0.5-abc")
            << QStringList{"meter type 1 5/0 ch0 [5/0 0/0 0/0] 0.5 0 0 0 | 0 0 0 | 12.5 EUR room 1"}
            << QStringList{"0,0"} << 1;
        // The columns hold channel 2 and a full tariff, but the record keeps 0 for them and for
        // the charge; the currency alone is taken over.
        QTest::newRow("energy meter type 0: no channel, no tariff, whatever the columns hold")
            << int(DeviceCategoryEnergyMeter) << meter.arg(0).arg("1", "30", "2", "100-200-300", "0.5-0.6-0.7-0.8")
            << QStringList{"meter type 0 1/30 ch0 [0/0 0/0 0/0] 0 0 0 0 | 0 0 0 | 0 EUR room 1"} << QStringList{"0,0"}
            << 1;
        // Unlike type 0 the channel 3 is kept. The second meter at 1/32 makes no tile, because a
        // room shows one meter.
        QTest::newRow("energy meter type 2: the channel too; the first row only")
            << int(DeviceCategoryEnergyMeter)
            << meter.arg(2).arg("1", "31", "3", "", "") + meter.arg(2).arg("1", "32", "1", "", "")
            << QStringList{"meter type 2 1/31 ch3 [0/0 0/0 0/0] 0 0 0 0 | 0 0 0 | 0 EUR room 1"} << QStringList{"0,0"}
            << 1;

        // Markers 1 to 5 are type, device address and server address; 6 to 8 are the texts. The
        // texts go in last and in one call.
        const QString weather =
            QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                           "ip_port_mac,password,server_ip,room_id) values(%1,%2,%3,%4,%5,'%6','%7','%8',1);");
        // The first row has device address 0/0 and names a server instead, while the second has a
        // real address, 1/51. The first is still the one shown: the order of the rows decides, not
        // what they contain.
        QTest::newRow("weather station: two rows, the first shown")
            << int(DeviceCategoryWeatherStation)
            << weather.arg(1).arg(0).arg(0).arg(3).arg(4).arg("0A-0B", "abcd", "10.0.0.9")
                   + weather.arg(0).arg(1).arg(51).arg(0).arg(0).arg("", "", "")
            << QStringList{"weather type 1 0/0 server 3/4 0A-0B abcd 10.0.0.9 room 1"} << QStringList{"0,0"} << 1;

        // arg() replaces all places of the lowest marker, so %1 sets both the id and the number in
        // the remark: id 5 is called "Air 5".
        const QString health = QStringLiteral("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,"
                                              "subnet_id,device_id,room_id) values(%1,'Air %1',1,%2,%3);");
        // Written as 5, 2, 9 and expected as 2, 5, 9, stacked in one column. Id 1 would come
        // first, but it belongs to room 3 and has to stay out.
        QTest::newRow("health sensors by id, one per row")
            << int(DeviceCategoryHealthSensor)
            << health.arg(5).arg(75).arg(1) + health.arg(2).arg(72).arg(1) + health.arg(9).arg(79).arg(1)
                   + health.arg(1).arg(71).arg(3)
            << QStringList{"health 2 Air 2 1/72 room 1", "health 5 Air 5 1/75 room 1", "health 9 Air 9 1/79 room 1"}
            << QStringList{"0,0", "1,0", "2,0"} << 3;

        // %2 is the device for all four addresses, and the channels 1 to 4 tell meter,
        // temperature, tank and pump apart, so a mix-up between them shows in the expected text.
        const QString water = QStringLiteral(
            "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
            "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,water_temp_channel,"
            "water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,water_tank_unit,"
            "water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,water_tank_min_value,"
            "water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
            "values(%1,'Tank %1',1,%2,1,1,%2,2,1,%2,3,1,'L',1500.5,100.25,10,2,1,%2,4,1);");
        // Written as 4 then 2, so the expected order comes from the id. The devices are 80 plus
        // the id, which ties each address to its row.
        QTest::newRow("water managers by id, one per row")
            << int(DeviceCategoryWaterManager) << water.arg(4).arg(84) + water.arg(2).arg(82)
            << QStringList{"water 2 Tank 2 meter 1/82/1 temp 1/82/2 tank 1/82/3 type 1 pump 1/82/4 capacity "
                           "100.25..1500.5 value 2..10 L room 1",
                           "water 4 Tank 4 meter 1/84/1 temp 1/84/2 tank 1/84/3 type 1 pump 1/84/4 capacity "
                           "100.25..1500.5 value 2..10 L room 1"}
            << QStringList{"0,0", "1,0"} << 2;

        // %1 occurs three times and gives id, remark and icon name together. The unit comes last
        // in the chain, so a unit of "%" is never scanned for markers.
        const QString voq = QStringLiteral(
            "insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
            "measure_high,min_value,max_value,open,close,room_id) values(%1,%2,'Point %1','voq_0%1',1,%3,2,'%4',"
            "0.5,99.5,-1.5,10.25,'Open','Shut',1);");
        // The points share a row, so the second stands at 0,1 and the stretch stays on row 1,
        // where the stacked categories would have needed row 2.
        QTest::newRow("VOQ points by id, side by side")
            << int(DeviceCategoryVOQ) << voq.arg(3).arg(0).arg(63).arg("%") + voq.arg(1).arg(4).arg(61).arg("")
            << QStringList{"voq 1 type 4 1/61/2 Point 1 voq_01  0.5..99.5 -1.5..10.25 Open/Shut room 1",
                           "voq 3 type 0 1/63/2 Point 3 voq_03 % 0.5..99.5 -1.5..10.25 Open/Shut room 1"}
            << QStringList{"0,0", "0,1"} << 1;
    }

    // A group makes its category's tiles of its room from their rows, in id order or from the first
    // row, and stands them in one row, one per row, or alone; the single tiles take the card colour.
    void groupTiles()
    {
        QFETCH(int, category);
        QFETCH(QString, rows);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, cells);
        QFETCH(int, stretchRow);
        // The failing statement is printed with the check, since otherwise a mistake in a row's
        // SQL would just look like a false result.
        for (const QString &statement : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY2(run(statement), qPrintable(statement));
        // No load call follows, so the rows have to be in the project before the group is made.
        RoomItem group(1, category);
        // Wide enough for the two VOQ points to stand next to each other.
        group.resize(1800, 400);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        auto *grid = qobject_cast<QGridLayout *>(group.tileBox()->layout());
        QStringList made;
        QStringList placed;
        for (PollingTile *tile : group.tiles()) {
            made << describe(tile);
            placed << cellOf(grid, tile);
        }
        QCOMPARE(made, tiles);
        QTRY_COMPARE(placed, cells);
        QCOMPARE(grid->rowStretch(stretchRow), 1);
        // These three categories make one tile for a room at most, and it takes the card colour;
        // the others may line up several.
        const bool single = category == DeviceCategorySecurity || category == DeviceCategoryEnergyMeter
            || category == DeviceCategoryWeatherStation;
        for (PollingTile *tile : group.tiles()) {
            // The height is the same for all six categories and does not follow the 400 pixels of
            // the group.
            QCOMPARE(tile->height(), 320);
            if (single)
                QCOMPARE(shownBackground(tile), QColor(61, 83, 102));
        }
        // A meter group offers one set of figures per tile, which the page's export gathers; the
        // other categories must offer none.
        QCOMPARE(group.energyMeterData().size(), category == DeviceCategoryEnergyMeter ? tiles.size() : 0);
    }

    // Mood tiles poll nothing: a Moods group holds the room's moods side by side in mood_id order,
    // is finished the moment it is made, and sends nothing.
    void moodGroup()
    {
        // %1 gives id, name and icon together, and %2 is the room.
        const QString mood = QStringLiteral("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) "
                                            "values(%1,'Mood %1','moods_%1',%2)");
        // Mood 7 is written before 2, and mood 4 lies in room 3, so both the sorting and the
        // restriction to the room are tested.
        for (const QString &statement : {mood.arg(7).arg(1), mood.arg(2).arg(1), mood.arg(4).arg(3)})
            QVERIFY2(run(statement), qPrintable(statement));
        RoomItem group(1, DeviceCategoryMoods);
        group.resize(1800, 400);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        // Asked before a refresh has been started: with nothing to poll there is nothing to wait
        // for.
        QVERIFY(group.isRefreshFinished());
        auto *grid = qobject_cast<QGridLayout *>(group.tileBox()->layout());
        QStringList made;
        // The tiles are taken from the layout itself, each with its cell; the cast skips whatever
        // else the grid may hold.
        for (int i = 0; i < grid->count(); ++i) {
            if (auto *tile = qobject_cast<MoodItem *>(grid->itemAt(i)->widget()))
                made << QStringLiteral("%1 at %2").arg(tile->record().mood_id).arg(cellOf(grid, tile));
        }
        // The order of items inside a layout is not what is tested. Each entry carries its own
        // cell, so sorting the texts loses nothing and makes the comparison stable.
        made.sort();
        QCOMPARE(made, QStringList({"2 at 0,0", "7 at 0,1"}));
        // A delay of 0 starts the group at once, so a command would appear on the bus well within
        // the 200 ms that follow.
        group.startRefreshDelayed(0);
        QTest::qWait(200);
        QCOMPARE(TileBench::commands(*m_bus), QStringList());
    }

    // The tile of a room with sensors but no module asks nothing and is finished at once, in its group
    // and on the page, whose refresh then ends with success.
    void securityWithoutModule()
    {
        // The room has a sensor at 1/90 but no row in tbl_security, the case that groupTiles_data
        // describes as a tile without address.
        QVERIFY(run(QStringLiteral("insert into tbl_sensor(sensor_id,subnet_id,device_id,room_id) values(1,1,90,1)")));
        const std::unique_ptr<PageDeviceOperate> page = makePage(DeviceCategorySecurity);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(captions(*page), QStringLiteral("Villa-Ground-Hall"));
        // Checked right after the broadcast, before the event loop runs, so the group must be
        // finished from the start and not by a tile giving up.
        QVERIFY(page->roomItems().first()->isRefreshFinished());
        // The watcher has to notice a group that was finished before the refresh began; otherwise
        // the line would stay on its opening text.
        QTRY_COMPARE(page->refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        QTest::qWait(200);
        // Neither the module address 0/0 nor the sensor's 1/90 may be asked.
        QCOMPARE(TileBench::commands(*m_bus), QStringList());
    }

    // "key" is the name under which the page's refresh is recorded, and checkStaggeredRefresh() is
    // given it to verify.
    void pages_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tooltip");
        // The casts are needed: the column is declared as int, and Qt Test insists on exactly that
        // type for each value streamed in.
        QTest::newRow("Security") << int(DeviceCategorySecurity) << "all_security_devices"
                                  << "Refresh All Security Devices Information";
        QTest::newRow("Energy Meter") << int(DeviceCategoryEnergyMeter) << "all_energy_meters"
                                      << "Refresh All Energy Meters Information";
        QTest::newRow("Weather Station") << int(DeviceCategoryWeatherStation) << "all_weather_stations"
                                         << "Refresh All Weather Stations Information";
        QTest::newRow("Health Sensor") << int(DeviceCategoryHealthSensor) << "all_health_sensors"
                                       << "Refresh All Health Sensors Information";
        QTest::newRow("Water Manager") << int(DeviceCategoryWaterManager) << "all_water_managers"
                                       << "Refresh All Water Managers Information";
        QTest::newRow("VOQ") << int(DeviceCategoryVOQ) << "all_voq" << "Refresh All VOQ Devices Information";
    }

    // Each page lists the rooms with its devices by region, floor and room, leaves out a room with
    // another category only, starts group k k x 100 ms after the first and ends with success under
    // its key; it has its tooltip and no All switch.
    void pages()
    {
        QFETCH(int, category);
        QFETCH(QString, key);
        QFETCH(QString, tooltip);
        // Long enough that a loaded machine does not give up on a fake that answers.
        PollingTile::setTimerPeriod(1000);
        // Room r gets device 40 + r, so an address reveals its room: 47 is the Shed, 45 the Attic
        // and 43 the Kitchen. They are written in the reverse of the page's order.
        for (int room : {7, 5, 3}) {
            QVERIFY(addDevice(category, room, 40 + room));
            addFake(*m_bus, category, 40 + room);
        }
        // The other category must differ from the one under test, so the VOQ page is tried against
        // a health sensor. The Hall has just this device and must not be listed.
        const int other = category == DeviceCategoryVOQ ? DeviceCategoryHealthSensor : DeviceCategoryVOQ;
        QVERIFY(addDevice(other, 1, 41));
        const std::unique_ptr<PageDeviceOperate> page = makePage(category);
        QVERIFY(page);
        QCOMPARE(page->category(), category);
        QCOMPARE(page->labelRefresh()->toolTip(), tooltip);
        QVERIFY(!page->allSwitch());
        page->resize(1920, 1000);
        page->show();
        // Entering the page starts the refresh; refresh() is not called. The offsets follow the
        // page's order and not the order of writing: 43 at 0 ms, 45 at 100 and 47 at 200.
        checkStaggeredRefresh([] { emit g_broadcastSocket.signalsPageEnter(QString(), QString()); },
                              page->refreshingCtrl(), {{43, 0}, {45, 100}, {47, 200}}, {{43, 45, 47}}, key);
        // Failures in the helper do not leave this function by themselves; the captions below mean
        // little after one.
        if (QTest::currentTestFailed())
            return;
        // Region 1 comes before region 2, and within the Villa floor 1 comes before floor 2. The
        // Hall would lead the list if its other device counted.
        QCOMPARE(captions(*page), QStringLiteral("Villa-Ground-Kitchen,Villa-First-Attic,Annex-Ground-Shed"));
        for (const RoomItem *group : page->roomItems())
            QCOMPARE(group->category(), category);
    }

    // The export is refused while a group refreshes and when no group has a meter; otherwise the
    // figures go out group by group in the page's order, and only an accepted export is reported.
    void energyExport()
    {
        const std::unique_ptr<PageDeviceOperate> made = makePage(DeviceCategoryEnergyMeter);
        // makePage() returns the base class, while the export label belongs to the meter page;
        // "made" keeps the ownership.
        auto *page = qobject_cast<PageDeviceOperateEnergyMeter *>(made.get());
        QVERIFY(page);
        QCOMPARE(page->labelEnergyConsumption()->toolTip(), QStringLiteral("Energy Consumption Export"));
        // One inner list per call of the handler, holding the room ids in the order received, so
        // the outer size counts the hand-overs.
        QList<QList<int>> handed;
        bool accept = true;
        PageDeviceOperateEnergyMeter::setExportHandler([&handed, &accept](const QList<EnergyMeterData> &figures) {
            QList<int> rooms;
            for (const EnergyMeterData &data : figures)
                rooms << data.room_id;
            handed << rooms;
            // The return value tells the page whether the export was accepted, and the test
            // switches it through "accept" for its last part.
            return accept;
        });
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        // No meter has been written yet. The refresh has to be over first, or the click would be
        // refused for the running refresh and not for the lack of figures.
        QTRY_VERIFY(!page->watcher()->isWatching());
        QTest::mouseClick(page->labelEnergyConsumption(), Qt::LeftButton);
        QCOMPARE(TileBench::information(), QStringList{"No energy consumption information."});

        // Room 7 answers, room 3's meter stays silent while its tries last.
        PollingTile::setTimerPeriod(200);
        // Both rooms get a meter, but just device 47 gets a fake, so room 3 is going to lose its
        // connection.
        for (int room : {7, 3})
            QVERIFY(addDevice(DeviceCategoryEnergyMeter, room, 40 + room));
        addFake(*m_bus, DeviceCategoryEnergyMeter, 47);
        TileBench::information().clear();
        // Entering again makes the page take up the two new rows and start its refresh; the click
        // follows directly, while both groups are still waiting.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QTest::mouseClick(page->labelEnergyConsumption(), Qt::LeftButton);
        QCOMPARE(TileBench::information(), QStringList{"Refreshing...,please wait for moment."});
        // The refusal must come before the hand-over, not merely change the message.
        QVERIFY(handed.isEmpty());

        // More than the usual 5 s of QTRY_VERIFY, because the silent meter has to run through its
        // tries.
        QTRY_VERIFY_WITH_TIMEOUT(!page->watcher()->isWatching(), 30000);
        // One silent meter gives one such message. It is awaited and then cleared, so that it
        // cannot arrive among the messages of the export.
        QTRY_COMPARE(TileBench::information().filter(QStringLiteral("lost connection")).size(), 1);
        TileBench::information().clear();
        QTest::mouseClick(page->labelEnergyConsumption(), Qt::LeftButton);
        // Room 3 comes before room 7, as on the page, though it was written second. Its meter
        // never answered and its figures are handed over all the same.
        QCOMPARE(handed, (QList<QList<int>>{{3, 7}}));
        QCOMPARE(TileBench::information(), QStringList{"Export successfully"});
        accept = false;
        TileBench::information().clear();
        QTest::mouseClick(page->labelEnergyConsumption(), Qt::LeftButton);
        // The handler was called a second time and refused, so the page stays silent: it reports
        // neither success nor failure of its own.
        QCOMPARE(handed.size(), 2);
        QCOMPARE(TileBench::information(), QStringList());
    }

    // A page of tiles that poll nothing shows only its rooms: no status line, refresh icon or
    // refresh; its groups, which have no polling tiles, are finished at once.
    void pageWithoutRefresh()
    {
        // Rooms 5 and 1 have a mood with the same id; the page lists both, ordered by floor and
        // not by the order of writing.
        QVERIFY(run(QStringLiteral("insert into tbl_mood(mood_id,mood_name,room_id) values(1,'Evening',5),"
                                   "(1,'Morning',1)")));
        // Room 3 has a light but no mood, so it must not appear among the captions.
        QVERIFY(addLight(3, 1, 1, QStringLiteral("Desk"), 20, 1));
        PlainPage page;
        QVERIFY(!page.hasRefresh());
        QVERIFY(!page.refreshingCtrl());
        QVERIFY(!page.labelRefresh());
        // Makes sure that no status line exists as a child widget either, beyond the accessor
        // returning null.
        QVERIFY(page.findChildren<RefreshingCtrl *>().isEmpty());
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(captions(page), QStringLiteral("Villa-Ground-Hall,Villa-First-Attic"));
        // Called on purpose on a page without refresh: it must return without touching the
        // controls that do not exist here.
        page.refresh();
        for (const RoomItem *group : page.roomItems())
            QVERIFY(group->isRefreshFinished());
        // A refresh leaves a row in tbl_last_update; an empty table shows that refresh() recorded
        // nothing.
        QVERIFY(!dbHasRows(QStringLiteral("select id from tbl_last_update"), {}));
    }

    // Home's category tiles open these pages in the application, which list their rooms at once.
    void openedFromHome()
    {
        // One device of each category in the same room, without fakes: the test looks at the
        // opened page and its list, not at answers.
        for (int category : kCategories)
            QVERIFY(addDevice(category, 5, 45));
        // Set before the window is constructed, because the window takes its pages from this
        // static table.
        MainWindow::setPageTable(applicationPageTable());
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *home = qobject_cast<PageHome *>(window.pages().first());
        QVERIFY(home);
        // The list is indexed by category further down, so Home has to create one SettingItem per
        // category, in the order of the category values. A tile inserted between them shifts the
        // index.
        const QList<SettingItem *> tiles = home->categoryBox()->findChildren<SettingItem *>();
        for (int category : kCategories) {
            // Back to Home before each round, so that every page is opened from there and not from
            // the page of the round before.
            emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("Home"), QStringLiteral("Home"), QString(),
                                                        QString());
            // The tile's own press: on the small offscreen screen a click there can land on another widget.
            emit tiles.at(category)->signalsPressed();
            // The page opened most recently is the last in the list; it is checked without
            // waiting, so it must be visible and filled as soon as the press has been handled.
            auto *page = qobject_cast<PageDeviceOperate *>(window.pages().last());
            QVERIFY(page);
            QVERIFY(page->isVisible());
            QCOMPARE(page->category(), category);
            QCOMPARE(captions(*page), QStringLiteral("Villa-First-Attic"));
        }
    }

    void pictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("bare name") << "photo_Room_1" << true;
        QTest::newRow("bare name with its suffix") << "photo_Room_1.png" << true;
        QTest::newRow("up out of the folder") << "../outside/photo_Room_1" << false;
        QTest::newRow("into a sub-folder") << "inner/photo_Room_1" << false;
        // Where the backslash is no separator this names a file in the project folder itself, and
        // the test saves one there; the name is refused all the same.
        QTest::newRow("backslash") << "inner\\photo_Room_1" << false;
        // %1 is replaced in the test by the folder above the project folder, whose path is not
        // known before the run.
        QTest::newRow("absolute path") << "%1/outside/photo_Room_1" << false;
        // Contains no separator and the file does exist in the project folder; the two dots alone
        // are enough for a refusal.
        QTest::newRow("two dots in the name") << "photo..Room_1" << false;
    }

    // A picture name read from the project is looked up only as a bare file name in the project
    // folder: one that reaches elsewhere draws nothing, even where a file stands.
    void pictureNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        const QString folder = projectFolderPath(currentProjectName());
        // mkpath() creates the parents too, so the project folder itself exists after this line.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
        // absolutePath() resolves the "..", so the absolute name in the test data holds no dots
        // and is refused for being absolute.
        const QString outside = QDir(folder + QStringLiteral("/..")).absolutePath();
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/outside")));
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::red);
        // A real picture is saved for every name in the table. An empty result can then come just
        // from the rule on names, never from a file that is not there.
        for (const QString &file : {folder + QStringLiteral("/photo_Room_1.png"),
                                    folder + QStringLiteral("/inner/photo_Room_1.png"),
                                    folder + QStringLiteral("/inner\\photo_Room_1.png"),
                                    folder + QStringLiteral("/photo..Room_1.png"),
                                    outside + QStringLiteral("/outside/photo_Room_1.png")})
            QVERIFY(photo.save(file, "PNG"));
        // Just one row has the marker; calling arg() on the others would print a warning about it.
        if (name.contains(QLatin1String("%1")))
            name = name.arg(outside);
        const QString path = roomPicturePath(name);
        // An empty path is the sign for "draws nothing", so each refused name has to give exactly
        // that.
        QCOMPARE(!path.isEmpty(), found);
        // Both sides go through QFileInfo, which brings them to the same absolute form before they
        // are compared.
        if (found)
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSensorCategoryPages)
#include "tst_sensorcategorypages.moc"
