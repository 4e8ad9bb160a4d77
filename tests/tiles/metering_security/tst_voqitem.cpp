// The VOQ point tile: the reading each kind takes from its replies (analogue
// scaling, signed temperatures, dry contacts on the two module layouts,
// outputs), its read and sentence per kind against a fake module, the texts
// a stop resets to, and points that can give no reading.

#include "core/voqreading.h"
#include "tests/support/fakevoqmodule.h"
#include "tests/support/tilebench.h"
#include "tiles/metering_security/voqitem.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace TileBench;

using Tweak = std::function<void(VoqRecord &)>;
// The metatype macro specialises a Qt template, so it stands at global scope, ahead of the
// anonymous namespace. The VoqRecord declaration is what lets replies_data() pass whole records
// through a column to QFETCH.
Q_DECLARE_METATYPE(Tweak)
Q_DECLARE_METATYPE(VoqRecord)

namespace {

QStringList repeated(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

// Builds a complete record for device 1/60 that gives a percentage from 0 to 100. The tweak runs
// last, so it overrides the defaults, and a row needs to state only what differs.
VoqRecord point(int kind, int channel = 1, const Tweak &tweak = {})
{
    VoqRecord r;
    r.voq_id = 1;
    r.voq_type = kind;
    r.subnet_id = 1;
    r.device_id = 60;
    r.channel = channel;
    r.room_id = kRoom;
    r.measure_low = 0;
    r.measure_high = 100;
    // The electrical range belongs to the kind: 12 mA on 4 to 20 gives (12 - 4) / 16 = 0.5, shown
    // as 50.00 on the 0 to 100 scale.
    r.min_value = kind == VoqCurrentInput ? 4 : 0;
    r.max_value = kind == VoqCurrentInput ? 20 : 10;
    copyToField(r.voq_remark, QStringLiteral("Tank"));
    copyToField(r.icon_name, QStringLiteral("voq_01"));
    copyToField(r.unit, QStringLiteral("%"));
    copyToField(r.open, QStringLiteral("Open"));
    copyToField(r.close, QStringLiteral("Closed"));
    // A default-constructed std::function tests false; calling it unchecked would throw
    // std::bad_function_call.
    if (tweak)
        tweak(r);
    return r;
}

Tweak range(double low, double high)
{
    // Captured by value, because the closure runs after range() has returned.
    return [low, high](VoqRecord &r) {
        r.min_value = low;
        r.max_value = high;
    };
}

} // namespace

class TestVoqItem : public QObject
{
    Q_OBJECT

private:
    // Created anew in init() and released in cleanup(), so devices and recorded commands do not
    // carry over between data rows. Tiles are locals of the test functions and are gone before the
    // bus is.
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, which all rely on this set-up.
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

