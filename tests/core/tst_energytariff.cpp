// The pure side of energy costs: seasons, tiers, time-of-use periods, month
// consumption, the months counted back, their names, the chart axis and the
// meter date rule.

#include "core/energytariff.h"
#include "core/meterhistory.h"

#include <QtTest>

namespace {

const float kTierPrices[4] = {1.0f, 1.5f, 2.0f, 3.0f};
const int kThresholds[3] = {520, 1200, 2000};

} // namespace

class TestEnergyTariff : public QObject
{
    Q_OBJECT

private slots:
    void tieredMonthCost_data()
    {
        QTest::addColumn<float>("kwh");
        QTest::addColumn<float>("cost");
        // One month in each tier, fixed charge 10.
        QTest::newRow("tier 1") << 300.0f << 310.0f;
        QTest::newRow("tier 2") << 800.0f << 950.0f;
        QTest::newRow("tier 3") << 1500.0f << 2150.0f;
        QTest::newRow("tier 4") << 2500.0f << 4650.0f;
        // The thresholds themselves open the next tier.
        QTest::newRow("at t1") << 520.0f << 530.0f;
        QTest::newRow("nothing used") << 0.0f << 10.0f;
    }

    void tieredMonthCost()
    {
        QFETCH(float, kwh);
        QFETCH(float, cost);
        const TierThresholds t = tierThresholds(kThresholds, true);
        QCOMPARE(monthCost(TariffTiered, 10, tieredCost(kwh, kTierPrices, t), 999), cost);
    }

    // Time-of-use charges each period kind at its price whatever the total;
    // both modes add both parts and the fixed charge once.
    void modes()
    {
        const float kwh[5] = {5000, 100, 50, 40, 10};
        const float tou[4] = {1.2f, 0.9f, 0.6f, 0.3f};
        const float timeOfUse = timeOfUseCost(kwh, tou);
        QCOMPARE(timeOfUse, 192.0f);
        QCOMPARE(monthCost(TariffTimeOfUse, 10, 7, timeOfUse), 202.0f);
        QCOMPARE(monthCost(TariffBoth, 10, 7, timeOfUse), 209.0f);
        QCOMPARE(tariffModeFromByte(1), int(TariffTimeOfUse));
        QCOMPARE(tariffModeFromByte(2), int(TariffBoth));
        QCOMPARE(tariffModeFromByte(7), int(TariffTiered));
    }

    void thresholds_data()
    {
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<bool>("raiseFirst");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<float>("cost");   // of 100 kWh at 1, 2, 3, 4
        QTest::addColumn<float>("price");  // of the tier that holds 100 kWh
        // A reported t1 of 0 charges the first kWh at p1, in the month cost and the cost per hour alike.
        QTest::newRow("t1 0, meter") << QList<int>{0, 200, 300} << true << QList<int>{1, 200, 300} << 199.0f << 2.0f;
        QTest::newRow("t1 0, devices") << QList<int>{0, 200, 300} << false << QList<int>{0, 200, 300} << 200.0f
                                       << 2.0f;
        // A threshold below the one before would make a tier span negative.
        QTest::newRow("t2 below t1") << QList<int>{50, 20, 300} << true << QList<int>{50, 50, 300} << 200.0f << 3.0f;
        QTest::newRow("t3 below t2") << QList<int>{10, 60, 40} << true << QList<int>{10, 60, 60} << 270.0f << 4.0f;
        QTest::newRow("all zero, devices") << QList<int>{0, 0, 0} << false << QList<int>{0, 0, 0} << 400.0f << 4.0f;
    }

    void thresholds()
    {
        QFETCH(QList<int>, given);
        QFETCH(bool, raiseFirst);
        QFETCH(QList<int>, used);
        QFETCH(float, cost);
        QFETCH(float, price);
        const int raw[3] = {given[0], given[1], given[2]};
        const TierThresholds t = tierThresholds(raw, raiseFirst);
        QCOMPARE((QList<int>{t[0], t[1], t[2]}), used);
        const float prices[4] = {1, 2, 3, 4};
        QCOMPARE(tieredCost(100, prices, t), cost);
        QCOMPARE(tierPrice(100, prices, t), price);
    }

