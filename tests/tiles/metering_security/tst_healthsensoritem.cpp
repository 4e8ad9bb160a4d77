// The health sensor tile: the scores at their boundaries, the health index,
// and the tile against fake sensors (its read, what it logs, the unsigned
// temperature byte, a CO grade that is not ready yet, giving up).

#include "core/fixedtext.h"
#include "core/healthsensorreading.h"
#include "material/qtmaterialstyle.h"
#include "tests/support/fakehealthsensor.h"
#include "tests/support/tilebench.h"
#include "tiles/metering_security/healthsensoritem.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace TileBench;

using ScoreFunction = std::function<int(int)>;
Q_DECLARE_METATYPE(ScoreFunction)
Q_DECLARE_METATYPE(HealthSensorReading)
Q_DECLARE_METATYPE(FakeHealthSensor::State)

namespace {

// On screen: tiles take bus traffic only then.
void showOnScreen(QWidget &tile)
{
    tile.resize(1500, 320);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
}

QStringList repeated(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

const QString kC = QStringLiteral("\u00B0C");

HealthSensorRecord sensor(int device = 70, const QString &name = QStringLiteral("Bedroom air"))
{
    HealthSensorRecord r;
    r.health_sensor_id = 1;
    r.room_id = kRoom;
    r.subnet_id = 1;
    r.device_id = device;
    copyToField(r.health_sensor_remark, name);
    return r;
}

HealthSensorReading reading(int temperature, int humidity, int noise, int co2, int voc, int co)
{
    HealthSensorReading r;
    r.temperature = temperature;
    r.humidity = humidity;
    r.noise = noise;
    r.co2Grade = co2;
    r.vocGrade = voc;
    r.coGrade = co;
    return r;
}

} // namespace

class TestHealthSensorItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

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
        m_bus.reset();
    }

    void scores_data()
    {
        QTest::addColumn<ScoreFunction>("score");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("scores");
        QTest::newRow("temperature") << ScoreFunction(healthTemperatureScore)
                                     << QList<int>{5, 6, 10, 11, 15, 16, 19, 20, 26, 27, 29, 30, 34, 35, 39, 40, 246, 255}
                                     << QList<int>{0, 25, 25, 50, 50, 75, 75, 100, 100, 75, 75, 50, 50, 25, 25, 0, 0, 0};
        QTest::newRow("humidity") << ScoreFunction(healthHumidityScore)
                                  << QList<int>{9, 10, 29, 30, 50, 51, 80, 81}
                                  << QList<int>{0, 50, 50, 100, 100, 50, 50, 0};
        QTest::newRow("noise") << ScoreFunction(healthNoiseScore)
                               << QList<int>{0, 20, 21, 100, 101, 300, 301, 500, 501, 65535}
                               << QList<int>{100, 100, 75, 75, 50, 50, 25, 25, 0, 0};
        QTest::newRow("gas grade") << ScoreFunction(healthGradeScore) << QList<int>{0, 1, 2, 3, 4, 5, 6, 255}
                                   << QList<int>{0, 100, 75, 50, 25, 0, 0, 0};
    }

    // Each score on both sides of each of its boundaries.
    void scores()
    {
        QFETCH(ScoreFunction, score);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, scores);
        QList<int> got;
        for (int value : values)
            got << score(value);
        QCOMPARE(got, scores);
    }

    void index_data()
    {
        QTest::addColumn<HealthSensorReading>("reading");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("status");
        QTest::newRow("all best, CO normal") << reading(22, 40, 15, 1, 1, 2) << 100 << "Good";
        QTest::newRow("375 / 5") << reading(17, 20, 50, 1, 2, 1) << 75 << "Good";
        QTest::newRow("all worst, CO excellent") << reading(45, 90, 600, 5, 5, 1) << 0 << "Good";
        QTest::newRow("CO low risk") << reading(22, 40, 15, 1, 1, 3) << 0 << "Bad";
        QTest::newRow("CO high risk") << reading(22, 40, 15, 1, 1, 5) << 0 << "Bad";
        // A CO grade that is not ready (0, or 6 and up) counts as bad air, whatever else reads.
        QTest::newRow("CO not ready") << reading(22, 40, 15, 1, 1, 0) << 0 << "Bad";
        QTest::newRow("CO grade 6") << reading(22, 40, 15, 1, 1, 6) << 0 << "Bad";
        QTest::newRow("CO grade 255") << reading(22, 40, 15, 1, 1, 255) << 0 << "Bad";
    }

    // The five scores' mean counts only while the CO grade is 1 or 2.
    void index()
    {
        QFETCH(HealthSensorReading, reading);
        QFETCH(int, index);
        QFETCH(QString, status);
        const HealthIndex result = healthIndexOf(reading);
        QCOMPARE(result.index, index);
        QCOMPARE(healthStatusName(result.status), status);
    }

    void replies_data()
    {
        QTest::addColumn<FakeHealthSensor::State>("state");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("good") << FakeHealthSensor::State{35, 22, 40, 1, 2, 1}
                              << "health index 90,health status Good,temp 22" + kC
                                     + ",humidity 40%,noise 35dB,co gas Excellent,co2 gas Excellent,voc gas Normal";
        // The temperature byte is unsigned: 0xF6 is 246 degrees, which scores 0.
        QTest::newRow("byte 0xF6") << FakeHealthSensor::State{600, 0xF6, 90, 3, 4, 2}
                                   << "health index 15,health status Good,temp 246" + kC
                                      + ",humidity 90%,noise 600dB,co gas Normal,co2 gas Low Risk,voc gas Med Risk";
        // A CO grade not ready: only the grade's name says so, the status is "Bad".
        QTest::newRow("CO not ready") << FakeHealthSensor::State{35, 22, 40, 1, 1, 0}
                                      << "health index 0,health status Bad,temp 22" + kC
                                             + ",humidity 40%,noise 35dB,co gas Not Ready,co2 gas Excellent,"
                                               "voc gas Excellent";
        QTest::newRow("CO high risk") << FakeHealthSensor::State{35, 22, 40, 9, 1, 5}
                                      << "health index 0,health status Bad,temp 22" + kC
                                             + ",humidity 40%,noise 35dB,co gas High Risk,co2 gas Not Ready,"
                                               "voc gas Excellent";
    }

    // One read, no firmware read before it; the reply is graded and logged once.
    void replies()
    {
        QFETCH(FakeHealthSensor::State, state);
        QFETCH(QString, sentence);
        PollingTile::setTimerPeriod(kNoResendMs);
        m_bus->addDevice<FakeHealthSensor>(1, 70)->setState(state);
        HealthSensorItem tile(sensor());
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.dataReceived());
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(commands(*m_bus), QStringList{"readHealthSensor 1/70"});
        QCOMPARE(tile.reading().temperature, state.temperature);
        QCOMPARE(logRows(), QStringList{"0|health_sensor_Bedroom air|" + sentence});
        // Read again unchanged: no second sentence.
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.dataReceived());
        QCOMPARE(logRows().size(), 1);
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(!tile.dataReceived());
        QCOMPARE(tile.healthIndex().index, 0);
    }

    void ignored_data()
    {
        QTest::addColumn<QByteArray>("packet");
        const QByteArray content = bytes({0x14, 0x00, 0xF8}) + QByteArray(31, '\1');
        QTest::newRow("another sensor") << devicePacket(1, 71, 0x2025, content);
        QTest::newRow("another opcode") << devicePacket(1, 70, 0x2021, content);
        QTest::newRow("another query") << devicePacket(1, 70, 0x2025, bytes({0x60, 0x00, 0xF8}) + content.mid(3));
        QTest::newRow("no success byte") << devicePacket(1, 70, 0x2025, bytes({0x14, 0x00, 0xF5}) + content.mid(3));
    }

    // What is not this sensor's health reply leaves the tile waiting.
    void ignored()
    {
        QFETCH(QByteArray, packet);
        PollingTile::setTimerPeriod(1000);
        HealthSensorItem tile(sensor());
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        QVERIFY(!tile.dataReceived());
        QVERIFY(logRows().isEmpty());
    }

    void nameCutByItsField_data()
    {
        QTest::addColumn<QString>("name");
        // A name the field holds whole ends where it ends.
        QTest::newRow("a whole name") << "Bedroom air";
        // Cut by the record's 128-byte field: the rest fitted half the tile and showed no sign of the cut.
        QTest::newRow("200 Latin letters") << QStringLiteral("Bedroom air quality of the east wing ").repeated(6);
        // Two-byte letters: 63 of them fill 126 bytes, the next one did not fit.
        QTest::newRow("Hebrew past 127 bytes")
            << QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\xa9\xd7\x99\xd7\xa0\xd7\x94 ").repeated(12);
        // Three-byte characters: 42 of them fill 126 bytes.
        QTest::newRow("Chinese past 127 bytes") << QString::fromUtf8("\xe5\x8d\xa7\xe5\xae\xa4").repeated(40);
    }

    // A name the record's field cut ends in an ellipsis on the tile, however much room is left beside
    // it: the drawn name reaches an ellipsis' width past what the field holds.
    void nameCutByItsField()
    {
        QFETCH(QString, name);
        const HealthSensorRecord record = sensor(70, name);
        const QString held = fieldText(record.health_sensor_remark);
        const bool cut = held != name;
        HealthSensorItem tile(record);
        HealthSensorItem unnamed(sensor(70, QString()));
        for (HealthSensorItem *item : {&tile, &unnamed})
            item->resize(1800, 320);
        const QImage named = tile.grab().toImage();
        const QImage bare = unnamed.grab().toImage();
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8), &tile);
        // The name's line: the rightmost pixel that the name changed.
        int inkEnd = -1;
        for (int y = 0; y < metrics.height(); ++y) {
            for (int x = 0; x < named.width(); ++x) {
                if (named.pixel(x, y) != bare.pixel(x, y))
                    inkEnd = qMax(inkEnd, x);
            }
        }
        // Where the held text alone ends, in the tile's own font.
        const int heldEnd = 20 + metrics.horizontalAdvance(held);
        const int ellipsis = metrics.horizontalAdvance(QChar(0x2026));
        // The held text fits the tile with room to spare.
        QVERIFY(heldEnd + 2 * ellipsis < tile.width());
        const QString ends = QStringLiteral("%1 %2").arg(inkEnd).arg(heldEnd);
        if (cut)
            QVERIFY2(inkEnd > heldEnd + ellipsis / 2, qPrintable(ends));
        else
            QVERIFY2(inkEnd <= heldEnd + ellipsis / 2, qPrintable(ends));
    }

    // Ten unanswered reads, then the sensor's name with "lost connection", once.
    void giveUp()
    {
        HealthSensorItem tile(sensor(72, QStringLiteral("Nursery")));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Nursery lost connection"});
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(commands(*m_bus), repeated(10, QStringLiteral("readHealthSensor 1/72")));
        QVERIFY(tile.isRefreshFinished());
    }
};

QTEST_MAIN(TestHealthSensorItem)
#include "tst_healthsensoritem.moc"
