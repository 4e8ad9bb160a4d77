// The air-conditioner tile against fake air conditioners: the read chains of
// both control types and both channel forms, the reply forms it takes, the
// state command, the universal-switch sequences as the device receives them,
// its sentences with the project's temperature range, and its look.

#include "core/fixedtext.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialslider.h"
#include "tests/support/modaldialog.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakecloudserver.h"
#include "tests/support/repeats.h"
#include "tests/support/sendtimes.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TileBench;

using Tweak = std::function<void(AirConditionerRecord &)>;
using Action = std::function<void(ACItem &)>;
// QFETCH passes its values through QVariant, so the two function types must be known to the meta
// type system before a data table can hold them as columns.
Q_DECLARE_METATYPE(Tweak)
Q_DECLARE_METATYPE(Action)

namespace {

const QString kC = QStringLiteral("\u00B0C");
const QString kF = QStringLiteral("\u00B0F");

// The basis of nearly every test: unit 1/30, on, cooling at medium speed. The four settings 26,
// 22, 25 and 27 differ from each other, so a tile that mixes up the modes shows a wrong number in
// the state text or the sentence.
AirConditionerRecord makeAc(int type, int channel, const Tweak &tweak = {})
{
    AirConditionerRecord r;
    r.air_conditioner_no = 0;
    r.air_conditioner_type = type;
    r.room_id = kRoom;
    r.subnet_id = 1;
    r.device_id = 30;
    r.channel = channel;
    r.status = 1;
    r.mode = AcModeCool;
    r.speed = FanSpeedMedium;
    r.current_cool_temperature = 26;
    r.current_heat_temperature = 22;
    r.current_auto_temperature = 25;
    r.current_dry_temperature = 27;
    r.room_temperature = 24;
    copyToField(r.remark, QStringLiteral("Hall AC"));
    // An empty std::function throws when called, and the default argument is empty.
    if (tweak)
        tweak(r);
    // Completion comes after the tweak, so it works on the values the test asked for and not on
    // the defaults above.
    completeAirConditionerRecord(r);
    return r;
}

// What the tests compare of a record: its state and texts.
QString stateOf(const AirConditionerRecord &r)
{
    // The order is status, cool, mode, speed, room, heat, auto, dry, the same as in the query of
    // storedState(), so that one expected text serves for both record and row. An untouched
    // makeAc(0, 1) gives "1,26,0,2,24,22,25,27".
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
        .arg(r.status)
        .arg(r.current_cool_temperature)
        .arg(r.mode)
        .arg(r.speed)
        .arg(r.room_temperature)
        .arg(r.current_heat_temperature)
        .arg(r.current_auto_temperature)
        .arg(r.current_dry_temperature);
}

// Picks what a row of replyForms_data() compares. A name that is not listed, "state" among them,
// falls through to the whole state text.
QString field(const AirConditionerRecord &r, const QString &name)
{
    if (name == "unit")
        return QString::number(r.temperature_unit);
    if (name == "function")
        return fieldText(r.function);
    if (name == "limits")
        return fieldText(r.low_limit) + '/' + fieldText(r.high_limit);
    if (name == "room")
        return QString::number(r.room_temperature);
    return stateOf(r);
}

// The query has no condition, so a test that uses it should insert just one air conditioner. The
// columns must stay in the order of stateOf().
QString storedState()
{
    QVariantList row;
    dbFirstRow(QStringLiteral("select status,current_cool_temperature,mode,speed,room_temperature,"
                              "current_heat_temperature,current_auto_temperature,current_dry_temperature "
                              "from tbl_air_conditioner"),
               {}, row);
    QStringList values;
    for (const QVariant &value : row)
        values << value.toString();
    return values.join(',');
}

// A column name cannot be bound as a query value, so it is put into the text of the statement;
// pass literals only.
QString storedText(const char *column)
{
    QString text;
    dbValueString(QStringLiteral("select %1 from tbl_air_conditioner").arg(QLatin1String(column)), {},
                  QLatin1String(column), text);
    return text;
}

// Differs from the default unit in its codes and limits, so an answer for the wrong index is
// noticed. The codes become flags by position, four for fan speeds and then four for modes: speeds
// 1 and 3 with modes 0 and 1 give "0_1_0_1_1_1_0_0". The limits read "18_19_20/28_29_30".
FakeAirConditioner::Unit secondUnit()
{
    FakeAirConditioner::Unit u;
    u.fanCodes = QList<int>() << 1 << 3;
    u.modeCodes = QList<int>() << 0 << 1;
    u.lows[0] = 18;
    u.lows[1] = 19;
    u.lows[2] = 20;
    u.highs[0] = 28;
    u.highs[1] = 29;
    u.highs[2] = 30;
    u.mode = AcModeHeat;
    u.speed = FanSpeedHigh;
    u.room = 21;
    u.heat = 23;
    return u;
}

QStringList times(const QString &command, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << command;
    return list;
}

// Presses the picker's item of a code once the picker is up.
void chooseInPicker(int code)
{
    // Call this before the signal that opens the picker, because the modal dialog holds up the
    // code after it until it closes. The item's signal is emitted directly, without a mouse event.
    // If no item has the code, nothing is pressed.
    whenModal<ModeSpeedSelectDlg>([code](ModeSpeedSelectDlg *dialog) {
        for (ModeSpeedItem *item : dialog->findChildren<ModeSpeedItem *>()) {
            if (item->value() == code)
                emit item->signalsPressed();
        }
    });
}

} // namespace