    void replies_data()
    {
        QTest::addColumn<VoqRecord>("record");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("text");  // empty: ignored
        // A channel count, then one byte per channel in tenths of a volt: 55 is 5.5 V, and 120 is
        // 12 V, beyond the range, so channel 3 is held at 100.00.
        const QByteArray analog = devicePacket(1, 60, 0xEF01, bytes({3, 55, 0, 120}));
        QTest::newRow("0-10 V, 5.5 V") << point(0, 1) << analog << "55.00";
        QTest::newRow("0-10 V, 0 V") << point(0, 2) << analog << "0.00";
        QTest::newRow("0-10 V, above the top") << point(0, 3) << analog << "100.00";
        QTest::newRow("0-10 V, channel beyond the count") << point(0, 4) << analog << "";
        // For current the same reply counts in steps of 0.2 mA: 60 is 12 mA and 20 is 4 mA, the
        // bottom of the range.
        const QByteArray current = devicePacket(1, 60, 0xEF01, bytes({2, 60, 20}));
        QTest::newRow("4-20 mA, 12 mA") << point(1, 1) << current << "50.00";
        QTest::newRow("4-20 mA, 4 mA") << point(1, 2) << current << "0.00";
        // An empty range stands for the whole 0-10 V or 4-20 mA.
        QTest::newRow("0-10 V, empty range") << point(0, 1, range(3, 3))
                                             << devicePacket(1, 60, 0xEF01, bytes({1, 50})) << "50.00";
        // With 7 to 7 the division would be by zero; falling back to 4 to 20 puts 12 mA at the
        // middle again.
        QTest::newRow("4-20 mA, empty range") << point(1, 1, range(7, 7)) << current << "50.00";
        // A top below the bottom must not show a value under the low end.
        QTest::newRow("top below bottom") << point(0, 3, range(10, 0)) << analog << "0.00";
        // Half of 0.25 is an exact tie: "%.2f" writes it to the even digit.
        QTest::newRow("value on a tie") << point(0, 1, [](VoqRecord &r) { r.measure_high = 0.25; })
                                        << devicePacket(1, 60, 0xEF01, bytes({1, 50})) << "0.12";
        // Channel values start at the second byte and are signed: 0xFB is 251 - 256 = -5.
        const QByteArray temperature = devicePacket(1, 60, 0xE3E8, bytes({0, 21, 0xFB}));
        QTest::newRow("temperature") << point(2, 1) << temperature << QString::fromUtf8("21 \u00B0C");
        QTest::newRow("temperature below zero") << point(2, 2) << temperature << QString::fromUtf8("-5 \u00B0C");
        QTest::newRow("temperature channel beyond the reply") << point(2, 3) << temperature << "";
        // [F8, N, N bytes, states]; four module types keep one byte more before the states.
        const QByteArray contacts = bytes({0xF8, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        // With N = 4 the states start at index 6, so channel 2 reads index 7, which holds 1: open.
        // Module 0x1B8A starts one later, reads the 0 at index 8 and shows closed from the same
        // bytes.
        QTest::newRow("dry contact") << point(3, 2) << devicePacket(1, 60, 0x012D, contacts) << "Open";
        QTest::newRow("dry contact, module 0x1B8A") << point(3, 2) << devicePacket(1, 60, 0x012D, contacts, 0x1B8A)
                                                    << "Closed";
        // The packet does hold a byte where a fifth state would be, so the channel has to be
        // checked against N and not just against the length.
        QTest::newRow("dry contact, channel beyond N") << point(3, 5) << devicePacket(1, 60, 0x012D, contacts) << "";
        QTest::newRow("dry contact without F8") << point(3, 2)
                                                << devicePacket(1, 60, 0x012D, bytes({0xF5, 4, 0, 0, 0, 0, 0, 1}))
                                                << "";
        // This reply carries a single channel: its number, F8, then the level. A point on another
        // channel must leave it alone.
        QTest::newRow("relay, its channel") << point(4, 2) << devicePacket(1, 60, 0x0032, bytes({2, 0xF8, 100}))
                                            << "ON";
        QTest::newRow("relay, another channel") << point(4, 3) << devicePacket(1, 60, 0x0032, bytes({2, 0xF8, 100}))
                                                << "";
        // A channel count, then one level per channel. The same 50 is ON for a relay, where a
        // level above zero counts as on, and the number itself for a level output.
        const QByteArray levels = devicePacket(1, 60, 0x0034, bytes({3, 0, 0, 50}));
        QTest::newRow("relay, all channels") << point(4, 3) << levels << "ON";
        QTest::newRow("relay, off") << point(4, 1) << levels << "OFF";
        QTest::newRow("relay, channel beyond N") << point(4, 4) << levels << "";
        QTest::newRow("level output") << point(5, 3) << levels << "50";
        // Channels count from 1: channel 0 would show the reply's channel count as a level.
        QTest::newRow("channel 0") << point(5, 0) << levels << "";
        QTest::newRow("another kind's reply") << point(2, 1) << analog << "";
        // Identical content to the first row, so only the sender's device number can cause it to
        // be ignored.
        QTest::newRow("another device") << point(0, 1) << devicePacket(1, 61, 0xEF01, bytes({3, 55, 0, 120})) << "";
    }

    // What each kind makes of the replies it takes.
    void replies()
    {
        QFETCH(VoqRecord, record);
        QFETCH(QByteArray, packet);
        QFETCH(QString, text);
        PollingTile::setTimerPeriod(1000);
        VOQItem tile(record);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.startRefreshDelayed(0);
        // Taken after the refresh has started, so an ignored reply is compared with the text it
        // actually met. No module is added in this test, which leaves the delivered packet as the
        // only reply.
        const QString before = tile.valueText();
        deliver(packet);
        QCOMPARE(tile.dataReceived(), !text.isEmpty());
        QCOMPARE(tile.valueText(), text.isEmpty() ? before : text);
    }

    void reads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("0-10 V") << 0 << "readAnalogInput 1/60" << "status is 55.00(%)";
        QTest::newRow("4-20 mA") << 1 << "readAnalogInput 1/60" << "status is 50.00(%)";
        QTest::newRow("temperature") << 2 << "readTemperatureSensor 1/60" << QString::fromUtf8("status is -5 \u00B0C");
        QTest::newRow("dry contact") << 3 << "readSensorStatus 1/60" << "status is Closed";
        QTest::newRow("relay") << 4 << "readVoqRelayStatus 1/60" << "status is ON";
        QTest::newRow("level output") << 5 << "readVoqRelayStatus 1/60" << "status is 40(%)";
    }

    // One read of the point's kind, no firmware read; the reading is logged once.
    void reads()
    {
        QFETCH(int, kind);
        QFETCH(QString, command);
        QFETCH(QString, sentence);
        PollingTile::setTimerPeriod(kNoResendMs);
        FakeVoqModule::State state;
        state.analog = {55, 60};
        state.temperatures = {-5};
        state.contacts = {0, 1};
        state.levels = {40};
        m_bus->addDevice<FakeVoqModule>(1, 60)->setState(state);
        // The analogue state holds 55 for the voltage row and 60 for the current row, hence
        // channel 2 for current: 60 is 12 mA, logged as 50.00.
        VOQItem tile(point(kind, kind == VoqCurrentInput ? 2 : 1));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.dataReceived());
        // Leaves time for a surplus read or a second log row to turn up before the exact
        // comparisons below.
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(commands(*m_bus), QStringList{command});
        QCOMPARE(logRows(), QStringList{"0|voq_Tank|" + sentence});
    }

