// The floor-heating tile against fake floor heatings: its read chain in both
// index forms, the reply forms it takes, its power and temperature commands,
// and its sentences with the project's temperature range.

#include "core/fixedtext.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialslider.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/repeats.h"
#include "tests/support/sendtimes.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/floorheatitem.h"

#include <QtTest>

#include <QThread>

#include <functional>
#include <memory>

using namespace TileBench;

using Tweak = std::function<void(AirConditionerRecord &)>;
Q_DECLARE_METATYPE(Tweak)

namespace {

const QString kC = QStringLiteral("\u00B0C");
// Long enough that an acknowledgement on a loaded machine still beats the resend.
constexpr int kCommandPeriodMs = 500;
const QString kF = QStringLiteral("\u00B0F");

AirConditionerRecord makeHeating(int channel, const Tweak &tweak = {})
{
    AirConditionerRecord r;
    r.air_conditioner_no = 2;
    r.room_id = kRoom;
    r.subnet_id = 1;
    r.device_id = 40;
    r.channel = channel;
    r.status = 1;
    r.current_temperature = 25;
    r.room_temperature = 21;
    copyToField(r.remark, QStringLiteral("Bath floor"));
    if (tweak)
        tweak(r);
    completeAirConditionerRecord(r);
    return r;
}

QString stored(const char *columns)
{
    QVariantList row;
    dbFirstRow(QStringLiteral("select %1 from tbl_air_conditioner").arg(QLatin1String(columns)), {}, row);
    QStringList values;
    for (const QVariant &value : row)
        values << value.toString();
    return values.join(',');
}

// Unit, room temperature, status, set temperature and limits of a record.
QString stateOf(const AirConditionerRecord &r)
{
    return QStringLiteral("%1,%2,%3,%4 %5..%6")
        .arg(r.temperature_unit)
        .arg(r.room_temperature)
        .arg(r.status)
        .arg(r.current_temperature)
        .arg(fieldText(r.low_limit), fieldText(r.high_limit));
}

} // namespace

class TestFloorHeatItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    FakeFloorHeat *addHeating(int index)
    {
        auto *heating = m_bus->addDevice<FakeFloorHeat>(1, 40, index);
        FakeFloorHeat::State state;
        state.room = 19;
        state.mode = 3;
        state.low = 10;
        state.high = 30;
        heating->setState(state);
        return heating;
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
        QVERIFY(setProjectRange(18, 28));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void readChain_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("commands");
        // The first heating of a device is read without index bytes.
        QTest::newRow("channel 1") << 1
                                   << QStringList{"readDeviceVersion 1/40", "readFloorHeatFunction 1/40 0",
                                                  "readFloorHeatStatus 1/40 0"};
        QTest::newRow("channel 2") << 2
                                   << QStringList{"readDeviceVersion 1/40", "readFloorHeatFunction 1/40 1",
                                                  "readFloorHeatStatus 1/40 1"};
    }

    // Version, limits, state: the set temperature shown is that of the
    // reported heating mode; the row's function becomes "0".
    void readChain()
    {
        QFETCH(int, channel);
        QFETCH(QStringList, commands);
        PollingTile::setTimerPeriod(1000);
        addHeating(channel - 1);
        const AirConditionerRecord record = makeHeating(channel);
        QVERIFY(insertClimateRow(record));
        FloorHeatItem tile(record, false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(TileBench::commands(*m_bus), commands);
        QCOMPARE(stateOf(tile.record()), QStringLiteral("0,19,1,24 10..30"));
        QCOMPARE(stored("temperature_unit,room_temperature,status,current_temperature,function,low_limit,high_limit,"
                        "version"),
                 QStringLiteral("0,19,1,24,0,10,30,V1.00"));
        QCOMPARE(logRows(), QStringList{"0|fh_Bath floor|room temperature is 19" + kC + ",setting temperature is 24" + kC});
        QCOMPARE(tile.setTemperatureLabel()->text(), "24" + kC);
        QCOMPARE(tile.slider()->slider()->minimum(), 10);
        QCOMPARE(tile.slider()->slider()->maximum(), 30);
    }

    void replyForms_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("done");
        const QString before = "0,21,1,25 0..60";
        // The forms each reply is taken in are the decoders' (tst_replydecoders);
        // here, what the tile makes of a decoded reply.
        QTest::newRow("limits") << 2 << devicePacket(1, 40, 0xA13F, bytes({1, 0xF8, 12, 32, 0, 0}))
                                << "0,21,1,25 12..32" << false;
        QTest::newRow("limits in another form") << 2 << devicePacket(1, 40, 0xA13F, bytes({0xF8, 12, 32, 0, 0}))
                                                << before << false;
        // The reported heating mode picks the set temperature; mode 0 keeps the shown one.
        QTest::newRow("state, mode 3") << 2 << devicePacket(1, 40, 0x1945, bytes({1, 1, 22, 1, 3, 20, 21, 27, 23}))
                                       << "1,22,1,27 0..60" << true;
        QTest::newRow("state, mode 0 keeps the set temperature")
            << 1 << devicePacket(1, 40, 0x1945, bytes({0, 22, 1, 0, 20, 21, 27, 23})) << "0,22,1,25 0..60" << true;
        QTest::newRow("state of another device")
            << 1 << devicePacket(1, 41, 0x1945, bytes({0, 22, 1, 1, 20, 21, 27, 23})) << before << false;
        // A set answer changes only what it reports.
        QTest::newRow("power answer") << 2 << devicePacket(1, 40, 0xE3D9, bytes({0x23, 0x14, 0}))
                                      << "0,21,0,25 0..60" << true;
        QTest::newRow("temperature answer") << 1 << devicePacket(1, 40, 0xE3D9, bytes({0x18, 23}))
                                            << "0,21,1,23 0..60" << true;
        QTest::newRow("answer of another setting") << 1 << devicePacket(1, 40, 0xE3D9, bytes({0x15, 23})) << before
                                                   << false;
    }

    // A decoded reply lands in the record; a state or set answer ends the refresh.
    void replyForms()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, packet);
        QFETCH(QString, state);
        QFETCH(bool, done);
        PollingTile::setTimerPeriod(1000);
        FloorHeatItem tile(makeHeating(channel), false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        QCOMPARE(stateOf(tile.record()), state);
        QCOMPARE(tile.isRefreshFinished(), done);
    }

    void commands_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("slider");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("state");
        QTest::newRow("power, channel 1") << 1 << false << bytes({0x14, 0, 0, 0, 1}) << "0,21,0,25 0..60";
        QTest::newRow("power, channel 2") << 2 << false << bytes({0x23, 0x14, 0}) << "0,21,0,25 0..60";
        QTest::newRow("temperature, channel 1") << 1 << true << bytes({0x18, 23, 0, 0, 1}) << "0,21,1,23 0..60";
        QTest::newRow("temperature, channel 2") << 2 << true << bytes({0x23, 0x18, 23}) << "0,21,1,23 0..60";
    }

    // The power icon and the slider send their own command form; slider
    // movements within a period give one command, a period after the last.
    void commands()
    {
        QFETCH(int, channel);
        QFETCH(bool, slider);
        QFETCH(QByteArray, content);
        QFETCH(QString, state);
        PollingTile::setTimerPeriod(kCommandPeriodMs);
        addHeating(channel - 1);
        const AirConditionerRecord record = makeHeating(channel);
        QVERIFY(insertClimateRow(record));
        FloorHeatItem tile(record, false);
        showTile(tile);
        SendTimes sends;
        if (slider) {
            tile.slider()->setValue(22);
            // Time passes without an event loop, so no timer can fire between the two movements.
            QThread::msleep(60);
            const qint64 lastMove = sends.now();
            tile.slider()->setValue(23);
            QTRY_VERIFY(tile.isRefreshFinished());
            QVERIFY(!sends.times().isEmpty());
            QVERIFY2(sends.times().first() - lastMove >= minimumPeriodNs(kCommandPeriodMs),
                     qPrintable(QStringLiteral("sent %1 ns after the last movement")
                                    .arg(sends.times().first() - lastMove)));
        } else {
            QTest::mousePress(tile.powerIcon(), Qt::LeftButton);
        }
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        // A late acknowledgement on a loaded machine brings a resend of the same command, nothing else.
        QCOMPARE(collapsedRepeats(m_bus->received()).size(), 1);
        const QByteArray frame = m_bus->received().value(0);
        QCOMPARE(frame.mid(21, 2), bytes({0xE3, 0xD8}));
        QCOMPARE(frame.mid(25, frame.size() - 27), content);
        QCOMPARE(stateOf(tile.record()), state);
        QCOMPARE(stored("status,current_temperature"), state.mid(5, 1) + ',' + state.mid(7, 2));
    }

    void sentences_data()
    {
        QTest::addColumn<Tweak>("state");
        QTest::addColumn<QString>("row");
        const QString room = "fh_Bath floor|room temperature is 21" + kC;
        // Project range 18..28 (Celsius).
        QTest::newRow("on within range") << Tweak() << "0|" + room + ",setting temperature is 25" + kC;
        QTest::newRow("above range") << Tweak([](AirConditionerRecord &r) { r.current_temperature = 29; })
                                     << "1|" + room + ",setting temperature is 29" + kC
                                            + ",the upper effective temperature limit(28" + kC + ") has been exceeded";
        QTest::newRow("below range") << Tweak([](AirConditionerRecord &r) { r.current_temperature = 17; })
                                     << "1|" + room + ",setting temperature is 17" + kC
                                            + ",the lower effective temperature limit(18" + kC + ") has been exceeded";
        QTest::newRow("off") << Tweak([](AirConditionerRecord &r) { r.status = 0; }) << "0|" + room + ",status is off";
        // Fahrenheit set temperatures are held against the range in Fahrenheit (64..82).
        QTest::newRow("Fahrenheit within range") << Tweak([](AirConditionerRecord &r) {
            r.temperature_unit = 1;
            r.room_temperature = 70;
            r.current_temperature = 77;
        }) << "0|fh_Bath floor|room temperature is 70" + kF + ",setting temperature is 77" + kF;
        QTest::newRow("Fahrenheit below range") << Tweak([](AirConditionerRecord &r) {
            r.temperature_unit = 1;
            r.room_temperature = 70;
            r.current_temperature = 60;
        }) << "1|fh_Bath floor|room temperature is 70" + kF + ",setting temperature is 60" + kF
                  + ",the lower effective temperature limit(64" + kF + ") has been exceeded";
    }

    // The status sentence, with the limit alert as a device alert.
    void sentences()
    {
        QFETCH(Tweak, state);
        QFETCH(QString, row);
        FloorHeatItem tile(makeHeating(1, state), false);
        tile.writeStatusLog();
        QCOMPARE(logRows(), QStringList{row});
    }

    // Unanswered commands give up after ten sends with one message.
    void giveUp()
    {
        FloorHeatItem tile(makeHeating(2), false);
        showTile(tile);
        QTest::mousePress(tile.powerIcon(), Qt::LeftButton);
        QTRY_COMPARE(information(), QStringList{"Bath floor lost connection"});
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(TileBench::commands(*m_bus).size(), 10);
        QCOMPARE(TileBench::commands(*m_bus).value(9), QStringLiteral("setFloorHeatPower 1/40 1,0"));
        QVERIFY(tile.isRefreshFinished());
    }

    // All On reaches only tiles on screen; off hides the slider and shows "OFF".
    void allOnAndOff()
    {
        PollingTile::setTimerPeriod(1000);
        addHeating(0);
        FloorHeatItem shown(makeHeating(1, [](AirConditionerRecord &r) { r.status = 0; }), false);
        FloorHeatItem hidden(makeHeating(1, [](AirConditionerRecord &r) {
                                 r.status = 0;
                                 r.device_id = 41;
                             }),
                             true);
        showTile(shown);
        QCOMPARE(shown.setTemperatureLabel()->text(), QStringLiteral("OFF"));
        QVERIFY(!shown.slider()->isVisibleTo(&shown));
        emit g_broadcastSocket.signalsACStatus(1);
        QTRY_VERIFY(shown.isRefreshFinished());
        QCOMPARE(TileBench::commands(*m_bus), QStringList{"setFloorHeatPower 1/40 0,1"});
        QCOMPARE(shown.record().status, 1);
        QVERIFY(shown.slider()->isVisibleTo(&shown));
        QCOMPARE(hidden.record().status, 0);
    }
};

QTEST_MAIN(TestFloorHeatItem)
#include "tst_floorheatitem.moc"
