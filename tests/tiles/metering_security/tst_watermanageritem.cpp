// The water manager tile and its tank graphic against fake devices: the fill
// fraction and volume text, the monthly figures from the meter's readings,
// the read order for each set-up, the give-up texts and the pump command.

#include "core/busreply.h"
#include "core/fixedtext.h"
#include "core/watermanager.h"
#include "material/qtmateriallabel.h"
#include "tests/support/fakewatermanager.h"
#include "material/qtmaterialstyle.h"
#include "tests/support/longnames.h"
#include "tests/support/tilebench.h"
#include "tiles/metering_security/barchartview.h"
#include "tiles/metering_security/watermanageritem.h"
#include "tiles/metering_security/watertanktempitem.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

constexpr int kTank = 20;
constexpr int kTemp = 21;
constexpr int kPump = 22;
constexpr int kMeter = 23;

enum Parts { Tank = 1, Temp = 2, Pump = 4, Meter = 8, All = 15 };

// The reads of a poll follow each other on the answers: a period this long
// leaves a loaded machine no resend, whose second answer would tell the user
// again, nor ten ticks that give the poll up before the answers are in.
constexpr int kChainPeriodMs = 60000;

WaterManagerRecord makeRecord(int parts)
{
    WaterManagerRecord r;
    r.water_manager_id = 1;
    r.room_id = kRoom;
    if (parts & Tank) {
        r.water_tank_subnet_id = 1;
        r.water_tank_device_id = kTank;
        r.water_tank_channel = 1;
    }
    if (parts & Temp) {
        r.water_temp_subnet_id = 1;
        r.water_temp_device_id = kTemp;
        r.water_temp_channel = 1;
    }
    if (parts & Pump) {
        r.water_pump_subnet_id = 1;
        r.water_pump_device_id = kPump;
        r.water_pump_channel = 1;
    }
    if (parts & Meter) {
        r.water_meter_subnet_id = 1;
        r.water_meter_device_id = kMeter;
        r.water_meter_channel = 1;
    }
    r.water_tank_max_value = 10;
    r.water_tank_max_capacity = 1000;
    copyToField(r.water_tank_unit, QStringLiteral("L"));
    copyToField(r.water_manager_remark, QStringLiteral("Cistern"));
    return r;
}

WaterManagerRecord tankRecord(int type, double minValue, double maxValue)
{
    WaterManagerRecord r = makeRecord(Tank);
    r.water_tank_type = type;
    r.water_tank_min_value = minValue;
    r.water_tank_max_value = maxValue;
    return r;
}

using Entry = FakeWaterManager::Entry;

// A history reply with the given 14 entries (missing ones zero), cut short by `shortBy`.
QByteArray historyPacket(const QVector<Entry> &entries, int shortBy = 0, int status = 0xF8)
{
    QByteArray content = bytes({0x60, 1, status});
    for (int k = 0; k < 14; ++k) {
        const Entry e = k < entries.size() ? entries[k] : Entry();
        const quint32 v = quint32(e.hundredths);
        content += bytes({e.yearByte, e.month, int(v >> 24 & 0xFF), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF),
                          int(v & 0xFF)});
    }
    content.chop(shortBy);
    return devicePacket(1, kMeter, 0x2025, content);
}

// "year/month=value" of the month values in order.
QStringList monthsOf(const QVector<WaterMonthValue> &values)
{
    QStringList list;
    for (const WaterMonthValue &v : values)
        list << QString::asprintf("%d/%d=%.1f", v.year, v.month, double(v.value));
    return list;
}

QStringList decodedMonths(const QByteArray &packet)
{
    BusReply reply;
    if (!readBusReply(reinterpret_cast<const quint8 *>(packet.constData()), packet.size(), reply))
        return {QStringLiteral("no packet")};
    WaterMeterReading current;
    bool currentValid = false;
    QVector<WaterMeterReading> stored;
    decodeWaterHistory(reply, current, currentValid, stored);
    return monthsOf(waterMonthValues(current, currentValid, stored));
}