// Most tests are tables: a _data() slot fills the rows and the slot of the same name runs once for
// each row. In the usual course a test puts a fake device on the bus, inserts the record as a row,
// shows a tile, triggers it and waits for isRefreshFinished(). It then compares the commands the
// gateway got, the record, the stored row and the log.
class TestACItem : public QObject
{
    Q_OBJECT

private:
    // The fake gateway of the current test row, made in init() and dropped in cleanup(). A test
    // that adds no device to it gets no answers, which giveUp() depends on.
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    // The link is opened once for the whole program. If this fails, Qt Test runs none of the test
    // functions.
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    // Runs before each table row, not just once per function. The range 20 to 35 holds the
    // settings that the logged sentences of the bus tests contain, 22 to 26, so these are logged
    // without a limit alert; sentences() sets a narrower range of its own.
    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        QVERIFY(setProjectRange(20, 35));
    }

    // Qt Test calls this after a failed test too, so the gateway does not stay on into the next
    // row.
    void cleanup()
    {
        m_bus.reset();
    }

    // The command lists are exact, in order and without repeats. Channel 2 is read with index 1,
    // the channel minus one. The type 1 row never asks for function or limits, so its zeros and
    // "17_17_17/30_30_30" are what the unit has without any answer; of its state only the room
    // temperature changes, from 24 to the sensor's 19.
    void readChain_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sentence");

        // The first air conditioner of a device is read without index bytes, in the plain forms.
        QTest::newRow("type 0, channel 1")
            << 0 << 1
            << QStringList{"readDeviceVersion 1/30", "readTemperatureUnit 1/30", "readAcFunctionNoChannel 1/30",
                           "readAcLimitsNoChannel 1/30", "readAcStatusNoChannel 1/30"}
            << "1_1_1_1_1_1_1_1" << "16_17_18/30_31_32" << "1,26,0,2,24,22,25,27"
            << "0|ac_Hall AC|room temperature is 24" + kC + ",cool mode,setting temperature is 26" + kC
                   + ",medium speed";
        // The second carries its index and is answered in the channel form.
        QTest::newRow("type 0, channel 2")
            << 0 << 2
            << QStringList{"readDeviceVersion 1/30", "readTemperatureUnit 1/30", "readAcFunction 1/30 1",
                           "readAcLimits 1/30 1", "readAcStatus 1/30 1"}
            << "0_1_0_1_1_1_0_0" << "18_19_20/28_29_30" << "1,26,1,1,21,23,25,27"
            << "0|ac_Hall AC|room temperature is 21" + kC + ",heat mode,setting temperature is 23" + kC
                   + ",high speed";
        // Universal-switch units only tell their room temperature; their row is their state.
        QTest::newRow("type 1")
            << 1 << 1
            << QStringList{"readDeviceVersion 1/30", "readTemperatureUnit 1/30", "readTemperatureSensor 1/30"}
            << "0_0_0_0_0_0_0_0" << "17_17_17/30_30_30" << "1,26,0,2,19,22,25,27" << QString();
    }

    // A refresh walks the chain of its control type, each answer sending the
    // next read at once; what it learns lands in the record, the row and the log.
    void readChain()
    {
        QFETCH(int, type);
        QFETCH(int, channel);
        QFETCH(QStringList, commands);
        QFETCH(QString, function);
        QFETCH(QString, limits);
        QFETCH(QString, state);
        QFETCH(QString, sentence);
        // A second is long beside the time an answer takes on loopback, so a timer does not add a
        // repeated read to the exact list below.
        PollingTile::setTimerPeriod(1000);
        auto *device = m_bus->addDevice<FakeAirConditioner>(1, 30);
        // Both units are filled whatever the channel, so that a tile asking for the wrong index
        // gets valid but different values and fails the comparison.
        device->setUnit(0, FakeAirConditioner::Unit());
        device->setUnit(1, secondUnit());
        device->setSensorTemperature(19);
        const AirConditionerRecord record = makeAc(type, channel);
        // The row goes in before the refresh, since storedState() and storedText() read the
        // results back from it.
        QVERIFY(insertClimateRow(record));
        ACItem tile(record, false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        // Leaves time for a command too many to reach the gateway, where the comparison of the
        // whole list would show it.
        QTest::qWait(30);

        // The fetched variable commands hides the function of that name, hence the qualified call.
        QCOMPARE(TileBench::commands(*m_bus), commands);
        const AirConditionerRecord got = tile.record();
        QCOMPARE(fieldText(got.function), function);
        QCOMPARE(field(got, "limits"), limits);
        QCOMPARE(stateOf(got), state);
        QCOMPARE(storedState(), state);
        QCOMPARE(storedText("function"), function);
        QCOMPARE(storedText("low_limit") + '/' + storedText("high_limit"), limits);
        QCOMPARE(storedText("version"), QStringLiteral("V1.00"));
        QCOMPARE(dbValueInt(QStringLiteral("select original_type from tbl_air_conditioner"), {},
                            QStringLiteral("original_type")),
                 0x0270);
        // The type 1 row has an empty sentence, which stands for a log without entries.
        QCOMPARE(logRows(), sentence.isEmpty() ? QStringList() : QStringList{sentence});
        QVERIFY(information().isEmpty());
    }

    // Each row delivers one packet to a waiting tile and names the field to look at, its value
    // afterwards and whether the packet ends the refresh. Rows with a packet the tile must not
    // take expect the value the record had before.
    void replyForms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("done");

        const QString noFunction = "0_0_0_0_0_0_0_0";
        const QString noLimits = "0_0_0/60_60_60";
        // "before" is the state of an untouched makeAc() record; "after" is what the bytes in
        // "fields" make of it.
        const QString before = "1,26,0,2,24,22,25,27";
        const QString after = "1,28,1,2,20,21,23,19";
        // In order: status 1, cool 28, mode and speed in one byte, a zero, room 20, heat 21, a
        // zero, auto 23, dry 19 and a zero. The byte 0x12 splits into mode 1 and speed 2, so the
        // state becomes "1,28,1,2,20,21,23,19".
        const QByteArray fields = bytes({1, 28, 0x12, 0, 20, 21, 0, 23, 19, 0});

        // The forms each reply is taken in are the decoders' (tst_replydecoders);
        // here, what the tile makes of a decoded reply, by its control type.
        QTest::newRow("unit") << 0 << 1 << 5 << devicePacket(1, 30, 0xE121, bytes({1})) << "unit" << "1" << false;
        // The unit starts at 5, which neither a Celsius nor a Fahrenheit reply would leave behind,
        // so a record that was not touched can be told from one reset to 0.
        QTest::newRow("empty unit reply") << 0 << 1 << 5 << devicePacket(1, 30, 0xE121, QByteArray()) << "unit"
                                          << "5" << false;
        // The reply itself is good but comes from 1/31, while the tile stands for 1/30.
        QTest::newRow("unit of another device") << 0 << 1 << 5 << devicePacket(1, 31, 0xE121, bytes({1})) << "unit"
                                                << "5" << false;

        // After 0xF8 comes index 1, which is channel 2. The next eight bytes are the flags as they
        // stand, giving "1_1_0_0_1_0_1_0"; the last two are not part of the text.
        QTest::newRow("function, channel form")
            << 0 << 2 << 0 << devicePacket(1, 30, 0xE125, bytes({0xF8, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0})) << "function"
            << "1_1_0_0_1_0_1_0" << false;
        // Counted code lists name only what is supported.
        QTest::newRow("function, plain form")
            << 0 << 1 << 0 << devicePacket(1, 30, 0xE125, bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0})) << "function"
            << "0_1_0_1_1_0_0_1" << false;
        // These are the eleven bytes of the row before with one zero added. The plain form is
        // taken by its exact length, so twelve bytes leave the function as it was.
        QTest::newRow("function in another form")
            << 0 << 1 << 0 << devicePacket(1, 30, 0xE125, bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0, 0})) << "function"
            << noFunction << false;
        QTest::newRow("function to a type 1 unit")
            << 1 << 1 << 0 << devicePacket(1, 30, 0xE125, bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0})) << "function"
            << noFunction << false;

        // Behind 0xF8 and the index the limits come in pairs of low and high: 16 and 30, 17 and
        // 31, 18 and 32. The record keeps the lows and the highs in separate texts, "16_17_18" and
        // "30_31_32".
        QTest::newRow("limits") << 0 << 2 << 0
                                << devicePacket(1, 30, 0x1901, bytes({0xF8, 1, 16, 30, 17, 31, 18, 32, 0, 0}))
                                << "limits" << "16_17_18/30_31_32" << false;
        // The same pairs without 0xF8 and the index are not taken for channel 2, so the limits
        // stay at 0 and 60.
        QTest::newRow("limits in another form")
            << 0 << 2 << 0 << devicePacket(1, 30, 0x1901, bytes({16, 30, 17, 31, 18, 32, 0, 0, 0})) << "limits"
            << noLimits << false;
        QTest::newRow("limits to a type 1 unit")
            << 1 << 1 << 0 << devicePacket(1, 30, 0x1901, bytes({16, 30, 17, 31, 18, 32, 0, 0, 0})) << "limits"
            << "17_17_17/30_30_30" << false;

        // The state is the last answer in the chain of a type 0 unit, so it ends the refresh even
        // though none of the earlier reads was answered.
        QTest::newRow("state") << 0 << 2 << 0 << devicePacket(1, 30, 0xE0ED, bytes({0xF8, 1}) + fields) << "state"
                               << after << true;
        // Without the two leading bytes this is the form for channel 1, which
        // twoRepliesInOneRead() delivers with success; a tile on channel 2 leaves it alone.
        QTest::newRow("state in another form") << 0 << 2 << 0 << devicePacket(1, 30, 0xE0ED, fields) << "state"
                                               << before << false;
        QTest::newRow("state to a type 1 unit") << 1 << 1 << 0 << devicePacket(1, 30, 0xE0ED, fields) << "state"
                                                << before << false;
        // The answer to a set command carries 0xF8 but no index. It is taken as a full state and
        // ends the waiting, here without a command having been sent.
        QTest::newRow("set answer") << 0 << 1 << 0 << devicePacket(1, 30, 0xE0EF, bytes({0xF8}) + fields) << "state"
                                    << after << true;
        QTest::newRow("set answer to a type 1 unit")
            << 1 << 1 << 0 << devicePacket(1, 30, 0xE0EF, bytes({0xF8}) + fields) << "state" << before << false;

        // The second byte is signed: 0xFB is 251, which reads as -5.
        QTest::newRow("room sensor") << 1 << 1 << 0 << devicePacket(1, 30, 0xE3E8, bytes({0, 0xFB})) << "room" << "-5"
                                     << true;
        // The sensor reports Celsius and the record keeps its own unit: -5 x 9 / 5 + 32 = 23.
        QTest::newRow("room sensor, Fahrenheit unit") << 1 << 1 << 1 << devicePacket(1, 30, 0xE3E8, bytes({0, 0xFB}))
                                                      << "room" << "23" << true;
        // The first byte must be 0; with a 1 there the 20 is not taken and the room stays at 24.
        QTest::newRow("room sensor in another form") << 1 << 1 << 0 << devicePacket(1, 30, 0xE3E8, bytes({1, 20}))
                                                     << "room" << "24" << false;
        // A type 0 unit takes its room temperature from the state reply, so a sensor reply neither
        // changes it nor ends the refresh.
        QTest::newRow("room sensor to a type 0 unit") << 0 << 1 << 0 << devicePacket(1, 30, 0xE3E8, bytes({0, 20}))
                                                      << "room" << "24" << false;
    }

    // A decoded reply lands in the record, as far as the control type takes it.
    void replyForms()
    {
        QFETCH(int, type);
        QFETCH(int, channel);
        QFETCH(int, unit);
        QFETCH(QByteArray, packet);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, done);
        // No device is on the bus, so the delivered packet is the only answer. The long period
        // keeps the tile from repeating its read or giving up before the comparison.
        PollingTile::setTimerPeriod(1000);
        ACItem tile(makeAc(type, channel, [unit](AirConditionerRecord &r) { r.temperature_unit = unit; }), false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        // The global function is meant, because the fetched variable field hides it. No event loop
        // runs between deliver() and this line, so the tile has to take the packet while the
        // signal is being emitted.
        QCOMPARE(::field(tile.record(), field), value);
        QCOMPARE(tile.isRefreshFinished(), done);
    }

    void twoRepliesInOneRead_data()
    {
        QTest::addColumn<bool>("overTcp");
        QTest::newRow("one read from the cloud server") << true;
        QTest::newRow("one delivered buffer") << false;
    }

    // Two replies that arrive together are both taken, each by its own length.
    void twoRepliesInOneRead()
    {
        QFETCH(bool, overTcp);
        PollingTile::setTimerPeriod(1000);
        // The first reply carries only the unit and the second only the state. A reader that stops
        // after the first packet, or skips it, therefore fails one of the two comparisons below.
        const QByteArray both = devicePacket(1, 30, 0xE121, bytes({1}))
            + devicePacket(1, 30, 0xE0ED, bytes({1, 28, 0x12, 0, 20, 21, 0, 23, 19, 0}));
        FakeCloudServer server;
        // The server must be listening before openNetwork(), and the two globals must be set by
        // then, as the link is opened anew for the cloud mode. The delivered buffer needs none of
        // this and goes in through the link's signal.
        if (overTcp) {
            g_networkType = 1;
            g_serverIp = QStringLiteral("127.0.0.2");
            QVERIFY(server.listen(QHostAddress(g_serverIp)));
            QVERIFY(g_broadcastSocket.openNetwork());
            QVERIFY(server.waitForClient());
        }
        ACItem tile(makeAc(0, 1), false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        if (overTcp)
            server.sendToClient(both);
        else
            deliver(both);
        // Over TCP the bytes come in through the event loop, so the result has to be waited for;
        // the delivered buffer has been handled by now.
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(tile.record().temperature_unit, 1);
        QCOMPARE(stateOf(tile.record()), QStringLiteral("1,28,1,2,20,21,23,19"));
        // The link and the mode are global and outlive this test, so the DNS-server mode is put
        // back for the tests after it.
        if (overTcp) {
            g_networkType = 2;
            QVERIFY(g_broadcastSocket.openNetwork());
        }
    }

    // The status is 0 since the press switches off a unit that was on. Mode 0 and speed 2 share
    // one byte, 0 x 16 + 2 = 0x02. The command text lists them separately and leaves out the
    // constant 1 and the closing 0 that the content holds. Channel 2 goes out as index 1.
    void stateCommand_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("content");
        // Status, cool, mode x 16 + speed, 1, heat, auto, dry, 0; with channel 2 the index first.
        QTest::newRow("channel 1") << 1 << "setAcStatusNoChannel 1/30 0,26,0,2,22,25,27"
                                   << bytes({0, 26, 0x02, 1, 22, 25, 27, 0});
        QTest::newRow("channel 2") << 2 << "setAcStatus 1/30 1,0,26,0,2,22,25,27"
                                   << bytes({1, 0, 26, 0x02, 1, 22, 25, 27, 0});
    }

    // The power icon sends the whole state once; the acknowledgement ends it
    // and is stored and logged.
    void stateCommand()
    {
        QFETCH(int, channel);
        QFETCH(QString, command);
        QFETCH(QByteArray, content);
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeAirConditioner>(1, 30);
        const AirConditionerRecord record = makeAc(0, channel);
        QVERIFY(insertClimateRow(record));
        ACItem tile(record, false);
        showTile(tile);
        // The press alone triggers the command; no release is sent.
        QTest::mousePress(tile.powerIcon(), Qt::LeftButton);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(TileBench::commands(*m_bus), QStringList{command});
        // The content starts at byte 25 of the packet. Two bytes more are taken and cut off again,
        // so a packet that ends right after its content comes out too short and fails. With 8
        // bytes of content this takes bytes 25 to 34 and compares 25 to 32. If nothing was
        // received, value(0) gives an empty array instead of an assertion.
        QCOMPARE(m_bus->received().value(0).mid(25, content.size() + 2).chopped(2), content);
        QCOMPARE(tile.record().status, 0);
        // The first part of the stored state is the status.
        QCOMPARE(storedState().section(',', 0, 0), QStringLiteral("0"));
        QCOMPARE(logRows(), QStringList{"0|ac_Hall AC|room temperature is 24" + kC + ",status is off"});
    }

    // Slider movements within a period give one command, one period after the last.
    void sliderSendsOnceAfterItSettles()
    {
        // Hides the shared constant of the same name. The period has to be well above the 60 ms
        // pause between the two movements.
        constexpr int kPeriodMs = 500;
        PollingTile::setTimerPeriod(kPeriodMs);
        m_bus->addDevice<FakeAirConditioner>(1, 30);
        ACItem tile(makeAc(0, 1), false);
        showTile(tile);
        SendTimes sends;
        tile.slider()->setValue(23);
        // Time passes without an event loop, so no timer can fire between the two movements.
        QThread::msleep(60);
        // Taken before the second movement. If that movement did not restart the timer, the
        // command would go out about 440 ms after this point, 60 ms short of a period.
        const qint64 lastMove = sends.now();
        tile.slider()->setValue(24);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        // A late acknowledgement on a loaded machine brings a resend of the same command, nothing else.
        QCOMPARE(collapsedRepeats(TileBench::commands(*m_bus)), QStringList{"setAcStatusNoChannel 1/30 1,24,0,2,22,25,27"});
        QCOMPARE(sends.times().size(), 1);
        QVERIFY2(sends.times().first() - lastMove >= minimumPeriodNs(kPeriodMs),
                 qPrintable(QStringLiteral("sent %1 ns after the last movement").arg(sends.times().first() - lastMove)));
    }

    // Both unanswered rows expect the same command ten times over: a command is repeated with the
    // state it was first sent with, status 0, and is not toggled again by a repeat.
    void giveUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unanswered refresh") << 0 << false << times("readDeviceVersion 1/30", 10)
                                            << QStringList{"Hall AC lost connection"};
        QTest::newRow("unanswered command") << 0 << true
                                            << times("setAcStatusNoChannel 1/30 0,26,0,2,22,25,27", 10)
                                            << QStringList{"Hall AC lost connection"};
        // A control type the tile cannot speak has nothing to wait for.
        QTest::newRow("unknown type, refresh") << 5 << false << QStringList() << QStringList();
        QTest::newRow("unknown type, command") << 5 << true << QStringList() << QStringList();
    }

    // Ten unanswered sends, then one message; an unknown type ends at once.
    void giveUp()
    {
        QFETCH(int, type);
        QFETCH(bool, press);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, messages);
        // No device is added, so the gateway records the commands and nobody answers them.
        ACItem tile(makeAc(type, 1), false);
        showTile(tile);
        if (press)
            QTest::mousePress(tile.powerIcon(), Qt::LeftButton);
        else
            tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        // Fourteen periods are more than a round of ten sends takes, so a second round or a second
        // message would be in the lists by now.
        QTest::qWait(14 * kPeriodMs);
        QCOMPARE(TileBench::commands(*m_bus), commands);
        QCOMPARE(information(), messages);
        QVERIFY(!tile.isPolling() && !tile.isCommanding());
    }

    // A setting is sent as a switch number: the temperature itself in cool, 20 more in heat and 40
    // more in auto, so cool 26 is 26, heat 24 is 44 and auto 25 is 65. The second unit adds 100 to
    // every number. Switch 11 turns the unit on and 10 turns it off. The switches are compared in
    // this order, and a row with no switches still expects its sentence.
    void universalSwitches_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<Tweak>("state");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QList<int>>("switches");
        QTest::addColumn<QString>("sentence");

        const Action power = [](ACItem &tile) { QTest::mousePress(tile.powerIcon(), Qt::LeftButton); };
        const QString room = "0|ac_Hall AC|room temperature is 24" + kC;
        QTest::newRow("switch on in cool, high speed")
            << 1 << Tweak([](AirConditionerRecord &r) {
                   r.status = 0;
                   r.speed = FanSpeedHigh;
               })
            << power << QList<int>{11, 12, 15, 26} << room + ",cool mode,setting temperature is 26" + kC + ",high speed";
        // Fan mode has no setting, so after the power switch just one more goes out, where cool
        // needs three.
        QTest::newRow("switch on in fan mode") << 1 << Tweak([](AirConditionerRecord &r) {
            r.status = 0;
            r.mode = AcModeFan;
        }) << power << QList<int>{11, 31} << room + ",fan mode,medium speed";
        // With the 100 of the second unit, 111 is power on and 142 is the heat setting: 100 + 20 +
        // 22.
        QTest::newRow("second unit on in heat, auto speed") << 2 << Tweak([](AirConditionerRecord &r) {
            r.status = 0;
            r.mode = AcModeHeat;
            r.speed = FanSpeedAuto;
        }) << power << QList<int>{111, 132, 136, 142} << room + ",heat mode,setting temperature is 22" + kC + ",auto speed";
        QTest::newRow("switch off") << 1 << Tweak() << power << QList<int>{10} << room + ",status is off";
        // The picker's answer is arranged before the mode item is pressed. A change of mode sends
        // the setting of the new mode along, 40 + 25 = 65, but not the speed.
        QTest::newRow("mode to auto") << 1 << Tweak() << Action([](ACItem &tile) {
            chooseInPicker(AcModeAuto);
            emit tile.modeItem()->signalsPressed();
        }) << QList<int>{52, 65} << room + ",auto mode,setting temperature is 25" + kC + ",medium speed";
        QTest::newRow("speed to low") << 1 << Tweak() << Action([](ACItem &tile) {
            chooseInPicker(FanSpeedLow);
            emit tile.speedItem()->signalsPressed();
        }) << QList<int>{13} << room + ",cool mode,setting temperature is 26" + kC + ",low speed";
        // The new speed still lands in the record and the log; only the panel is not told.
        QTest::newRow("speed in fan mode sends nothing")
            << 1 << Tweak([](AirConditionerRecord &r) { r.mode = AcModeFan; }) << Action([](ACItem &tile) {
                   chooseInPicker(FanSpeedLow);
                   emit tile.speedItem()->signalsPressed();
               })
            << QList<int>{} << room + ",fan mode,low speed";
        QTest::newRow("slider in heat") << 1 << Tweak([](AirConditionerRecord &r) { r.mode = AcModeHeat; })
                                        << Action([](ACItem &tile) { tile.slider()->setValue(24); }) << QList<int>{44}
                                        << room + ",heat mode,setting temperature is 24" + kC + ",medium speed";
        // In dry mode the slider moves the cool setting, and the sentence names the cool mode, so
        // it reports 24 although no switch was sent.
        QTest::newRow("slider in dry sends nothing")
            << 1 << Tweak([](AirConditionerRecord &r) { r.mode = AcModeDry; })
            << Action([](ACItem &tile) { tile.slider()->setValue(24); }) << QList<int>{}
            << room + ",cool mode,setting temperature is 24" + kC + ",medium speed";
    }

    // A universal-switch unit tells the panel switch by switch, 50 ms apart,
    // and keeps its state in its row.
    void universalSwitches()
    {
        QFETCH(int, channel);
        QFETCH(Tweak, state);
        QFETCH(Action, action);
        QFETCH(QList<int>, switches);
        QFETCH(QString, sentence);
        // The device runs in a thread of its own, so it sees the pauses the tile makes.
        m_bus.reset();
        QThread thread;
        thread.start();
        // Made without a parent, as an object with one cannot be moved to another thread. The
        // device is added first, while the bus still belongs to this thread.
        auto *bus = new FakeInstallation;
        auto *device = bus->addDevice<FakeAirConditioner>(1, 30);
        bus->moveToThread(&thread);
        bool listening = false;
        // The bus has to open its sockets in the thread that will serve them. The blocking call
        // returns after the lambda has run, so "listening" can be captured by reference and read
        // right away. Such a call from the bus's own thread would deadlock.
        QMetaObject::invokeMethod(
            bus, [&] { listening = bus->listen(QHostAddress(QString::fromLatin1(kGateway))); },
            Qt::BlockingQueuedConnection);
        QVERIFY(listening);

        const AirConditionerRecord record = makeAc(1, channel, state);
        QVERIFY(insertClimateRow(record));
        // What the device has received, read in its own thread.
        const auto received = [bus, device] {
            QList<FakeAirConditioner::Switch> list;
            QMetaObject::invokeMethod(bus, [&list, device] { list = device->switches(); },
                                      Qt::BlockingQueuedConnection);
            return list;
        };
        QList<qint64> sentAt;
        {
            // The inner scope ends the tile and the time recorder while the bus is still there;
            // only the send times are carried out of it.
            SendTimes sends;
            ACItem tile(record, false);
            showTile(tile);
            action(tile);
            // For rows without switches this holds at once, so the wait after it is what gives a
            // stray switch the chance to arrive.
            QTRY_COMPARE(received().size(), switches.size());
            QTest::qWait(50);
            sentAt = sends.times();
        }
        // Must be read before the next line deletes the bus and its device.
        const QList<FakeAirConditioner::Switch> got = received();
        // The bus is deleted in the thread it lives in, and before quit(), because a blocking call
        // to a thread whose event loop has ended would never return.
        QMetaObject::invokeMethod(bus, [bus] { delete bus; }, Qt::BlockingQueuedConnection);
        thread.quit();
        // A QThread must not be destroyed while it is still running.
        thread.wait();

        QList<int> numbers;
        for (const FakeAirConditioner::Switch &s : got)
            numbers << s.number;
        QCOMPARE(numbers, switches);
        // Sent at least 50 ms apart, so a burst fails; how late the device's
        // thread wakes on a busy machine does not count.
        QCOMPARE(sentAt.size(), switches.size());
        // Starts at the second send, so rows with one switch or none have no gap to check. The
        // times are in nanoseconds, hence the factor: 50 ms are 50000000.
        for (int i = 1; i < sentAt.size(); ++i) {
            const qint64 gap = sentAt[i] - sentAt[i - 1];
            QVERIFY2(gap >= qint64(ACItem::kSwitchPauseMs) * 1000000,
                     qPrintable(QStringLiteral("gap %1 ns").arg(gap)));
        }
        QCOMPARE(logRows(), QStringList{sentence});
    }

    // The digit in front is the log type, 0 for a plain status and 1 for an alert. Only the
    // setting of the mode in use is held against the range, and it is named in the sentence right
    // before the alert.
    void sentences_data()
    {
        QTest::addColumn<Tweak>("state");
        QTest::addColumn<QString>("row");
        const QString room = "ac_Hall AC|room temperature is 24" + kC;
        // Project range 18..28 (Celsius).
        QTest::newRow("cool within range") << Tweak() << "0|" + room + ",cool mode,setting temperature is 26" + kC + ",medium speed";
        // 30 is above the upper limit of 28, so the row becomes an alert and quotes the limit, not
        // the amount by which it is exceeded.
        QTest::newRow("cool above range") << Tweak([](AirConditionerRecord &r) { r.current_cool_temperature = 30; })
                                          << "1|" + room + ",cool mode,setting temperature is 30" + kC
                                                 + ",the upper effective temperature limit(28" + kC
                                                 + ") has been exceeded,medium speed";
        // Heat at 16 is below 18. The cool setting of 26 stays within the range and plays no part
        // here.
        QTest::newRow("heat below range") << Tweak([](AirConditionerRecord &r) {
            r.mode = AcModeHeat;
            r.current_heat_temperature = 16;
        }) << "1|" + room + ",heat mode,setting temperature is 16" + kC + ",the lower effective temperature limit(18" + kC
                  + ") has been exceeded,medium speed";
        QTest::newRow("auto") << Tweak([](AirConditionerRecord &r) { r.mode = AcModeAuto; })
                              << "0|" + room + ",auto mode,setting temperature is 25" + kC + ",medium speed";
        QTest::newRow("fan") << Tweak([](AirConditionerRecord &r) { r.mode = AcModeFan; })
                             << "0|" + room + ",fan mode,medium speed";
        QTest::newRow("dry counts as cool") << Tweak([](AirConditionerRecord &r) { r.mode = AcModeDry; })
                                            << "0|" + room + ",cool mode,setting temperature is 26" + kC + ",medium speed";
        QTest::newRow("unknown speed is auto") << Tweak([](AirConditionerRecord &r) { r.speed = 7; })
                                               << "0|" + room + ",cool mode,setting temperature is 26" + kC + ",auto speed";
        QTest::newRow("off") << Tweak([](AirConditionerRecord &r) { r.status = 0; }) << "0|" + room + ",status is off";
        // A Fahrenheit unit is held against the range in Fahrenheit (64..82).
        QTest::newRow("Fahrenheit within range") << Tweak([](AirConditionerRecord &r) {
            r.temperature_unit = 1;
            r.room_temperature = 75;
            r.current_cool_temperature = 79;
        }) << "0|ac_Hall AC|room temperature is 75" + kF + ",cool mode,setting temperature is 79" + kF + ",medium speed";
        // 28 degrees Celsius are 82.4 Fahrenheit, quoted as 82, and 86 is above that. In the row
        // before, 79 passes, which it would not if it were compared with the Celsius limit of 28.
        QTest::newRow("Fahrenheit above range") << Tweak([](AirConditionerRecord &r) {
            r.temperature_unit = 1;
            r.room_temperature = 75;
            r.current_cool_temperature = 86;
        }) << "1|ac_Hall AC|room temperature is 75" + kF + ",cool mode,setting temperature is 86" + kF
                  + ",the upper effective temperature limit(82" + kF + ") has been exceeded,medium speed";
    }

    // The status sentence, with the limit alert as a device alert.
    void sentences()
    {
        QFETCH(Tweak, state);
        QFETCH(QString, row);
        // Replaces the range that init() set, before the tile is made.
        QVERIFY(setProjectRange(18, 28));
        ACItem tile(makeAc(0, 1, state), false);
        // Called directly on a tile that is not shown, so the sentence is tested without any bus
        // traffic.
        tile.writeStatusLog();
        QCOMPARE(logRows(), QStringList{row});
    }

    // All On reaches only tiles on screen; a hidden overlay tile keeps its state.
    void allOnReachesVisibleTilesOnly()
    {
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeAirConditioner>(1, 30);
        const Tweak off = [](AirConditionerRecord &r) { r.status = 0; };
        ACItem shown(makeAc(0, 1, off), false);
        // Sits on channel 2, so a command from it would read "setAcStatus 1/30 1,..." and could
        // not be mistaken for the one expected from the visible tile.
        ACItem hidden(makeAc(0, 2, off), true);
        showTile(shown);
        // The argument is the status to set, and the visible tile sends it as the first value of
        // its command.
        emit g_broadcastSocket.signalsACStatus(1);
        QTRY_VERIFY(shown.isRefreshFinished());
        QCOMPARE(TileBench::commands(*m_bus), QStringList{"setAcStatusNoChannel 1/30 1,26,0,2,22,25,27"});
        QCOMPARE(hidden.record().status, 0);
    }

    // The power icon turns 0 into 1 and any other status into 0.
    void powerIconToggles_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("after");
        QTest::newRow("off") << 0 << 1;
        QTest::newRow("on") << 1 << 0;
        QTest::newRow("odd value") << 2 << 0;
    }
    // No device answers and nothing is waited for: the record has to change with the press itself,
    // ahead of any acknowledgement.
    void powerIconToggles()
    {
        QFETCH(int, status);
        QFETCH(int, after);
        ACItem tile(makeAc(0, 1, [status](AirConditionerRecord &r) { r.status = status; }), false);
        showTile(tile);
        QTest::mousePress(tile.powerIcon(), Qt::LeftButton);
        QCOMPARE(tile.record().status, after);
    }

    // The range column reads the slider's ends. In fan mode and when off the slider is hidden and
    // the limits are not applied, so it shows 0..99, the default of a Qt slider, even where the
    // record has limits. Without limit texts a visible slider runs from 0 to 60.
    void look_data()
    {
        QTest::addColumn<Tweak>("state");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("roomShown");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("sliderShown");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("itemsShown");
        // Each text holds one number per mode, cool first and heat second: cool gives 16..30 and
        // heat 17..31. Dry uses the cool pair.
        const Tweak limits = [](AirConditionerRecord &r) {
            copyToField(r.low_limit, QStringLiteral("16_17_18"));
            copyToField(r.high_limit, QStringLiteral("30_31_32"));
        };
        QTest::newRow("cool") << limits << "Room 24" + kC << true << "26" + kC << true << "16..30" << 0 << 2 << true;
        QTest::newRow("heat") << Tweak([limits](AirConditionerRecord &r) {
            limits(r);
            r.mode = AcModeHeat;
        }) << "Room 24" + kC << true << "22" + kC << true << "17..31" << 1 << 2 << true;
        QTest::newRow("dry shows cool") << Tweak([limits](AirConditionerRecord &r) {
            limits(r);
            r.mode = AcModeDry;
        }) << "Room 24" + kC << true << "26" + kC << true << "16..30" << 0 << 2 << true;
        QTest::newRow("fan") << Tweak([limits](AirConditionerRecord &r) {
            limits(r);
            r.mode = AcModeFan;
        }) << "Room 24" + kC << true << "FAN" << false << "0..99" << 2 << 2 << true;
        QTest::newRow("off") << Tweak([](AirConditionerRecord &r) { r.status = 0; }) << "Room 24" + kC << true << "OFF"
                             << false << "0..99" << 0 << 2 << false;
        // The label gets its text even while it is hidden, so the unit can still be checked. Speed
        // 9 is not a known code and is shown as 0, the item for auto.
        QTest::newRow("room temperature hidden, Fahrenheit, odd speed") << Tweak([](AirConditionerRecord &r) {
            r.room_temperature_type = 1;
            r.temperature_unit = 1;
            r.room_temperature = 75;
            r.speed = 9;
        }) << "Room 75" + kF << false << "26" + kF << true << "0..60" << 0 << 0 << true;
        // A limit text that cannot be read narrows the range to 0.
        QTest::newRow("unreadable limits") << Tweak([](AirConditionerRecord &r) {
            copyToField(r.low_limit, QStringLiteral("x"));
            copyToField(r.high_limit, QStringLiteral("30_y"));
        }) << "Room 24" + kC << true << "26" + kC << true << "0..30" << 0 << 2 << true;
    }

    // What the tile shows of its record.
    void look()
    {
        QFETCH(Tweak, state);
        QFETCH(QString, room);
        QFETCH(bool, roomShown);
        QFETCH(QString, setting);
        QFETCH(bool, sliderShown);
        QFETCH(QString, range);
        QFETCH(int, mode);
        QFETCH(int, speed);
        QFETCH(bool, itemsShown);
        ACItem tile(makeAc(0, 1, state), false);
        showTile(tile);
        QCOMPARE(tile.size(), QSize(500, 320));
        QCOMPARE(tile.roomTemperatureLabel()->text(), room);
        // isVisibleTo() asks whether the widget would show if the tile did, so the result does not
        // depend on the state of the window.
        QCOMPARE(tile.roomTemperatureLabel()->isVisibleTo(&tile), roomShown);
        QCOMPARE(tile.temperatureIcon()->isVisibleTo(&tile), roomShown);
        QCOMPARE(tile.setTemperatureLabel()->text(), setting);
        QCOMPARE(tile.slider()->isVisibleTo(&tile), sliderShown);
        // The tile's slider is a wrapper; the range belongs to the slider inside it.
        const auto *slider = tile.slider();
        QCOMPARE(QStringLiteral("%1..%2").arg(slider->slider()->minimum()).arg(slider->slider()->maximum()), range);
        QCOMPARE(tile.modeItem()->value(), mode);
        QCOMPARE(tile.speedItem()->value(), speed);
        QCOMPARE(tile.modeItem()->isVisibleTo(&tile), itemsShown);
        QCOMPARE(tile.speedItem()->isVisibleTo(&tile), itemsShown);
        QCOMPARE(tile.powerIconPath(), tile.record().status > 0
                                           ? QStringLiteral(":/myImages/png/airConditioner/icon-ac-power-on.png")
                                           : QStringLiteral(":/myImages/png/airConditioner/icon-ac-power-off.png"));
        // A point close to the left edge at half of the tile's height of 320, clear of the texts
        // and icons, so it shows the tile's background.
        QCOMPARE(tile.grab().toImage().pixelColor(3, 160), QColor(0x3D, 0x53, 0x66));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(TestACItem)
#include "tst_acitem.moc"
