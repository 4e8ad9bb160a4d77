// A mood's replay against a fake gateway: the bytes each stored light, air
// conditioner, floor heating and custom command becomes, the order of the
// sections, the pace of at least 50 ms with the window still working, the
// final message, one replay at a time, the tile's press, and the unlock that
// guards a security command.

#include "core/securityrecord.h"
#include "frame/securityunlockdlg.h"
#include "material/qtmateriallineedit.h"
#include "moods/mooditem.h"
#include "moods/moodreplay.h"
#include "tests/moods/moodbench.h"
#include "tests/support/sendtimes.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/metering_security/securityduress.h"

#include <QtTest>

using namespace MoodBench;
using namespace TileBench;

Q_DECLARE_METATYPE(MoodRecord)

namespace {

// Answers every unlock dialog with `typed` (Cancel when empty) while it lives,
// keeping the rooms they were asked for.
class UnlockLog
{
public:
    explicit UnlockLog(const QString &typed)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this, typed] {
            auto *dialog = qobject_cast<SecurityUnlockDlg *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_last = dialog;
            rooms << dialog->roomId;
            allowed << dialog->allowSecurityPassword;
            if (!typed.isEmpty()) {
                dialog->passwordField()->setText(typed);
                dialog->pushButtonOk_clicked();
            }
            // A refused password leaves the dialog open: the test ends it.
            if (dialog->isVisible())
                dialog->close();
        });
        m_poll.start();
    }

    QList<int> rooms;
    QList<bool> allowed;

private:
    QTimer m_poll;
    QPointer<SecurityUnlockDlg> m_last;
};

} // namespace

