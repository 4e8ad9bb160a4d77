// The energy consumption of a device channel: kWh, the value axis, the bar
// labels and values of both views, and the replies the figures come in. The
// clock is five hours west of UTC, so a record's day is a local day.

#include "core/busreply.h"
#include "core/energyconsumption.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array += char(quint8(value));
    return array;
}

// A record of a local day at noon (or of a given UTC time).
EnergyRecord recordOn(const QDate &day, quint16 reading)
{
    return EnergyRecord{1, quint32(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch()), reading};
}

// One 7-byte record as the device sends it.
QByteArray wireRecord(int number, quint32 time, quint16 reading)
{
    return bytes({number, int(time >> 24), int(time >> 16), int(time >> 8), int(time), reading >> 8, reading & 0xFF});
}

QString join(const QList<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
}

// A channel table of one channel with the multiplier 60000: a reading is its kWh.
const QList<EnergyChannelEntry> kUnitTable{EnergyChannelEntry{60000, 0}};

} // namespace

class TestEnergyConsumption : public QObject
{
    Q_OBJECT

private slots:
    void kwh_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<double>("kwh");
        // The product of two full 16-bit numbers overflows a signed int.
        QTest::newRow("largest") << 65535 << 65535 << 71580.60375;
        QTest::newRow("one kWh") << 1 << 60000 << 1.0;
        QTest::newRow("no multiplier") << 500 << 0 << 0.0;
    }
    void kwh()
    {
        QFETCH(int, reading);
        QFETCH(int, multiplier);
        QFETCH(double, kwh);
        QCOMPARE(energyKwh(quint16(reading), quint16(multiplier)), kwh);
    }

    void axis_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<bool>("annual");
        QTest::addColumn<double>("top");
        QTest::newRow("nothing, monthly") << 0.0 << false << 20.0;
        QTest::newRow("nothing, annual") << 0.0 << true << 200.0;
        // Below the default but above 80 % of it.
        QTest::newRow("170 annual") << 170.0 << true << 240.0;
        QTest::newRow("150 annual") << 150.0 << true << 200.0;
        // 5000 itself takes the 1000 steps.
        QTest::newRow("5000") << 5000.0 << false << 7200.0;
        QTest::newRow("12000") << 12000.0 << true << 15000.0;
        QTest::newRow("23.4 monthly") << 23.4 << false << 40.0;
        QTest::newRow("600 in 500 steps") << 600.0 << true << 1000.0;
    }
    void axis()
    {
        QFETCH(double, largest);
        QFETCH(bool, annual);
        QFETCH(double, top);
        QCOMPARE(energyAxisMaximum(largest, annual), top);
    }

    void price_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        QTest::newRow("number") << "0.75" << 0.75;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "cheap" << 0.0;
        QTest::newRow("not finite") << "inf" << 0.0;
    }
    void price()
    {
        QFETCH(QString, text);
        QFETCH(double, price);
        QCOMPARE(electricityPriceFrom(text), price);
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("annual");
        QTest::addColumn<QString>("decoded");

        const QByteArray table = bytes({0x34, 0xF8, 2, 0x00, 0x64, 0xFF, 0xFF, 0x01, 0x02, 0x00, 0x07});
        QTest::newRow("table") << table << 1 << false << "table 100/258 65535/7";
        QTest::newRow("table without success") << bytes({0x34, 0x00, 1, 0, 1, 0, 2}) << 1 << false << "none";
        // Two entries announced, one and a half carried.
        QTest::newRow("table cut short") << table.left(table.size() - 1) << 1 << false << "none";

        const QByteArray head = bytes({0x30, 2, 0xF8, 0, 0, 0, 0, 2});
        const QByteArray records = wireRecord(1, 0x01020304, 0x0A0B) + wireRecord(2, 86400, 7);
        QTest::newRow("daily records") << head + records << 3 << false << "records 1@16909060:2571 2@86400:7";
        QTest::newRow("daily reply while months are asked") << head + records << 3 << true << "none";
        QTest::newRow("another channel") << head + records << 2 << false << "none";
        QTest::newRow("records without success")
            << bytes({0x30, 2, 0x00, 0, 0, 0, 0, 0}) << 3 << false << "none";
        QTest::newRow("annual records") << bytes({0x32, 0, 0xF8, 9, 9, 9, 9, 1}) + wireRecord(5, 1, 2) << 1 << true
                                        << "records 5@1:2";
        // Three announced, the third cut: only whole records are read.
        QTest::newRow("records cut short") << bytes({0x30, 2, 0xF8, 0, 0, 0, 0, 3}) + records + bytes({3, 0, 0})
                                           << 3 << false << "records 1@16909060:2571 2@86400:7";
        QTest::newRow("no records") << bytes({0x30, 0, 0xF8}) << 1 << false << "records";
        QTest::newRow("other sub-command") << bytes({0x22, 0, 0xF8, 0, 0, 0, 0, 0}) << 1 << false << "none";
    }
    void replies()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, channel);
        QFETCH(bool, annual);
        QFETCH(QString, decoded);
        const quint8 ip[4] = {192, 0, 2, 2};
        const QByteArray packet = makeFakeBusPacket(ip, 1, 20, 0x0258, 0x2025, 1, 254, content);
        BusReply reply;
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(packet.constData()), packet.size(), reply));
        QString seen = QStringLiteral("none");
        if (const auto table = decodeEnergyChannelTable(reply)) {
            seen = QStringLiteral("table");
            for (const EnergyChannelEntry &entry : *table)
                seen += QStringLiteral(" %1/%2").arg(entry.multiplier).arg(entry.today);
        } else if (const auto records = decodeEnergyRecords(reply, channel, annual)) {
            seen = QStringLiteral("records");
            for (const EnergyRecord &record : *records)
                seen += QStringLiteral(" %1@%2:%3").arg(record.number).arg(record.time).arg(record.reading);
        }
        QCOMPARE(seen, decoded);
    }

    // 30 days up to 14 February 2024: the first February day names its month.
    void dailyLabelsAcrossAMonth()
    {
        const auto chart = energyChart(kUnitTable, {recordOn(QDate(2024, 2, 1), 3)}, 1, false, false, 0,
                                       QDate(2024, 2, 14));
        QVERIFY(chart);
        QStringList expected;
        for (int day = 16; day <= 31; ++day)
            expected << QString::number(day);
        expected << "2/1";
        for (int day = 2; day <= 14; ++day)
            expected << QString::number(day);
        QCOMPARE(chart->categories, expected);
        QCOMPARE(chart->values.at(16), 3.0);
    }

    // 31 January to 1 March 2023 crosses two month changes: only the first is named.
    void dailyLabelsAcrossTwoMonths()
    {
        const auto chart = energyChart(kUnitTable, {recordOn(QDate(2023, 2, 1), 1)}, 1, false, false, 0,
                                       QDate(2023, 3, 1));
        QVERIFY(chart);
        QCOMPARE(chart->categories.first(), QStringLiteral("31"));
        QCOMPARE(chart->categories.at(1), QStringLiteral("2/1"));
        QCOMPARE(chart->categories.last(), QStringLiteral("1"));
        QCOMPARE(chart->categories.filter(QStringLiteral("/")).size(), 1);
    }

    // Twelve months up to March 2024, year first; a month's first record is drawn.
    void annualLabelsAcrossAYearEnd()
    {
        const QList<EnergyRecord> records{recordOn(QDate(2023, 12, 5), 40), recordOn(QDate(2023, 12, 20), 90),
                                          recordOn(QDate(2024, 3, 1), 15)};
        const auto chart = energyChart(kUnitTable, records, 1, true, false, 0, QDate(2024, 3, 15));
        QVERIFY(chart);
        QCOMPARE(chart->categories,
                 QStringList({"2023/4", "2023/5", "2023/6", "2023/7", "2023/8", "2023/9", "2023/10", "2023/11",
                              "2023/12", "2024/1", "2024/2", "2024/3"}));
        QCOMPARE(join(chart->values), QStringLiteral("0 0 0 0 0 0 0 0 40 0 0 15"));
        // The second December record counts for the axis only: 90 stays under 160.
        QCOMPARE(chart->axisMaximum, 200.0);
    }

    // Of two records of one day the first is drawn; one outside the window is neither
    // drawn nor counted; today's bar is the table's, a record of today counts for the axis.
    void dailyValues()
    {
        const QDate today(2024, 6, 30);
        const QList<EnergyChannelEntry> table{EnergyChannelEntry{1, 0}, EnergyChannelEntry{30000, 8}};
        const QList<EnergyRecord> records{recordOn(today.addDays(-2), 10), recordOn(today.addDays(-2), 30),
                                          recordOn(today.addDays(-30), 900), recordOn(today, 50)};
        const auto chart = energyChart(table, records, 2, false, false, 0, today);
        QVERIFY(chart);
        QCOMPARE(chart->values.at(27), 5.0);
        QCOMPARE(chart->values.last(), 4.0);
        QCOMPARE(chart->values.first(), 0.0);
        // 25 kWh of today's record: (1 + 1) x 20 = 40.
        QCOMPARE(chart->axisMaximum, 40.0);
    }

    // Today's daily bar comes from the table, and the axis reaches it (it was cut off).
    void axisCoversTodaysBar()
    {
        const QDate today(2024, 6, 30);
        const auto chart = energyChart({EnergyChannelEntry{60000, 95}}, {recordOn(today.addDays(-1), 3)}, 1, false,
                                       false, 0, today);
        QVERIFY(chart);
        QCOMPARE(chart->values.last(), 95.0);
        QVERIFY2(chart->axisMaximum >= 95.0, qPrintable(QString::number(chart->axisMaximum)));
    }

    // A record's day is its local day: 03:00 UTC is still the evening before here.
    void localDayOfARecord()
    {
        const QDate today(2024, 6, 30);
        const quint32 early = quint32(QDateTime(QDate(2024, 6, 20), QTime(3, 0), Qt::UTC).toSecsSinceEpoch());
        const auto chart = energyChart(kUnitTable, {EnergyRecord{1, early, 7}}, 1, false, false, 0, today);
        QVERIFY(chart);
        QCOMPARE(chart->values.at(29 - 11), 7.0);
        QCOMPARE(chart->values.at(29 - 10), 0.0);
    }

    // The price view: each bar times the price, rounded to two decimals; a bad price gives 0.
    void priceView()
    {
        const QDate today(2024, 6, 30);
        const QList<EnergyChannelEntry> table{EnergyChannelEntry{6000, 33}};  // today 3.3 kWh
        const QList<EnergyRecord> records{recordOn(today.addDays(-1), 12345)};  // 1234.5 kWh
        auto chart = energyChart(table, records, 1, false, true, 0.333, today);
        QVERIFY(chart);
        QCOMPARE(chart->values.at(28), 411.09);
        QCOMPARE(chart->values.last(), 1.1);
        // 411.1 on the axis: (20 + 1) x 20 = 420, and 411.1 is above 336.
        QCOMPARE(chart->axisMaximum, 504.0);
        chart = energyChart(table, records, 1, false, true, electricityPriceFrom(QStringLiteral("n/a")), today);
        QVERIFY(chart);
        QCOMPARE(join(chart->values), QString(QStringLiteral("0 ").repeated(30)).trimmed());
        QCOMPARE(chart->axisMaximum, 20.0);
    }

    void priceAxisCoversItsBars_data()
    {
        QTest::addColumn<bool>("annual");
        QTest::addColumn<bool>("today");  // the reading is today's, from the table
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("bar");
        QTest::addColumn<double>("axis");
        // 0.0366 kWh: 0.0 to one decimal, 0.04 to two; at 621.94 a bar of 24.88 stood above an axis of 20.
        QTest::newRow("a day's record") << false << false << 621.94 << 24.88 << 40.0;
        QTest::newRow("today's reading") << false << true << 621.94 << 24.88 << 40.0;
        QTest::newRow("a month's record") << true << false << 6219.4 << 248.78 << 400.0;
    }

    // In the price view the axis is taken from the bars as they are drawn, so none stands above it.
    void priceAxisCoversItsBars()
    {
        QFETCH(bool, annual);
        QFETCH(bool, today);
        QFETCH(double, price);
        QFETCH(double, bar);
        QFETCH(double, axis);
        const QDate day(2024, 6, 30);
        // 366 x 6 / 60000 = 0.0366 kWh.
        const QList<EnergyChannelEntry> table{EnergyChannelEntry{6, quint16(today ? 366 : 0)}};
        const QList<EnergyRecord> records{recordOn(day.addDays(today ? -40 : -1), today ? 1 : 366)};
        const auto chart = energyChart(table, records, 1, annual, true, price, day);
        QVERIFY(chart);
        QCOMPARE(*std::max_element(chart->values.cbegin(), chart->values.cend()), bar);
        QCOMPARE(chart->axisMaximum, axis);
    }

    // Nothing to draw: no records, no table, or a channel outside the table.
    void nothingToDraw()
    {
        const QDate today(2024, 6, 30);
        QVERIFY(!energyChart(kUnitTable, {}, 1, false, false, 0, today));
        QVERIFY(!energyChart({}, {recordOn(today, 1)}, 1, false, false, 0, today));
        QVERIFY(!energyChart(kUnitTable, {recordOn(today, 1)}, 2, false, false, 0, today));
        QVERIFY(!energyChart(kUnitTable, {recordOn(today, 1)}, 0, true, false, 0, today));
    }
};

int main(int argc, char *argv[])
{
    // Five hours west of UTC, no daylight saving.
    qputenv("TZ", "EST5");
    tzset();
    QCoreApplication app(argc, argv);
    TestEnergyConsumption test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_energyconsumption.moc"