// Whether a pixel of the named tile differs from the unnamed one: the name's ink.
bool inked(QRgb named, QRgb bare)
{
    return qAbs(qRed(named) - qRed(bare)) + qAbs(qGreen(named) - qGreen(bare)) + qAbs(qBlue(named) - qBlue(bare)) > 60;
}

void showWater(WaterManagerItem &tile)
{
    tile.resize(1400, 320);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
}

} // namespace

class TestWaterManagerItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    FakeWaterManager *addDevice(int device, const FakeWaterManager::State &state = {})
    {
        auto *fake = m_bus->addDevice<FakeWaterManager>(1, device);
        fake->setState(state);
        return fake;
    }

    void addAll(const FakeWaterManager::State &state = {})
    {
        for (int device : {kTank, kTemp, kPump, kMeter})
            addDevice(device, state);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
    }

    void cleanup()
    {
        emit g_broadcastSocket.signalsStopRefresh(false);
        m_bus.reset();
    }

    void levelFraction_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<int>("reading");
        QTest::addColumn<float>("fraction");
        QTest::addColumn<QString>("volume");
        QTest::newRow("voltage 5.7 V") << 0 << 0.0 << 10.0 << 57 << 0.57f << "570.00L";
        QTest::newRow("current at 4 mA is empty") << 1 << 4.0 << 20.0 << 20 << 0.0f << "0.00L";
        QTest::newRow("current below 4 mA is empty") << 1 << 4.0 << 20.0 << 10 << 0.0f << "0.00L";
        QTest::newRow("current 12 mA") << 1 << 4.0 << 20.0 << 60 << 0.5f << "500.00L";
        QTest::newRow("current 20 mA is full") << 1 << 4.0 << 20.0 << 100 << 1.0f << "1000.00L";
        QTest::newRow("current beyond 20 mA stays full") << 1 << 4.0 << 20.0 << 140 << 1.0f << "1000.00L";
        // Equal limits use the sensor's whole range.
        QTest::newRow("voltage equal limits") << 0 << 3.0 << 3.0 << 50 << 0.5f << "500.00L";
        QTest::newRow("current equal limits") << 1 << 7.0 << 7.0 << 60 << 0.5f << "500.00L";
        // Limits the wrong way round would give a negative level and a volume below the minimum.
        QTest::newRow("maximum below minimum") << 0 << 8.0 << 2.0 << 90 << 0.0f << "0.00L";
    }

    // The fraction and volume of the tank graphic, kept within 0..1.
    void levelFraction()
    {
        QFETCH(int, type);
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(int, reading);
        QFETCH(float, fraction);
        QFETCH(QString, volume);
        WaterTankTempItem graphic(tankRecord(type, minValue, maxValue));
        graphic.setValues(0, reading, false);
        QVERIFY(qAbs(graphic.levelFraction() - fraction) < 1e-5f);
        QCOMPARE(graphic.volumeText(), volume);
        QCOMPARE(graphic.temperatureText(), QStringLiteral("..."));
    }

    void history_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QStringList>("months");
        const Entry current{24, 5, 14030};
        QTest::newRow("falling value dropped")
            << historyPacket({current, {24, 3, 10000}, {24, 4, 13050}, {24, 5, 12500}})
            << QStringList{"2024/3=30.5", "2024/5=15.3"};
        QTest::newRow("disorder sorted first")
            << historyPacket({current, {24, 5, 12500}, {24, 3, 10000}, {24, 4, 13050}})
            << QStringList{"2024/3=30.5", "2024/5=15.3"};
        // A gap of months gives one value, under the month before the later reading.
        QTest::newRow("gap across the year")
            << historyPacket({{25, 2, 50000}, {24, 10, 10000}, {25, 2, 40000}})
            << QStringList{"2025/1=300.0", "2025/2=100.0"};
        QTest::newRow("empty and negative entries dropped")
            << historyPacket({{24, 5, 500}, {0, 4, 100}, {24, 0, 100}, {24, 3, -100}, {24, 4, 200}, {24, 5, 300}})
            << QStringList{"2024/4=1.0", "2024/5=2.0"};
        QTest::newRow("current of another month ignored")
            << historyPacket({{24, 6, 900}, {24, 4, 200}, {24, 5, 300}}) << QStringList{"2024/4=1.0"};
        // Only whole entries are read: the cut one would take its last bytes from the checksum.
        QTest::newRow("short reply: last entry cut")
            << historyPacket({current, {24, 3, 10000}, {24, 4, 13050}, {24, 5, 12500}}, 63)
            << QStringList{"2024/3=30.5"};
        QTest::newRow("short reply: one byte missing")
            << historyPacket({{24, 5, 500}, {24, 3, 100}, {24, 4, 200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                              {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {24, 5, 300}},
                             1)
            << QStringList{"2024/3=1.0"};
    }

    // The month values from the meter's readings.
    void history()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QStringList, months);
        QCOMPARE(decodedMonths(packet), months);
    }

    void readOrder_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("all four")
            << int(All)
            << QStringList{"readAnalogInput 1/20", "readTemperatureSensor 1/21", "readChannelStatus 1/22 1",
                           "readMeterReading 1/23", "readWaterTankLevel 1/23 1"}
            << QStringList{"0|water manager device(water tank(1-20),water temp(1-21),water pump(1-22))|"
                           "tank value 57,temp 23°C,status is off"};
        QTest::newRow("tank only") << int(Tank) << QStringList{"readAnalogInput 1/20"}
                                   << QStringList{"0|water manager device(water tank(1-20))|tank value 57"};
        QTest::newRow("meter only") << int(Meter)
                                    << QStringList{"readMeterReading 1/23", "readWaterTankLevel 1/23 1"}
                                    << QStringList{"0|water manager device()|"};
        QTest::newRow("temperature and pump")
            << int(Temp | Pump) << QStringList{"readTemperatureSensor 1/21", "readChannelStatus 1/22 1"}
            << QStringList{"0|water manager device(water temp(1-21),water pump(1-22))|temp 23°C,status is off"};
    }

    // Each reply sends the next read at once; one sentence per completed poll.
    void readOrder()
    {
        QFETCH(int, parts);
        QFETCH(QStringList, reads);
        QFETCH(QStringList, log);
        PollingTile::setTimerPeriod(1000);
        addAll();
        WaterManagerItem tile(makeRecord(parts));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), 60000);
        QVERIFY(!tile.isConnectionLost());
        QStringList seen;
        for (const QString &command : commands(*m_bus)) {
            if (seen.isEmpty() || seen.last() != command)
                seen << command;
        }
        QCOMPARE(seen, reads);
        QCOMPARE(logRows(), log);
        QVERIFY(information().isEmpty());
        QCOMPARE(tile.pumpSwitch()->isHidden(), !(parts & Pump));
    }

    // Nothing set up: no send, yet not a refresh that succeeded: after ten ticks the remark is
    // reported lost, once, and the tile counts as lost.
    void nothingSetUp()
    {
        WaterManagerItem tile(makeRecord(0));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QVERIFY(!tile.isRefreshFinished());
        QTRY_VERIFY(tile.isRefreshFinished());
        QVERIFY(tile.isConnectionLost());
        QTRY_COMPARE(information(), QStringList{"Cistern lost connection"});
        QTRY_VERIFY(!tile.isPolling());
        QVERIFY(commands(*m_bus).isEmpty());
        QCOMPARE(information().size(), 1);
        QVERIFY(logRows().isEmpty());
    }

    // Values, chart and axis from the meter; a signed temperature.
    void readings()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        FakeWaterManager::State state;
        state.temperatures = {-10};
        state.entries[0] = {24, 5, 14030};
        state.entries[1] = {24, 3, 10000};
        state.entries[2] = {24, 4, 13050};
        state.entries[3] = {24, 5, 12500};
        addAll(state);
        WaterManagerItem tile(makeRecord(All));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QVERIFY(!tile.isConnectionLost());
        QCOMPARE(tile.tank()->temperatureText(), QStringLiteral("-10°C"));
        QCOMPARE(tile.tank()->volumeText(), QStringLiteral("570.00L"));
        QCOMPARE(tile.meterYear(), 2024);
        QCOMPARE(tile.chartMonths().first(), QStringLiteral("2023/5"));
        QCOMPARE(tile.chartMonths().last(), QStringLiteral("2024/5"));
        QCOMPARE(tile.chartMonths().size(), 13);
        const QList<qreal> values = tile.chartValues();
        QCOMPARE(values.mid(10), (QList<qreal>{30.5, 0, 15.3}));
        QCOMPARE(tile.chartTop(), 200.0);
        QVERIFY(logRows().first().endsWith(QStringLiteral("temp -10°C,status is off")));
    }

    // An impossible meter date is the computer's, and the user is told.
    void impossibleMeterDate()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        FakeWaterManager::State state;
        state.clock[1] = 13;
        addDevice(kMeter, state);
        WaterManagerItem tile(makeRecord(Meter));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        const QDate today = QDate::currentDate();
        QCOMPARE(tile.meterMonth(), today.month());
        QCOMPARE(tile.meterYear(), today.year());
        QCOMPARE(information(),
                 QStringList{"1-23 sent the impossible date 2024-13-20; the computer's date is used"});
    }

    void historyStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logged");
        QTest::newRow("offline F6") << 0xF6 << "Water meter offline." << true;
        QTest::newRow("offline F7") << 0xF7 << "Water meter offline." << true;
        QTest::newRow("time error") << 0xF4 << "Time error." << false;
        QTest::newRow("no config") << 0x01 << "Water meter:no config,response ok." << false;
    }

    // The meter's history statuses: their texts; offline readings still count.
    void historyStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, logged);
        PollingTile::setTimerPeriod(kChainPeriodMs);
        FakeWaterManager::State state;
        state.historyStatus = status;
        state.entries[1] = {24, 4, 100};
        state.entries[2] = {24, 5, 300};
        addDevice(kMeter, state);
        WaterManagerItem tile(makeRecord(Meter));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(information(), QStringList{text});
        QCOMPARE(logRows().size(), logged ? 1 : 0);
        QCOMPARE(tile.monthValues().size(), logged ? 1 : 0);
    }

    // A silent device: ten sends of the same read in all, then the remark is reported lost.
    // Late replies answer every resend of the history read too; only the first counts.
    void lateHistoryRepliesTakenOnce()
    {
        PollingTile::setTimerPeriod(100);
        FakeWaterManager::State state;
        state.historyStatus = 0xF6;
        state.entries[1] = {24, 4, 100};
        addDevice(kMeter, state)->setFault(FakeBusDevice::Fault::Late, 250);
        WaterManagerItem tile(makeRecord(Meter));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), 20000);
        QTest::qWait(600);  // the answers to the resends arrive
        QVERIFY(commands(*m_bus).count(QStringLiteral("readWaterTankLevel 1/23 1")) > 1);
        QCOMPARE(information(), QStringList{"Water meter offline."});
        QCOMPARE(logRows().size(), 1);
    }

    void nameLeftOfTheChart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        const QString longest = LongNames::letters(QStringLiteral("Garden cistern "), 127);
        // The tile as wide as the Water Manager page's room group on a 1920 and a 1280 pixel screen.
        QTest::newRow("127 bytes, 1920 px screen") << 1844 << longest;
        QTest::newRow("127 bytes, 1280 px screen") << 1204 << longest;
        // A short name ends where it ends.
        QTest::newRow("short name") << 1204 << QStringLiteral("Cistern");
    }

    // The chart's view paints over the tile's name: a long name was cut mid-letter under it, its
    // ellipsis hidden. It ends before the chart in an ellipsis, three dots on the name's line.
    void nameLeftOfTheChart()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        WaterManagerRecord record = makeRecord(0);
        copyToField(record.water_manager_remark, name);
        WaterManagerRecord unnamedRecord = makeRecord(0);
        copyToField(unnamedRecord.water_manager_remark, QString());
        WaterManagerItem tile(record);
        WaterManagerItem unnamed(unnamedRecord);
        for (WaterManagerItem *item : {&tile, &unnamed}) {
            item->resize(width, 320);
            item->show();
            QVERIFY(QTest::qWaitForWindowExposed(item));
        }
        const QImage named = tile.grab().toImage();
        const QImage bare = unnamed.grab().toImage();
        const int chart = tile.findChild<BarChartView *>()->x();
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8), &tile);
        const int line = metrics.height();
        // The columns of the name's line that hold ink, and the last of them.
        QVector<bool> inkColumns(chart, false);
        int inkEnd = -1;
        for (int x = 0; x < chart; ++x) {
            for (int y = 0; y < line; ++y) {
                if (inked(named.pixel(x, y), bare.pixel(x, y))) {
                    inkColumns[x] = true;
                    inkEnd = x;
                }
            }
        }
        QVERIFY(inkEnd > 20);
        const int advance = metrics.horizontalAdvance(name);
        const QString where = QStringLiteral("ink ends at %1, the chart begins at %2").arg(inkEnd).arg(chart);
        if (20 + advance < chart - 20) {
            QVERIFY2(qAbs(inkEnd - (20 + advance)) <= 3, qPrintable(where));
            return;
        }
        // Clear of the chart, and not far short of it.
        const int ellipsis = metrics.horizontalAdvance(QChar(0x2026));
        QVERIFY2(inkEnd < chart - 4 && inkEnd > chart - 4 * ellipsis, qPrintable(where));
        // The last ellipsis' width of ink: three dots apart.
        int runs = 0;
        for (int x = inkEnd - ellipsis + 1; x <= inkEnd; ++x) {
            if (inkColumns.at(x) && !inkColumns.at(x - 1))
                ++runs;
        }
        QVERIFY2(runs == 3, qPrintable(where + QStringLiteral(", %1 marks in its last %2 px").arg(runs).arg(ellipsis)));
    }

    void pollGivesUp()
    {
        addDevice(kTank);
        addDevice(kTemp)->setFault(FakeBusDevice::Fault::NoAnswer);
        WaterManagerItem tile(makeRecord(Tank | Temp));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Cistern lost connection"});
        QVERIFY(tile.isConnectionLost());
        // Ticks 2 to 10 repeat the read the tank's answer sent; that answer starts no new count.
        QCOMPARE(commands(*m_bus).count(QStringLiteral("readTemperatureSensor 1/21")), 10);
        QVERIFY(logRows().isEmpty());
    }

    // A press switches the pump at the device with its own resend; a second press switches it off.
    void pumpCommand()
    {
        FakeWaterManager *pump = addDevice(kPump);
        FakeWaterManager::State state;
        state.levels = {50, 0};
        pump->setState(state);
        WaterManagerItem tile(makeRecord(Pump));
        showWater(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QVERIFY(tile.pumpShowsOn());  // 50 counts as on
        tile.labelWaterPump_pressed();
        QVERIFY(!tile.pumpShowsOn());
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(pump->state().levels[0], 0);
        tile.labelWaterPump_pressed();
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(pump->state().levels[0], 100);
        QVERIFY(tile.pumpShowsOn());
        const QStringList sets = commands(*m_bus).filter(QStringLiteral("setChannelLevel"));
        QCOMPARE(sets.first(), QStringLiteral("setChannelLevel 1/22 1,0"));
        QCOMPARE(sets.last(), QStringLiteral("setChannelLevel 1/22 1,100"));
        QCOMPARE(logRows().last(), QStringLiteral("0|water manager device(water pump(1-22))|status is on"));
    }

    // An unanswered press: ten sends, the pump's own give-up text, the asked state kept.
    void pumpGivesUp()
    {
        addDevice(kPump)->setFault(FakeBusDevice::Fault::NoAnswer);
        WaterManagerItem tile(makeRecord(Pump));
        showWater(tile);
        tile.labelWaterPump_pressed();
        QTRY_COMPARE(information(), QStringList{"water pump(1-22-1) lost connection"});
        QCOMPARE(commands(*m_bus), QVector<QString>(10, QStringLiteral("setChannelLevel 1/22 1,100")).toList());
        QVERIFY(tile.pumpShowsOn());
    }
};

QTEST_MAIN(TestWaterManagerItem)
#include "tst_watermanageritem.moc"
