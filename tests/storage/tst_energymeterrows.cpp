// A room's energy meter from the texts of its tbl_power_meter row: the phase
// devices and tariff of a "Devices" meter, the project's fixed charge, the
// texts that a meter reporting its own tariff ignores, and malformed numbers.

#include "core/fixedtext.h"
#include "core/globals.h"
#include "storage/energymeterrows.h"
#include "storage/projectlist.h"
#include "tests/support/projectdatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <clocale>

namespace {

// Puts every address field in one string, so a single comparison shows all slots. The main address
// comes first, then the three phase slots in brackets; a slot with no address prints as 0/0, as in
// "1/20 [1/20 0/21 0/0] ch0".
QString addresses(const PowerMeterRecord &r)
{
    // Each arg() fills the lowest-numbered marker left, so the order of the calls must follow %1
    // to %9.
    return QStringLiteral("%1/%2 [%3/%4 %5/%6 %7/%8] ch%9")
        .arg(r.subnet_id)
        .arg(r.device_id)
        .arg(r.subnet_ids[0])
        .arg(r.device_ids[0])
        .arg(r.subnet_ids[1])
        .arg(r.device_ids[1])
        .arg(r.subnet_ids[2])
        .arg(r.device_ids[2])
        .arg(r.channel);
}

QString tariff(const PowerMeterRecord &r)
{
    // %g prints six significant digits without trailing zeros: 15.0 gives "15", and a float 0.7
    // gives "0.7" despite its rounding error.
    return QString::asprintf("%g %g %g %g | %d %d %d | %g", double(r.ladder[0]), double(r.ladder[1]),
                             double(r.ladder[2]), double(r.ladder[3]), r.degree[0], r.degree[1], r.degree[2],
                             double(r.electricity_rental));
}

} // namespace

