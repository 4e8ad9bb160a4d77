// The security sensor tile against fake sensor modules: the three reply forms
// with the row's condition, the sentences, the types no form answers, and the
// replies it must ignore.

#include "core/fixedtext.h"
#include "tests/support/fakesecuritysensormodule.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/metering_security/securitysensoritem.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

SensorRecord sensor(int type, int channel, int condition = 0)
{
    SensorRecord r;
    r.sensor_id = 1;
    r.sensor_type = type;
    r.subnet_id = 1;
    r.device_id = 60;
    r.channel = channel;
    r.condition = condition;
    r.room_id = kRoom;
    copyToField(r.sensor_remark, QStringLiteral("Front door"));
    copyToField(r.icon_name, QStringLiteral("sensor_02"));
    return r;
}

// On screen: tiles take bus traffic only then.
void showSensor(SecuritySensorItem &tile)
{
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
}

} // namespace

class TestSecuritySensorItem : public QObject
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
        QVERIFY(SecurityBench::emptySecurityTables());
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void replyForms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("state");  // 0: ignored
        // 0x012D [F8, N, N bytes, N channel bytes]: channel c at content byte 1 + N + c.
        const auto status = [](int n, std::initializer_list<int> channels) {
            QByteArray content = bytes({0xF8, n}) + QByteArray(n, '\x7F');
            for (int value : channels)
                content += char(value);
            return devicePacket(1, 60, 0x012D, content);
        };
        QTest::newRow("0x012D, condition 0, zero") << 1 << 0 << 2 << status(3, {1, 0, 1}) << 1;
        QTest::newRow("0x012D, condition 0, non-zero") << 1 << 0 << 1 << status(3, {1, 0, 1}) << 2;
        QTest::newRow("0x012D, condition 1, zero") << 2 << 1 << 2 << status(3, {1, 0, 1}) << 2;
        QTest::newRow("0x012D, condition 1, non-zero") << 2 << 1 << 3 << status(3, {1, 0, 1}) << 1;
        // N = 4 for channel 4 takes content byte 9; channel 5 is beyond N.
        QTest::newRow("0x012D, last channel") << 1 << 0 << 4 << status(4, {0, 0, 0, 9}) << 2;
        QTest::newRow("0x012D, channel beyond N") << 1 << 0 << 5 << status(4, {0, 0, 0, 9}) << 0;
        QTest::newRow("0x012D without F8") << 1 << 0 << 1
                                           << devicePacket(1, 60, 0x012D, bytes({0xF5, 1, 0, 1})) << 0;
        QTest::newRow("0x012D cut short") << 1 << 0 << 2 << devicePacket(1, 60, 0x012D, bytes({0xF8, 2, 0, 0, 1})) << 0;
        // 0xDC22 [N, N bytes, N channel bytes]: channel c at content byte N + c.
        QTest::newRow("0xDC22, condition 0") << 1 << 0 << 2 << devicePacket(1, 60, 0xDC22, bytes({2, 9, 9, 0, 5})) << 2;
        QTest::newRow("0xDC22, condition 1") << 2 << 1 << 2 << devicePacket(1, 60, 0xDC22, bytes({2, 9, 9, 0, 5})) << 1;
        QTest::newRow("0xDC22, channel beyond N") << 1 << 0 << 3 << devicePacket(1, 60, 0xDC22, bytes({2, 9, 9, 0, 5}))
                                                   << 0;
        QTest::newRow("0xDC22 to a Zigbee sensor") << 3 << 0 << 1 << devicePacket(1, 60, 0xDC22, bytes({1, 0, 0}))
                                                    << 0;
        // 0x0040 [2 bytes, P, P pairs]: the first pair of the channel; the condition plays no part.
        const QByteArray pairs = devicePacket(1, 60, 0x0040, bytes({0, 0, 2, 2, 0, 5, 1}));
        QTest::newRow("0x0040, channel 5") << 3 << 0 << 5 << pairs << 2;
        QTest::newRow("0x0040, channel 2") << 3 << 0 << 2 << pairs << 1;
        QTest::newRow("0x0040, channel 2, condition 1") << 3 << 1 << 2 << pairs << 1;
        QTest::newRow("0x0040 without the channel") << 3 << 0 << 7 << pairs << 0;
        QTest::newRow("0x0040 without pairs") << 3 << 0 << 2 << devicePacket(1, 60, 0x0040, bytes({0, 0, 0, 2, 1}))
                                              << 0;
        QTest::newRow("0x0040 to a module sensor") << 1 << 0 << 2 << pairs << 0;
        QTest::newRow("another device") << 1 << 0 << 1 << devicePacket(1, 61, 0xDC22, bytes({1, 0, 1})) << 0;
    }

    // Reply form x type x condition -> state; an accepted reply ends the
    // refresh and writes the sentence as a device alert.
    void replyForms()
    {
        QFETCH(int, type);
        QFETCH(int, condition);
        QFETCH(int, channel);
        QFETCH(QByteArray, packet);
        QFETCH(int, state);
        PollingTile::setTimerPeriod(1000);
        SecuritySensorItem tile(sensor(type, channel, condition), false);
        showSensor(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        QCOMPARE(int(tile.status().second), state);
        QCOMPARE(tile.isRefreshFinished(), state != 0);
        const QStringList rows = state == 1   ? QStringList{"1|sensor_Front door|secure"}
                                 : state == 2 ? QStringList{"1|sensor_Front door|not secure"}
                                              : QStringList{};
        QCOMPARE(logRows(), rows);
    }

    void throughTheFake_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("type");
        QTest::newRow("0x012D") << int(FakeSecuritySensorModule::Status) << 1;
        QTest::newRow("0xDC22") << int(FakeSecuritySensorModule::ChannelStatus) << 2;
        QTest::newRow("0x0040") << int(FakeSecuritySensorModule::Zigbee) << 3;
    }

    // The status read goes out first; the module's answer in its form gives the state.
    void throughTheFake()
    {
        QFETCH(int, form);
        QFETCH(int, type);
        auto *module = m_bus->addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Form(form), 4);
        module->setChannel(3, 1);
        FakeInstallation *bus = m_bus.get();
        module->setAnnouncer([bus, module](quint16 opcode, const QByteArray &content) {
            bus->send(bus->packetFrom(*module, opcode, 1, 254, content), QHostAddress::LocalHost);
        });
        SecuritySensorItem tile(sensor(type, 3), false);
        showSensor(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(TileBench::commands(*m_bus).first(), QStringLiteral("readSensorStatus 1/60"));
        QCOMPARE(int(tile.status().second), 2);
        QCOMPARE(tile.status().first, 1);
        QCOMPARE(logRows(), QStringList{"1|sensor_Front door|not secure"});
    }

    void typesWithoutReply_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
    }

    // No reply form answers these types: nothing is sent, the refresh ends at
    // once and nothing is reported lost.
    void typesWithoutReply()
    {
        QFETCH(int, type);
        SecuritySensorItem tile(sensor(type, 1), false);
        showSensor(tile);
        tile.startRefreshDelayed(0);
        QVERIFY(tile.isRefreshFinished());
        QTest::qWait(15 * kPeriodMs);
        QCOMPARE(m_bus->received().size(), 0);
        QCOMPARE(information(), QStringList{});
    }

    // A sensor that never answers: ten reads, then "%s lost connection".
    void lostConnection()
    {
        SecuritySensorItem tile(sensor(1, 1), false);
        showSensor(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Front door lost connection"});
        QCOMPARE(m_bus->received().size(), 10);
        QCOMPARE(int(tile.status().second), 0);
    }

    // A tile of a page not shown ignores replies; a hidden tile of a 3D overlay takes them.
    void hiddenTiles()
    {
        PollingTile::setTimerPeriod(1000);
        SecuritySensorItem hidden(sensor(1, 1), false);
        SecuritySensorItem overlay(sensor(1, 1), true);
        hidden.startRefreshDelayed(0);
        overlay.startRefreshDelayed(0);
        deliver(devicePacket(1, 60, 0xDC22, bytes({1, 0, 1})));
        QCOMPARE(int(hidden.status().second), 0);
        QCOMPARE(int(overlay.status().second), 2);
    }

    // A new refresh forgets the state until an answer comes.
    void stopForgetsTheState()
    {
        PollingTile::setTimerPeriod(1000);
        SecuritySensorItem tile(sensor(1, 1), false);
        showSensor(tile);
        tile.startRefreshDelayed(0);
        deliver(devicePacket(1, 60, 0xDC22, bytes({1, 0, 1})));
        QCOMPARE(int(tile.status().second), 2);
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCOMPARE(int(tile.status().second), 0);
        QCOMPARE(tile.status().first, 0);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("path");
        QTest::newRow("secure") << "sensor_03" << 1 << ":/myImages/png/sensor/green/sensor_03.png";
        QTest::newRow("unknown") << "sensor_03" << 0 << ":/myImages/png/sensor/green/sensor_03.png";
        QTest::newRow("not secure") << "sensor_03" << 2 << ":/myImages/png/sensor/red/sensor_03.png";
        QTest::newRow("with .png") << "sensor_09.png" << 2 << ":/myImages/png/sensor/red/sensor_09.png";
    }

    // The picture of the state's set, with ".png" added once; each one is embedded.
    void pictures()
    {
        QFETCH(QString, icon);
        QFETCH(int, state);
        QFETCH(QString, path);
        QCOMPARE(SecuritySensorItem::picturePath(icon, SensorState(state)), path);
        QVERIFY(QFile::exists(path));
    }
};

QTEST_MAIN(TestSecuritySensorItem)
#include "tst_securitysensoritem.moc"