class TestMoodReplay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    // Runs the mood to its end; the frames the gateway received.
    QStringList replay(const MoodRecord &mood)
    {
        m_bus->clearReceived();
        if (!MoodReplay::start(mood))
            return {QStringLiteral("not started")};
        if (!QTest::qWaitFor([] { return !MoodReplay::isRunning(); }, 20000))
            return {QStringLiteral("still running")};
        QTest::qWait(50);
        return framesText(m_bus->received());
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
        QVERIFY(emptyMoodTables());
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        m_bus.reset();
    }

    void lights_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("sent");
        // light_id,light_type,subnet,device,channel,brightness,us_id,rgb
        QTest::newRow("on/off and dimmer: one level each")
            << QStringList{"1,0,1,20,2,100,0,0", "2,1,1,20,3,40,0,0"}
            << QStringList{"0031 1/20 02640000", "0031 1/20 03280000"};
        // The channel rows may live on other devices; the fourth goes only with a full address.
        QTest::newRow("multi-channel, three channels")
            << QStringList{"1,2,1,21,1,10,0,1", "1,2,1,21,2,20,0,2", "1,2,1,25,3,30,0,3"}
            << QStringList{"0031 1/21 010a0000", "0031 1/21 02140000", "0031 1/25 031e0000"};
        QTest::newRow("multi-channel with white")
            << QStringList{"1,2,1,21,1,10,0,1", "1,2,1,21,2,20,0,2", "1,2,1,21,3,30,0,3", "1,2,1,21,4,40,0,4"}
            << QStringList{"0031 1/21 010a0000", "0031 1/21 02140000", "0031 1/21 031e0000",
                           "0031 1/21 04280000"};
        QTest::newRow("multi-channel, white without its channel")
            << QStringList{"1,2,1,21,1,10,0,1", "1,2,1,21,2,20,0,2", "1,2,1,21,3,30,0,3", "1,2,1,21,0,40,0,4"}
            << QStringList{"0031 1/21 010a0000", "0031 1/21 02140000", "0031 1/21 031e0000"};
        // 50 << 16 | 120 << 8 | 200: the three packed levels, with a 0 before the last.
        QTest::newRow("colour light") << QStringList{"1,6,1,22,1,3307720,0,0"} << QStringList{"2034 1/22 01327800c8"};
        QTest::newRow("scene on: its scene in its area") << QStringList{"1,7,1,23,3,1,5,0"}
                                                       << QStringList{"0002 1/23 0305"};
        QTest::newRow("scene off: scene 0") << QStringList{"1,7,1,23,3,0,5,0"} << QStringList{"0002 1/23 0300"};
        // 50 << 8 | 20: level on the channel, colour temperature on channel + 100.
        QTest::newRow("tunable white") << QStringList{"1,8,1,24,1,12820,0,0"}
                                       << QStringList{"0031 1/24 01320000", "0031 1/24 65140000"};
        QTest::newRow("kinds without traffic") << QStringList{"1,3,1,26,1,100,0,0", "2,5,1,26,2,100,0,0"}
                                               << QStringList{};
    }

    void lights()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sent);
        QVERIFY(insertMoodLights(rows));
        QCOMPARE(replay(mood(1, {1})), sent);
    }

    void airConditioners_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("sent");
        // no,type,subnet,device,channel,status,mode,speed,current,cool,heat,auto,dry
        QTest::newRow("own protocol, channel 1: 8 bytes")
            << QStringList{"0,0,1,30,1,1,1,2,0,24,22,25,27"} << QStringList{"e0ee 1/30 0118120116191b00"};
        QTest::newRow("own protocol, channel 2: the unit number first")
            << QStringList{"0,0,1,30,2,1,1,2,0,24,22,25,27"} << QStringList{"e0ee 1/30 010118120116191b00"};
        // Universal switches: power, mode, then fan and temperature for cool, heat and auto.
        QTest::newRow("switches: off ends after power") << QStringList{"0,1,1,31,1,0,0,0,0,24,22,25,27"}
                                                        << QStringList{"e01c 1/31 0aff"};
        QTest::newRow("switches: second unit off") << QStringList{"1,1,1,31,2,0,0,0,0,24,22,25,27"}
                                                   << QStringList{"e01c 1/31 6eff"};
        // 35 is outside 17..30 and goes as 26, + 20 in heat mode.
        QTest::newRow("switches: heat 35 goes as 46")
            << QStringList{"0,1,1,31,1,1,1,1,0,24,35,25,27"}
            << QStringList{"e01c 1/31 0bff", "e01c 1/31 20ff", "e01c 1/31 23ff", "e01c 1/31 2eff"};
        QTest::newRow("switches: cool") << QStringList{"0,1,1,31,1,1,0,0,0,18,22,25,27"}
                                        << QStringList{"e01c 1/31 0bff", "e01c 1/31 0cff", "e01c 1/31 10ff",
                                                       "e01c 1/31 12ff"};
        QTest::newRow("switches: second unit auto, low")
            << QStringList{"1,1,1,31,2,1,3,3,0,24,22,25,27"}
            << QStringList{"e01c 1/31 6fff", "e01c 1/31 98ff", "e01c 1/31 99ff", "e01c 1/31 a5ff"};
        QTest::newRow("switches: fan stops after the mode") << QStringList{"0,1,1,31,1,1,2,1,0,24,22,25,27"}
                                                            << QStringList{"e01c 1/31 0bff", "e01c 1/31 1fff"};
        QTest::newRow("switches: dry stops after the mode") << QStringList{"0,1,1,31,1,1,4,1,0,24,22,25,27"}
                                                            << QStringList{"e01c 1/31 0bff", "e01c 1/31 33ff"};
        // Stored in reverse, sent by number.
        QTest::newRow("by number") << QStringList{"1,0,1,33,1,0,0,0,0,24,22,25,27", "0,0,1,32,1,1,0,0,0,24,22,25,27"}
                                   << QStringList{"e0ee 1/32 0118000116191b00", "e0ee 1/33 0018000116191b00"};
    }

    void airConditioners()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sent);
        QVERIFY(insertMoodClimate(rows));
        // Either flag sends every stored air conditioner.
        QCOMPARE(replay(mood(1, {0, 0, 1})), sent);
    }

    void floorHeatings_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("channel 1: the form without index")
            << QStringList{"2,0,1,40,1,1,0,0,25,0,0,0,0"}
            << QStringList{"e3d8 1/40 1401000001", "e3d8 1/40 1819000001"};
        QTest::newRow("channel 2: the indexed form")
            << QStringList{"3,0,1,41,2,0,0,0,21,0,0,0,0"} << QStringList{"e3d8 1/41 231400", "e3d8 1/41 231815"};
    }

    void floorHeatings()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sent);
        QVERIFY(insertMoodClimate(rows));
        QCOMPARE(replay(mood(1, {0, 0, 0, 0, 1})), sent);
    }

    void commands_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sent");
        QTest::newRow("85 scene") << 85 << "0002 1/60 05060708";
        QTest::newRow("86 sequence") << 86 << "001a 1/60 05060708";
        QTest::newRow("88 universal switch") << 88 << "e01c 1/60 05060708";
        QTest::newRow("89 single channel") << 89 << "0031 1/60 05060708";
        QTest::newRow("92 curtain") << 92 << "e3e0 1/60 05060708";
        QTest::newRow("95 panel control") << 95 << "e3d8 1/60 05060708";
        QTest::newRow("103 audio") << 103 << "0218 1/60 05060708";
        QTest::newRow("112 UPB channel") << 112 << "201a 1/60 0105060708";
        QTest::newRow("113 UPB scene") << 113 << "201a 1/60 0205060708";
        QTest::newRow("115 Modbus coil") << 115 << "202a 1/60 0506070800";
        QTest::newRow("116 Modbus register") << 116 << "202e 1/60 0506070800";
        QTest::newRow("121 Zigbee") << 121 << "2034 1/60 05060708";
        QTest::newRow("0 invalid") << 0 << "";
        QTest::newRow("94 SMS") << 94 << "";
        QTest::newRow("117 dim up") << 117 << "";
        QTest::newRow("118 dim down") << 118 << "";
    }

    void commands()
    {
        QFETCH(int, type);
        QFETCH(QString, sent);
        QVERIFY(insertMoodCommands({QStringLiteral("1,1,60,%1,5,6,7,8").arg(type)}));
        QCOMPARE(replay(mood(1, {0, 0, 0, 0, 0, 1})), sent.isEmpty() ? QStringList() : QStringList{sent});
    }

    // Stored numbers travel as their low byte: 300 as 44, subnet 257 as 1.
    void commandsTakeTheLowByte()
    {
        QVERIFY(insertMoodCommands({"1,257,316,89,300,6,7,8"}));
        QCOMPARE(replay(mood(1, {0, 0, 0, 0, 0, 1})), QStringList{"0031 1/60 2c060708"});
    }

    // Lights, air conditioners, floor heatings, then commands by command id, whatever the order stored.
    void sectionOrder()
    {
        QVERIFY(insertMoodCommands({"2,1,60,89,2,0,0,0", "1,1,60,89,1,0,0,0"}));
        QVERIFY(insertMoodClimate({"2,0,1,40,1,1,0,0,25,0,0,0,0", "0,0,1,30,1,1,0,0,0,24,22,25,27"}));
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}));
        QCOMPARE(replay(mood(1, {1, 1, 0, 1, 0, 1})),
                 (QStringList{"0031 1/20 01640000", "e0ee 1/30 0118000116191b00", "e3d8 1/40 1401000001",
                              "e3d8 1/40 1819000001", "0031 1/60 01000000", "0031 1/60 02000000"}));
    }

    // A section whose flag is 0 sends nothing, even with rows stored.
    void flagsChooseSections()
    {
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}));
        QVERIFY(insertMoodClimate({"0,0,1,30,1,1,0,0,0,24,22,25,27"}));
        QCOMPARE(replay(mood(1, {0, 1})), QStringList{"e0ee 1/30 0118000116191b00"});
    }

    // At least 50 ms between commands, a pause kept for a light without traffic and for a multi-channel
    // light's missing white channel, and 50 ms after the last before the message; meanwhile the window's
    // timers keep firing.
    void paceAndWindow()
    {
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0", "2,4,1,20,2,0,0,0", "3,2,1,21,1,10,0,1",
                                  "3,2,1,21,2,20,0,2", "3,2,1,21,3,30,0,3", "4,0,1,20,3,0,0,0"}));
        SendTimes times;
        int ticks = 0;
        QTimer window;
        window.setInterval(5);
        connect(&window, &QTimer::timeout, [&] { ++ticks; });
        window.start();
        qint64 endNs = 0;
        information().clear();
        auto c = connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation, [&] { endNs = times.now(); });
        const qint64 startNs = times.now();
        QVERIFY(MoodReplay::start(mood(1, {1})));
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        disconnect(c);

        const QList<qint64> &at = times.times();
        QCOMPARE(at.size(), 5);
        // Steps: light 1, pause, channels 1..3, white pause, light 4.
        const int stepsBefore[] = {0, 2, 3, 4, 6};
        for (int i = 0; i < at.size(); ++i) {
            QVERIFY2(at.at(i) - startNs >= qint64(stepsBefore[i]) * 50000000 - 1000000,
                     qPrintable(QStringLiteral("send %1 at %2 ns").arg(i).arg(at.at(i) - startNs)));
            if (i > 0)
                QVERIFY2(at.at(i) - at.at(i - 1) >= 50000000, qPrintable(QString::number(at.at(i) - at.at(i - 1))));
        }
        QVERIFY(endNs - at.last() >= 50000000);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(information(), QStringList{"Send successfully"});
    }

    void messages_data()
    {
        QTest::addColumn<MoodRecord>("mood");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("breakCommands");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("frames");
        QTest::newRow("sent") << mood(1, {1}) << true << false << "Send successfully" << 1;
        // Nothing went out: no success is claimed.
        QTest::newRow("every flag 0") << mood(1, {}) << true << false << "The mood has nothing to send" << 0;
        QTest::newRow("flags without rows") << mood(1, {1, 1, 1, 1, 1, 1}) << false << false
                                            << "The mood has nothing to send" << 0;
        // A failed read is said, and the readable sections still go.
        QTest::newRow("commands unreadable") << mood(1, {1, 0, 0, 0, 0, 1}) << true << true
                                             << "Some of the mood's settings could not be read and were not sent" << 1;
    }

    void messages()
    {
        QFETCH(MoodRecord, mood);
        QFETCH(bool, rows);
        QFETCH(bool, breakCommands);
        QFETCH(QString, message);
        QFETCH(int, frames);
        if (rows)
            QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}));
        if (breakCommands)
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("alter table tbl_mood_command rename to broken")));
        information().clear();
        const QStringList sent = replay(mood);
        if (breakCommands)
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("alter table broken rename to tbl_mood_command")));
        QCOMPARE(sent.size(), frames);
        QCOMPARE(information(), QStringList{message});
    }

    // A second mood pressed while one runs is ignored, not queued.
    void oneReplayAtATime()
    {
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0", "2,0,1,20,2,100,0,0"}));
        QVERIFY(insertMoodLights({"1,0,1,22,1,50,0,0"}, 2));
        QVERIFY(MoodReplay::start(mood(1, {1})));
        QVERIFY(!MoodReplay::start(mood(2, {1})));
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        QTest::qWait(50);
        QCOMPARE(framesText(m_bus->received()), (QStringList{"0031 1/20 01640000", "0031 1/20 02640000"}));
    }

    // The tile: a press of any button runs its mood once, and each press of a double click runs it (its
    // second press comes as a double click); the tile keeps the press; a missing picture file leaves only
    // the name.
    void tilePress()
    {
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}));
        MoodRecord m = mood(1, {1});
        copyToField(m.mood_icon_name, QStringLiteral("photo_Mood_1"));
        MoodItem tile(m);
        QCOMPARE(tile.size(), QSize(500, 320));
        QVERIFY(tile.picturePath().isEmpty());
        QCOMPARE(MoodItem(mood(2, {})).picturePath(), QStringLiteral(":/myImages/jpg/moods/moods_2.jpg"));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));

        m_bus->clearReceived();
        QTest::mouseClick(&tile, Qt::RightButton);
        QTRY_COMPARE_WITH_TIMEOUT(framesText(m_bus->received()).size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);

        // A double click as the window system delivers it: press, release, double click, release; the
        // second press comes once the first run is over, as a finger's does 150 ms on.
        m_bus->clearReceived();
        const QPoint middle = tile.rect().center();
        QTest::mousePress(&tile, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(&tile, Qt::LeftButton, {}, middle);
        QTRY_COMPARE_WITH_TIMEOUT(framesText(m_bus->received()).size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        QMouseEvent second(QEvent::MouseButtonDblClick, middle, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&tile, &second);
        QTest::mouseRelease(&tile, Qt::LeftButton, {}, middle);
        QTRY_COMPARE_WITH_TIMEOUT(framesText(m_bus->received()).size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        QTest::qWait(300);
        QCOMPARE(framesText(m_bus->received()), (QStringList{"0031 1/20 01640000", "0031 1/20 01640000"}));
    }

    void security_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("silentPanic");
        // Cancelled: nothing of the mood goes, not even its lights.
        QTest::newRow("cancelled") << QString() << QStringList{} << false;
        QTest::newRow("unlock password") << SecurityBench::kUnlock
                                         << QStringList{"0031 1/20 01640000", "0104 1/50 01020000"} << false;
        // The security password: the mode as asked, then a silent panic on that area.
        QTest::newRow("security password")
            << SecurityBench::kSecurity
            << QStringList{"0031 1/20 01640000", "0104 1/50 01020000", "010c 1/50 01002000"} << true;
    }

    // The panel's area belongs to room 2: its passwords guard the command of a mood of room 1.
    void security()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(bool, silentPanic);
        const SecurityRecord area{1, 50, 1, 2};
        forgetSilentPanic(area);
        QVERIFY(SecurityBench::insertSecurityRow(area));
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}));
        QVERIFY(insertMoodCommands({"1,1,50,102,1,2,0,0"}));
        information().clear();
        m_bus->clearReceived();
        UnlockLog unlock(typed);
        const bool started = MoodReplay::start(mood(1, {1, 0, 0, 0, 0, 1}));
        QCOMPARE(started, !typed.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!MoodReplay::isRunning(), 20000);
        QTest::qWait(100);
        QCOMPARE(unlock.rooms, QList<int>{2});
        QCOMPARE(framesText(m_bus->received()), sent);
        QCOMPARE(silentPanicMode(area).has_value(), silentPanic);
        if (silentPanic)
            QCOMPARE(*silentPanicMode(area), 2);
        // The duress shows nothing of its own.
        QCOMPARE(information(), typed.isEmpty() ? QStringList() : QStringList{"Send successfully"});
    }

    // A panel's area without a row is guarded by the mood's own room, which without a row of its own
    // takes only the default unlock password; two commands of one room ask once.
    void securityOfAnUnknownPanel()
    {
        QVERIFY(insertMoodCommands({"1,1,51,102,3,6,0,0", "2,1,51,102,3,2,0,0"}));
        UnlockLog unlock{QString()};
        QVERIFY(!MoodReplay::start(mood(1, {0, 0, 0, 0, 0, 1})));
        QCOMPARE(unlock.rooms, QList<int>{kRoom});
        QCOMPARE(unlock.allowed, QList<bool>{false});
        QVERIFY(m_bus->received().isEmpty());
    }
};

QTEST_MAIN(TestMoodReplay)
#include "tst_moodreplay.moc"