// texts() and commaLocale() parse texts directly and need no database; only
// firstRowAndProjectCharge() sets up a project and reads stored rows.
class TestEnergyMeterRows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before texts() and then runs texts() once for each row added here.
    void texts_data()
    {
        QTest::addColumn<int>("type");
        // Each row must list all six entries, empty ones included, since texts() indexes them by
        // position.
        QTest::addColumn<QStringList>("columns");  // subnet, device, channel, degree, ladder, rental
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<QString>("tariff");
        QTest::newRow("devices, three phases")
            << 1 << QStringList{"1-1-1", "20-21-22", "", "520-1200-2000", "1.0-1.5-2.0-3.0", "15"}
            << "1/20 [1/20 1/21 1/22] ch0" << "1 1.5 2 3 | 520 1200 2000 | 15";
        // One address only: the meter is read from its first device alone.
        QTest::newRow("devices, one address") << 1 << QStringList{"1", "20", "", "", "", ""}
                                              << "1/20 [1/20 0/0 0/0] ch0" << "0 0 0 0 | 0 0 0 | 0";
        // Reading a list ends at its first bad part, and later parts are dropped even when valid.
        // "1-x-1" gives subnets 1, 0, 0, so the third slot is 0/0, and "520-abc-2000" gives 520,
        // 0, 0.
        QTest::newRow("devices, malformed parts")
            << 1 << QStringList{"1-x-1", "20-21", "", "520-abc-2000", "1.0-1.5", "ten"}
            << "1/20 [1/20 0/21 0/0] ch0" << "1 1.5 0 0 | 520 0 0 | 0";
        // The meter reports its own tariff: the stored texts are not used.
        QTest::newRow("orvo with a ladder text") << 0 << QStringList{"1", "30", "", "520-1200-2000", "1-2-3-4", "15"}
                                                 << "1/30 [0/0 0/0 0/0] ch0" << "0 0 0 0 | 0 0 0 | 0";
        // The three phase slots are filled for type 1 only; here the address stays in the main
        // pair and the channel text gives 2.
        QTest::newRow("three-phase meter") << 2 << QStringList{"1", "30", "2", "", "", ""}
                                           << "1/30 [0/0 0/0 0/0] ch2" << "0 0 0 0 | 0 0 0 | 0";
        // Different values in each slot, so that swapped or shifted parts would show.
        QTest::newRow("devices, a part for each slot")
            << 1 << QStringList{"1-2-3", "10-11-12", "", "100-200-300", "0.5-0.6-0.7-0.8", "12.5"}
            << "1/10 [1/10 2/11 3/12] ch0" << "0.5 0.6 0.7 0.8 | 100 200 300 | 12.5";
        // NaN or infinite prices would make every cost NaN or infinite: they read as no number.
        QTest::newRow("devices, nan and inf")
            << 1 << QStringList{"1", "20", "", "inf-200", "0.5-nan-0.7-0.8", "inf"} << "1/20 [1/20 0/0 0/0] ch0"
            << "0.5 0 0 0 | 0 0 0 | 0";
        QTest::newRow("devices, nan alone") << 1 << QStringList{"1", "20", "", "", "nan", "nan"}
            << "1/20 [1/20 0/0 0/0] ch0" << "0 0 0 0 | 0 0 0 | 0";
        // 1e40 is a finite double but exceeds the float range of about 3.4e38, so it counts as no
        // number and also ends the list: the 2 after it is lost.
        QTest::newRow("devices, a price beyond a float") << 1 << QStringList{"1", "20", "", "", "1.5-1e40-2", ""}
            << "1/20 [1/20 0/0 0/0] ch0" << "1.5 0 0 0 | 0 0 0 | 0";
        QTest::newRow("not numbers") << 2 << QStringList{"a", "", "b", "", "", ""} << "0/0 [0/0 0/0 0/0] ch0"
                                     << "0 0 0 0 | 0 0 0 | 0";
    }

    void texts()
    {
        QFETCH(int, type);
        QFETCH(QStringList, columns);
        QFETCH(QString, addresses);
        QFETCH(QString, tariff);
        PowerMeterTexts texts;
        texts.type = type;
        texts.subnetId = columns[0];
        texts.deviceId = columns[1];
        texts.channel = columns[2];
        texts.degree = columns[3];
        texts.ladder = columns[4];
        texts.rental = columns[5];
        texts.priceUnit = QStringLiteral("EUR");
        const PowerMeterRecord r = powerMeterFromTexts(texts, 4);
        // The leading :: is needed because QFETCH declared local strings that hide the functions
        // of the same names.
        QCOMPARE(::addresses(r), addresses);
        QCOMPARE(::tariff(r), tariff);
        QCOMPARE(r.room_id, 4);
        QCOMPARE(fieldText(r.price_unit), QStringLiteral("EUR"));
    }

    // Under a system locale whose decimal point is a comma the stored texts, written with a point,
    // still give their prices.
    void commaLocale()
    {
        const QString dir = QDir::temp().filePath(QStringLiteral("tst_energymeterrows_locale"));
        QDir().mkpath(dir);
        const QString name = QStringLiteral("de_DE.UTF-8");
        // The locale is compiled once and reused by later runs. A localedef that cannot be started
        // also returns nonzero, so the test is skipped then too.
        if (!QFile::exists(dir + QLatin1Char('/') + name)
            && QProcess::execute(QStringLiteral("localedef"),
                                 {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                  QStringLiteral("UTF-8"), dir + QLatin1Char('/') + name})
                != 0)
            QSKIP("no German locale can be made here");
        // The C library looks for compiled locales in LOCPATH, so it must be set before
        // setlocale() asks for this one.
        qputenv("LOCPATH", QFile::encodeName(dir));
        // Copied into a QByteArray because the next setlocale() call may overwrite the returned
        // string.
        const QByteArray before = setlocale(LC_NUMERIC, nullptr);
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            QSKIP("the German locale cannot be used here");
        // Without a comma actually in force, the prices below would prove nothing.
        QCOMPARE(QByteArray(localeconv()->decimal_point), QByteArray(","));
        PowerMeterTexts texts;
        texts.type = 1;
        texts.subnetId = QStringLiteral("1-2-3");
        texts.deviceId = QStringLiteral("10-11-12");
        texts.degree = QStringLiteral("100-200-300");
        texts.ladder = QStringLiteral("0.5-0.6-0.7-0.8");
        texts.rental = QStringLiteral("12.5");
        const PowerMeterRecord r = powerMeterFromTexts(texts, 1);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests under the German locale.
        setlocale(LC_NUMERIC, before.constData());
        QCOMPARE(::tariff(r), QStringLiteral("0.5 0.6 0.7 0.8 | 100 200 300 | 12.5"));
    }

    // The first row of the room counts, and a type-1 meter's fixed charge is the project's.
    void firstRowAndProjectCharge()
    {
        g_appDirPath = QDir::temp().filePath(QStringLiteral("tst_energymeterrows"));
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        QVERIFY(openFreshProjectDatabase(QStringLiteral("energymeterrows")));
        QVERIFY(setProjectValue(currentProjectName(), QStringLiteral("electricity_rental"), QStringLiteral("15")));
        PowerMeterRecord record;
        // With no row for the room yet, the lookup must report failure.
        QVERIFY(!roomPowerMeter(1, record));
        const QString insert = QStringLiteral(
            "insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) "
            "values(?,?,?,'',?,?,?,1)");
        // The two rows differ in type, devices and unit, so taking the second would fail the
        // checks below. Neither holds a rental: the expected 15 comes from the project value set
        // above.
        QVERIFY(g_cppSQLite3DB.execSql(insert, {1, "1-1-1", "20-21-22", "520-1200-2000", "1.0-1.5-2.0-3.0", "USD"}));
        QVERIFY(g_cppSQLite3DB.execSql(insert, {0, "2", "40", "", "", "EUR"}));
        QVERIFY(roomPowerMeter(1, record));
        QCOMPARE(record.type, 1);
        QCOMPARE(record.device_ids[2], 22);
        QCOMPARE(record.electricity_rental, 15.0f);
        QCOMPARE(fieldText(record.price_unit), QStringLiteral("USD"));
    }
};

QTEST_MAIN(TestEnergyMeterRows)
#include "tst_energymeterrows.moc"