    void periods_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("kind");
        QTest::newRow("07:30") << 7 << 30 << 2;
        QTest::newRow("23:00") << 23 << 0 << 4;
        // Before the day's first start the last period of the day before runs on.
        QTest::newRow("05:00") << 5 << 0 << 4;
        QTest::newRow("08:00 exactly") << 8 << 0 << 1;
    }

    // Starts 06:00 kind 2, 22:00 kind 4, 08:00 kind 1, in that table order with empty entries between.
    void periods()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, kind);
        PeriodStart table[10];
        table[0] = {2, 6, 0};
        table[2] = {4, 22, 0};
        table[5] = {1, 8, 0};
        QCOMPARE(periodKindAt(table, 10, hour, minute), kind);
    }

    // A table without periods prices nothing.
    void noPeriods()
    {
        PeriodStart table[10];
        QCOMPARE(periodKindAt(table, 10, 12, 0), 0);
    }

    void seasons()
    {
        // November to March across the year end; April to October the other season.
        QList<int> first;
        for (int month = 1; month <= 12; ++month) {
            if (seasonOfMonth(month, 11, 3) == 0)
                first << month;
        }
        QCOMPARE(first, (QList<int>{1, 2, 3, 11, 12}));
        QCOMPARE(seasonOfMonth(6, 5, 9), 0);
        QCOMPARE(seasonOfMonth(10, 5, 9), 1);
    }

    void fallingCounts_data()
    {
        QTest::addColumn<QList<float>>("newer");
        QTest::addColumn<QList<float>>("older");
        QTest::addColumn<QList<float>>("used");
        QTest::newRow("rising") << QList<float>{150, 60, 40, 30, 20} << QList<float>{100, 50, 20, 20, 10}
                                << QList<float>{50, 10, 20, 10, 10};
        // A meter reset: the month costs the fixed charge alone.
        QTest::newRow("total falls") << QList<float>{5, 1, 1, 1, 1} << QList<float>{100, 0, 0, 0, 0}
                                     << QList<float>{0, 0, 0, 0, 0};
        QTest::newRow("one kind falls") << QList<float>{150, 60, 10, 30, 20} << QList<float>{100, 50, 20, 20, 10}
                                        << QList<float>{0, 0, 0, 0, 0};
    }

    void fallingCounts()
    {
        QFETCH(QList<float>, newer);
        QFETCH(QList<float>, older);
        QFETCH(QList<float>, used);
        float out[5];
        monthConsumption(newer.toVector().constData(), older.toVector().constData(), out);
        QCOMPARE((QList<float>{out[0], out[1], out[2], out[3], out[4]}), used);
    }

    void chartTop_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::newRow("150") << 150.0 << 200.0;
        QTest::newRow("180") << 180.0 << 240.0;
        QTest::newRow("600") << 600.0 << 1000.0;
        QTest::newRow("850") << 850.0 << 1200.0;
        QTest::newRow("4200") << 4200.0 << 6000.0;
        QTest::newRow("12000") << 12000.0 << 15000.0;
        QTest::newRow("nothing") << 0.0 << 200.0;
    }

    void chartTop()
    {
        QFETCH(double, largest);
        QFETCH(double, top);
        QCOMPARE(meterChartTop(largest), top);
    }

    // The current month first, across the year end.
    void monthsFromFebruary()
    {
        QCOMPARE(monthsBack(2), (QVector<int>{2, 1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
        QCOMPARE(shortMonthName(3), QStringLiteral("Mar"));
        QCOMPARE(shortMonthName(0), QStringLiteral("Dec"));
        QCOMPARE(shortMonthName(12), QStringLiteral("Dec"));
    }

    void meterDates_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("date");
        const QDate today(2026, 12, 14);
        QTest::newRow("possible") << 2 << 10 << QDate(2026, 2, 10);
        // An impossible date gives the computer's, never a fixed one.
        QTest::newRow("day 0") << 2 << 0 << today;
        QTest::newRow("month 13") << 13 << 1 << today;
        QTest::newRow("31 February") << 2 << 31 << QDate(2026, 2, 28);
    }

    void meterDates()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, date);
        QCOMPARE(meterDateOr(2026, month, day, QDate(2026, 12, 14)), date);
    }
};

QTEST_APPLESS_MAIN(TestEnergyTariff)
#include "tst_energytariff.moc"
