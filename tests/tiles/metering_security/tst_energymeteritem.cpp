// The energy meter tile against fake meters: the read chain of each meter
// type (tariff modes, one and three phases), the costs it works out, the
// replies it must ignore, the give-up texts, and what survives a reset.

#include "core/energymeterdata.h"
#include "core/fixedtext.h"
#include "tests/support/fakeenergymeter.h"
#include "tests/support/repeats.h"
#include "tests/support/tilebench.h"
#include "tiles/metering_security/energymeterbasicitem.h"
#include "tiles/metering_security/energymeteritem.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

constexpr int kMeter = 30;  // the meter, and for type 1 the first device
const QColor kCard(38, 52, 64);

// Month consumptions, current month first: tiers 1 to 4, then nothing.
const QVector<float> kMonths = {300, 800, 1500, 2500, 0, 0, 0, 0, 0, 0, 0, 0};

PowerMeterRecord makeMeter(int type, int channel = 0)
{
    PowerMeterRecord r;
    r.type = type;
    r.subnet_id = 1;
    r.device_id = kMeter;
    r.channel = channel;
    r.room_id = kRoom;
    copyToField(r.price_unit, QStringLiteral("USD"));
    return r;
}

// A type-1 meter on devices 30 (and 31, 32 for three phases), priced as the project stores it.
PowerMeterRecord makeDevices(bool threePhases)
{
    PowerMeterRecord r = makeMeter(PowerMeterDevices);
    for (int p = 0; p < 3; ++p) {
        r.subnet_ids[p] = p == 0 || threePhases ? 1 : 0;
        r.device_ids[p] = p == 0 || threePhases ? kMeter + p : 0;
    }
    const float ladder[4] = {1.0f, 1.5f, 2.0f, 3.0f};
    const int degree[3] = {520, 1200, 2000};
    std::copy(ladder, ladder + 4, r.ladder);
    std::copy(degree, degree + 3, r.degree);
    r.electricity_rental = 10;
    return r;
}

// A poll period long enough that a loaded machine rarely repeats a request
// before its answer; repeats are collapsed where the order is checked.
constexpr int kChainPeriodMs = 1000;
constexpr int kChainTimeoutMs = 120000;


QString lastCommand(const FakeBus &bus)
{
    const QStringList list = commands(bus);
    return list.isEmpty() ? QString() : list.last();
}

QStringList range(const QString &format, int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << format.arg(n);
    return list;
}

// "month:cost" of the twelve months, current first.
QStringList costsOf(const EnergyMeterData &data)
{
    QStringList list;
    for (const EnergyMeterMonthCost &month : data.costs)
        list << QString::asprintf("%d:%.1f", month.month, double(month.cost));
    return list;
}

QStringList costList(const QList<int> &months, const QList<double> &costs)
{
    QStringList list;
    for (int k = 0; k < months.size(); ++k)
        list << QString::asprintf("%d:%.1f", months[k], costs[k]);
    return list;
}

void showMeter(EnergyMeterItem &tile)
{
    tile.resize(1400, 320);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
}

// A reply as a meter sends it to this PC.
QByteArray meterPacket(int device, quint16 opcode, const QByteArray &content)
{
    return devicePacket(1, device, opcode, content);
}

QByteArray clockReply(int device, int month, int day = 15)
{
    return meterPacket(device, 0xDA01, bytes({0xF8, 26, month, day, 7, 30, 0}));
}

QByteArray liveReply(int device, float volts, float amperes, float watts)
{
    return meterPacket(device, 0x2011, bytes({0x01, 0xF8}) + fakeFloat(volts) + fakeFloat(amperes) + fakeFloat(watts));
}

QByteArray readingReply(int device, int index, float total)
{
    QByteArray content = bytes({index, 0xF8}) + fakeFloat(total);
    for (int j = 0; j < 4; ++j)
        content += fakeFloat(0);
    return meterPacket(device, 0x2011, content);
}