    void resetTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Resting texts are not formatted like readings: 0.0 against 0.00, and no space before the
        // degree sign.
        QTest::newRow("0-10 V") << 0 << "0.0";
        QTest::newRow("4-20 mA") << 1 << "0.0";
        QTest::newRow("temperature") << 2 << QString::fromUtf8("0\u00B0C");
        QTest::newRow("dry contact") << 3 << "Open";
        QTest::newRow("relay") << 4 << "OFF";
        QTest::newRow("level output") << 5 << "0";
    }

    // A stop shows the kind's resting text until the next reading.
    void resetTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        VOQItem tile(point(kind));
        QCOMPARE(tile.valueText(), QString());
        // The tile is neither shown nor started, and the text is compared straight after the emit,
        // so the signal alone must set it.
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCOMPARE(tile.valueText(), text);
    }

    void unreadable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("sent");
        // Kinds outside 0 to 5 have no read command, so nothing is sent, yet the point must still
        // end as lost.
        QTest::newRow("kind 6") << 6 << 1 << QStringList{};
        QTest::newRow("kind -1") << -1 << 1 << QStringList{};
        // The module answers, but channel 0 is no reading of it.
        QTest::newRow("channel 0") << int(VoqLevelOutput) << 0
                                   << repeated(10, QStringLiteral("readVoqRelayStatus 1/60"));
    }

    // A point that can give no reading is not refreshed: it ends reported lost, once.
    void unreadable()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QFETCH(QStringList, sent);
        FakeVoqModule::State state;
        state.levels = {40};
        // The module is present and able to answer, so the loss comes from the point's own set-up
        // and not from a silent device.
        m_bus->addDevice<FakeVoqModule>(1, 60)->setState(state);
        VOQItem tile(point(kind, channel));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Tank lost connection"});
        // Finished means only that the refresh has ended; isConnectionLost() tells failure from
        // success.
        QVERIFY(tile.isRefreshFinished());
        QVERIFY(tile.isConnectionLost());
        QVERIFY(!tile.dataReceived());
        // Waiting for polling to end makes the command list final before it is compared.
        QTRY_VERIFY(!tile.isPolling());
        QCOMPARE(commands(*m_bus), sent);
    }

    // Ten unanswered reads, then the name with "lost connection", once.
    void giveUp()
    {
        // No device is added to the bus, so the dry contact read goes unanswered.
        VOQItem tile(point(3));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Tank lost connection"});
        // An eleventh read, sent after the report, would show up within this wait.
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(commands(*m_bus), repeated(10, QStringLiteral("readSensorStatus 1/60")));
        QVERIFY(tile.isRefreshFinished());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestVoqItem)
#include "tst_voqitem.moc"