// The type-0 chain up to the clock: one phase at device 31, the given mode.
QList<QByteArray> orvoHead(int mode, int phases = 1)
{
    return {meterPacket(kMeter, 0x2011, bytes({0xD2, 0xF8, phases, 1, 31, 1, 32, 1, 33})),
            meterPacket(kMeter, 0x2011, bytes({0xDC, 0x00, 0xF8, 11, 3})),
            meterPacket(kMeter, 0x2011, bytes({0xDC, 0x01, 0xF8}) + fakeFloat(10)),
            meterPacket(kMeter, 0x2011, bytes({0xDC, 0x02, 0xF8, mode})), clockReply(kMeter, 1)};
}

} // namespace

class TestEnergyMeterItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    FakeEnergyMeter *addMeter(int device, const FakeEnergyMeter::State &state,
                              FakeEnergyMeter::Kind kind = FakeEnergyMeter::Meter, int channel = 1)
    {
        auto *meter = m_bus->addDevice<FakeEnergyMeter>(1, device, kind, channel);
        meter->setState(state);
        return meter;
    }

    // Tariff: 520/1200/2000 kWh at 1.0/1.5/2.0/3.0 in season 1 (November to
    // March), double prices in season 2; fixed charge 10; clock mid-January.
    static FakeEnergyMeter::State tariff(int mode, int phases)
    {
        FakeEnergyMeter::State s;
        s.mode = mode;
        s.phases = phases;
        for (int p = 0; p < 3; ++p) {
            s.phaseAddresses[p][0] = 1;
            s.phaseAddresses[p][1] = 31 + p;
        }
        const float doubled[4] = {2, 3, 4, 6};
        std::copy(doubled, doubled + 4, s.seasons[1].tierPrices);
        s.periods[0][0] = 2;  // 06:00
        s.periods[0][1] = 6;
        s.periods[1][0] = 1;  // 08:00
        s.periods[1][1] = 8;
        return s;
    }

    // Each phase device's share of kMonths: the first the rest, the others
    // 100 kWh in each of the four months that use any.
    static FakeEnergyMeter::State phase(int p, int phases, const FakeEnergyMeter::State &base)
    {
        FakeEnergyMeter::State s = base;
        QVector<float> months = kMonths;
        for (int k = 0; k < 4; ++k)
            months[k] = phases == 1 ? kMonths[k] : p == 0 ? kMonths[k] - 200 : 100;
        const float shares[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        FakeEnergyMeter::setMonths(s, months, 10000.0f * (p + 1), shares);
        s.volts[0] = 228 + p;
        s.amperes[0] = 2 + p;
        s.watts[0] = 400 + 100 * p;
        return s;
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
        PollingTile::setTimerPeriod(kPeriodMs);
    }

    void orvoChain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("phases");
        QTest::addColumn<QStringList>("tariffReads");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QString>("costPerHour");
        const QStringList head = {"readMeterD2 1/30", "readMeterDC00 1/30", "readMeterDC01 1/30",
                                  "readMeterDC02 1/30", "readMeterReading 1/30", "readMeterD4V02 1/30 0"};
        const QList<int> months = {1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
        // October lies in season 2 and is costed at its doubled prices.
        const QStringList tiered = costList(months, {310, 950, 2150, 9290, 10, 10, 10, 10, 10, 10, 10, 10});
        // Period kinds 1..4 take 40, 30, 20 and 10 % at 1.2, 0.9, 0.6, 0.3.
        const QStringList timeOfUse = costList(months, {280, 730, 1360, 2260, 10, 10, 10, 10, 10, 10, 10, 10});
        const QStringList both = costList(months, {580, 1670, 3500, 11540, 10, 10, 10, 10, 10, 10, 10, 10});
        // Mode 0 reads no period prices; the cost per hour is kW x tier 1 price.
        QTest::newRow("tiered, one phase")
            << 0 << 1 << head + QStringList{"readMeterD4V00 1/30 0", "readMeterD4V00 1/30 1", "readMeterD8V 1/30 0",
                                            "readMeterD8V 1/30 1"}
            << tiered << "0.400USD/H";
        // Mode 1 reads no tier prices; 07:30 lies in the 06:00 period, kind 2 at 0.9.
        QTest::newRow("time of use, one phase")
            << 1 << 1 << head + QStringList{"readMeterD4V01 1/30 0", "readMeterD4V01 1/30 1", "readMeterD8V 1/30 0",
                                            "readMeterD8V 1/30 1"}
            << timeOfUse << "0.360USD/H";
        QTest::newRow("both, three phases")
            << 2 << 3 << head + QStringList{"readMeterD4V00 1/30 0", "readMeterD4V00 1/30 1", "readMeterD4V01 1/30 0",
                                            "readMeterD4V01 1/30 1", "readMeterD8V 1/30 0", "readMeterD8V 1/30 1"}
            << both << "2.850USD/H";
    }

    // The whole type-0 chain against a meter at 30 and phase devices at 31..33.
    void orvoChain()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        QFETCH(int, mode);
        QFETCH(int, phases);
        QFETCH(QStringList, tariffReads);
        QFETCH(QStringList, costs);
        QFETCH(QString, costPerHour);
        const FakeEnergyMeter::State base = tariff(mode, phases);
        addMeter(kMeter, base);
        for (int p = 0; p < phases; ++p)
            addMeter(31 + p, phase(p, phases, base));
        EnergyMeterItem tile(makeMeter(PowerMeterOrvo), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);
        QVERIFY(information().isEmpty());

        QStringList expected = tariffReads;
        expected << "readMeterC9 1/31";
        for (int p = 0; p < phases; ++p)
            expected << QStringLiteral("readMeter01 1/%1").arg(31 + p);
        for (int p = 0; p < phases; ++p)
            expected << range(QStringLiteral("readMeterV 1/%1 %2").arg(31 + p).arg("%1"), 3, 15);
        QCOMPARE(collapsedRepeats(commands(*m_bus)), expected);
        QCOMPARE(tile.stepFlags(), 0x7FFF);
        QCOMPARE(costsOf(tile.energyData()), costs);
        QCOMPARE(QString::fromUtf8(tile.energyData().price_unit), QStringLiteral("USD"));
        QCOMPARE(tile.gauge()->costText(), costPerHour);
        // Three phases: mean voltage, summed current and power.
        QCOMPARE(tile.gauge()->voltageText(), phases == 3 ? QStringLiteral("229.0V") : QStringLiteral("228.0V"));
        QCOMPARE(tile.gauge()->powerText(), phases == 3 ? QStringLiteral("1.500") : QStringLiteral("0.400"));
        // The record's copy holds what the meter reported.
        QCOMPARE(tile.record().electricity_rental, 10.0f);
        QCOMPARE(tile.record().device_ids[2], 33);
    }

    void devicesChain_data()
    {
        QTest::addColumn<bool>("threePhases");
        QTest::newRow("one phase") << false;
        QTest::newRow("three phases") << true;
    }

    // Type 1: the clock of the first device, then the phase devices in turn;
    // one season, the project's tariff. The chart runs from March to February.
    void devicesChain()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        QFETCH(bool, threePhases);
        const int phases = threePhases ? 3 : 1;
        FakeEnergyMeter::State base = tariff(0, phases);
        base.clock[1] = 2;
        for (int p = 0; p < phases; ++p)
            addMeter(kMeter + p, phase(p, phases, base));
        EnergyMeterItem tile(makeDevices(threePhases), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);

        QStringList expected = {"readMeterReading 1/30"};
        for (int p = 0; p < phases; ++p)
            expected << QStringLiteral("readMeter01 1/%1").arg(kMeter + p);
        for (int p = 0; p < phases; ++p)
            expected << range(QStringLiteral("readMeterV 1/%1 %2").arg(kMeter + p).arg("%1"), 3, 15);
        QCOMPARE(collapsedRepeats(commands(*m_bus)), expected);
        QCOMPARE(tile.stepFlags(), 0x7);
        QCOMPARE(costsOf(tile.energyData()),
                 costList({2, 1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, {310, 950, 2150, 4650, 10, 10, 10, 10, 10, 10, 10, 10}));
        QCOMPARE(tile.chartMonths(), (QStringList{"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                                                  "Dec", "Jan", "Feb"}));
        QCOMPARE(tile.chartValues(), (QList<qreal>{10, 10, 10, 10, 10, 10, 10, 10, 4650, 2150, 950, 310}));
        QCOMPARE(tile.chartTop(), 6000.0);
    }

    void channelChain_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("channel 1") << 1;
        QTest::newRow("channel 2") << 2;
    }

    // Type 2: every query starts with the channel less one; the whole tariff in one reply.
    void channelChain()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        QFETCH(int, channel);
        FakeEnergyMeter::State state = phase(0, 1, tariff(0, 1));
        const float volts[3] = {229, 230, 231};
        const float watts[3] = {500, 600, 700};
        std::copy(volts, volts + 3, state.volts);
        std::copy(watts, watts + 3, state.watts);
        addMeter(kMeter, state, FakeEnergyMeter::Channel, channel);
        EnergyMeterItem tile(makeMeter(PowerMeterThreePhase, channel), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);
        const QString index = QString::number(channel - 1);
        QCOMPARE(collapsedRepeats(commands(*m_bus)), QStringList({"readMeterReading 1/30", "readMeterVBC 1/30 " + index,
                                                "readMeterV65 1/30 " + index})
                                       + range("readMeterVChannel 1/30 " + index + ",%1", 3, 15));
        QCOMPARE(tile.stepFlags(), 0xF);
        QCOMPARE(costsOf(tile.energyData()),
                 costList({1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, {310, 950, 2150, 9290, 10, 10, 10, 10, 10, 10, 10, 10}));
        QCOMPARE(tile.gauge()->voltageText(), QStringLiteral("230.0V"));
        QCOMPARE(tile.gauge()->powerText(), QStringLiteral("1.800"));
        // 300 kWh so far this month: tier 1, at 1.0 per kWh.
        QCOMPARE(tile.gauge()->costText(), QStringLiteral("1.800USD/H"));
    }

    // A type-2 tariff cut short would read as zero prices: it is ignored and asked again.
    void shortChannelTariff()
    {
        PollingTile::setTimerPeriod(60000);
        FakeEnergyMeter::State state = phase(0, 1, tariff(0, 1));
        state.tariffShortBy = 1;
        addMeter(kMeter, state, FakeEnergyMeter::Channel, 1);
        EnergyMeterItem tile(makeMeter(PowerMeterThreePhase, 1), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(m_bus->commands().size(), 2);
        QTest::qWait(100);
        QCOMPARE(tile.stepFlags(), 0x1);
        QCOMPARE(tile.record().ladder[0], 0.0f);
        state.tariffShortBy = 0;
        static_cast<FakeEnergyMeter *>(m_bus->device(1, kMeter))->setState(state);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);
        QCOMPARE(tile.record().ladder[1], 1.5f);
    }

    void ignored_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<QByteArray>>("script");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("flags");
        const QList<QByteArray> afterClock = orvoHead(0);
        QTest::newRow("foreign meter") << 0 << QList<QByteArray>{}
                                       << meterPacket(99, 0x2011, bytes({0xD2, 0xF8, 1, 1, 31, 0, 0, 0, 0})) << 0;
        QTest::newRow("no success byte") << 0 << QList<QByteArray>{}
                                         << meterPacket(kMeter, 0x2011, bytes({0xD2, 0xF5, 1, 1, 31, 0, 0, 0, 0}))
                                         << 0;
        // The meter is in January, season 1 (s = 0): its price unit is asked for s only.
        QTest::newRow("price unit of the other season")
            << 0 << afterClock << meterPacket(kMeter, 0x2011, bytes({0xD4, 1, 2, 0xF8, 'E', 'U', 'R'})) << 0x1F;
        QTest::newRow("thresholds of no season")
            << 0 << afterClock << meterPacket(kMeter, 0x2011, bytes({0xD8, 2, 0xF8, 0, 1, 0, 2, 0, 3})) << 0x1F;
        QTest::newRow("period table from the meter, not phase device 1")
            << 0 << afterClock << meterPacket(kMeter, 0x2011, bytes({0xC9, 0xF8, 1, 0, 0})) << 0x1F;
        QTest::newRow("reading 4 while 3 is asked")
            << 1 << QList<QByteArray>{clockReply(kMeter, 1), liveReply(kMeter, 230, 1, 200)}
            << readingReply(kMeter, 4, 100) << 0x3;
        QTest::newRow("another channel") << 2 << QList<QByteArray>{clockReply(kMeter, 1)}
                                         << meterPacket(kMeter, 0x2011, bytes({0, 0x65, 0xF8})) << 0x1;
        // A meter of another type's chain: a type-1 meter takes no tariff queries.
        QTest::newRow("query of the type-0 chain") << 1 << QList<QByteArray>{}
                                                   << meterPacket(kMeter, 0x2011, bytes({0xD2, 0xF8, 1, 1, 30})) << 0;
    }

    // Replies that must change nothing and send nothing.
    void ignored()
    {
        QFETCH(int, type);
        QFETCH(QList<QByteArray>, script);
        QFETCH(QByteArray, packet);
        QFETCH(int, flags);
        PollingTile::setTimerPeriod(60000);
        EnergyMeterItem tile(type == PowerMeterDevices ? makeDevices(false) : makeMeter(type, 2), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        for (const QByteArray &reply : script)
            deliver(reply);
        QCOMPARE(tile.stepFlags(), flags);
        QTRY_COMPARE(m_bus->commands().size(), script.size() + 1);
        const QStringList before = commands(*m_bus);
        const PowerMeterRecord record = tile.record();
        deliver(packet);
        QTest::qWait(100);
        QCOMPARE(tile.stepFlags(), flags);
        QCOMPARE(commands(*m_bus), before);
        QCOMPARE(QByteArray(tile.record().price_unit), QByteArray(record.price_unit));
    }

    // Three phases: a live reply from device 2 before device 1 is kept; device 1
    // is asked again, and the sums follow the third device.
    void phaseOutOfTurn()
    {
        PollingTile::setTimerPeriod(60000);
        EnergyMeterItem tile(makeDevices(true), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        deliver(clockReply(kMeter, 1));
        deliver(liveReply(31, 232, 2, 300));
        QTRY_COMPARE(commands(*m_bus).mid(1),
                     (QStringList{"readMeter01 1/30", "readMeter01 1/30"}));
        QCOMPARE(tile.gauge()->voltageText(), QStringLiteral("..."));
        deliver(liveReply(30, 230, 1, 200));
        deliver(liveReply(32, 234, 3, 400));
        QTRY_COMPARE(commands(*m_bus).size(), 5);
        QCOMPARE(commands(*m_bus).mid(3), (QStringList{"readMeter01 1/32", "readMeterV 1/30 3"}));
        QCOMPARE(tile.gauge()->voltageText(), QStringLiteral("232.0V"));
        QCOMPARE(tile.gauge()->currentText(), QStringLiteral("6.0A"));
        QCOMPARE(tile.gauge()->powerText(), QStringLiteral("0.900"));
        // Before the readings: no cost yet.
        QCOMPARE(tile.gauge()->costText(), QStringLiteral("..."));
        // The readings are asked of one device at a time: the second may not answer for the first.
        deliver(readingReply(31, 3, 100));
        QTest::qWait(50);
        QCOMPARE(commands(*m_bus).size(), 5);
        deliver(readingReply(30, 3, 100));
        QTRY_COMPARE(lastCommand(*m_bus), QStringLiteral("readMeterV 1/30 4"));
    }

    // An impossible meter date is not replaced by a fixed one: the computer's
    // month decides, and the user learns which meter sent what.
    void impossibleDate()
    {
        PollingTile::setTimerPeriod(60000);
        EnergyMeterItem tile(makeDevices(false), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        deliver(meterPacket(kMeter, 0xDA01, bytes({0xF8, 26, 5, 0, 7, 30, 0})));
        QCOMPARE(tile.stepFlags(), 0x1);
        QCOMPARE(tile.meterMonth(), QDate::currentDate().month());
        QCOMPARE(information(),
                 QStringList{"1-30 sent the impossible date 2026-5-0; the computer's date is used"});
    }

    // A type-0 meter's season follows its own month: season 1 runs November to March.
    void seasonFromClock()
    {
        PollingTile::setTimerPeriod(60000);
        EnergyMeterItem tile(makeMeter(PowerMeterOrvo), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QList<QByteArray> script = orvoHead(0);
        script.last() = clockReply(kMeter, 4);
        for (const QByteArray &reply : script)
            deliver(reply);
        QCOMPARE(tile.currentSeason(), 1);
        QTRY_COMPARE(lastCommand(*m_bus), QStringLiteral("readMeterD4V02 1/30 1"));
    }

    void giveUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("threePhases");
        QTest::addColumn<bool>("meterAnswers");
        QTest::addColumn<QString>("text");
        QTest::newRow("type 0") << 0 << false << false << "1-30 lost connection";
        // A lost phase device is reported under the meter's address.
        QTest::newRow("type 0, phase device lost") << 0 << false << true << "1-30 lost connection";
        QTest::newRow("type 1, one phase") << 1 << false << false << "1-30 lost connection";
        QTest::newRow("type 1, three phases") << 1 << true << false << "1-30,1-31 or 1-32 lost connection";
        QTest::newRow("type 2") << 2 << false << false << "1-30 lost connection";
        // A type outside 0..2 is asked the first Orvo question, but an answer does not count.
        QTest::newRow("type 5, meter answers") << 5 << false << true << "1-30 lost connection";
        QTest::newRow("type -1, meter answers") << -1 << false << true << "1-30 lost connection";
    }

    void giveUp()
    {
        QFETCH(int, type);
        QFETCH(bool, threePhases);
        QFETCH(bool, meterAnswers);
        QFETCH(QString, text);
        if (meterAnswers)
            addMeter(kMeter, tariff(0, 1));
        EnergyMeterItem tile(type == PowerMeterDevices ? makeDevices(threePhases) : makeMeter(type, 1), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);
        QVERIFY(tile.isConnectionLost());
        QTRY_COMPARE(information(), QStringList{text});
        const QStringList sent = commands(*m_bus);
        // Ten sends of the step that went unanswered, then nothing.
        QCOMPARE(sent.mid(sent.size() - 10), QStringList(QVector<QString>(10, sent.last()).toList()));
    }

    // A reset blanks the gauge and the chart and starts over from the first
    // step; the twelve months of the last completed chain stay for the export.
    void resetKeepsMonths()
    {
        PollingTile::setTimerPeriod(kChainPeriodMs);
        const FakeEnergyMeter::State base = tariff(0, 1);
        addMeter(kMeter, phase(0, 1, base), FakeEnergyMeter::Channel, 1);
        EnergyMeterItem tile(makeMeter(PowerMeterThreePhase, 1), kCard);
        showMeter(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isRefreshFinished(), kChainTimeoutMs);
        const QStringList costs = costsOf(tile.energyData());
        m_bus->device(1, kMeter)->setFault(FakeBusDevice::Fault::NoAnswer);
        m_bus->clearReceived();
        tile.startRefreshDelayed(0);
        QCOMPARE(tile.stepFlags(), 0);
        QCOMPARE(tile.gauge()->powerText(), QStringLiteral("..."));
        QVERIFY(tile.chartValues().isEmpty());
        QCOMPARE(costsOf(tile.energyData()), costs);
        QTRY_VERIFY(!m_bus->commands().isEmpty());
        QCOMPARE(commands(*m_bus).value(0), QStringLiteral("readMeterReading 1/30"));
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCOMPARE(costsOf(tile.energyData()), costs);
    }
};

QTEST_MAIN(TestEnergyMeterItem)
#include "tst_energymeteritem.moc"
