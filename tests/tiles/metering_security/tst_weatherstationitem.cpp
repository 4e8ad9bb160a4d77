// The weather station tile against fake stations on the bus and behind a fake
// cloud server: its read order, the readings it paints and logs, the relay
// results, and relay replies from addresses its frames never went to.

#include "core/weathercommands.h"
#include "tests/support/fakecloudserver.h"
#include "tests/support/fakeweatherstation.h"
#include "tests/support/tilebench.h"
#include "tiles/metering_security/weatherstationitem.h"

#include <QtTest>

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstring>
#include <memory>

using namespace TileBench;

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
const char *const kServer = "127.0.0.5";
const char *const kOtherServer = "127.0.0.6";

WeatherRecord station(int type = 0)
{
    WeatherRecord r;
    r.type = type;
    r.subnet_id = 1;
    r.device_id = 50;
    r.server_subnet_id = 3;
    r.server_device_id = 4;
    r.room_id = kRoom;
    copyToField(r.ip_port_mac, QStringLiteral("0A-0B-0C-0D-0E-0F-10-11"));
    copyToField(r.password, QStringLiteral("s3cr"));
    copyToField(r.server_ip, QString::fromLatin1(kServer));
    return r;
}

QByteArray floatBytes(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bytes({int(bits >> 24), int(bits >> 16), int(bits >> 8), int(bits)});
}

QByteArray dataContent(int bits, float temperature, int humidity, float speed, int rain, int uv)
{
    return bytes({0x04, 0x00, 0xF8, bits}) + floatBytes(temperature) + bytes({humidity}) + floatBytes(speed)
        + QByteArray(4, '\0') + bytes({rain >> 8, rain}) + QByteArray(4, '\0') + bytes({uv});
}

QByteArray unitReply(int unit, int device = 50)
{
    return devicePacket(1, device, 0x2021, bytes({0x10, 0xF8, unit}));
}

// A relay reply as the cloud server sends it: result, then the device's packet.
QByteArray relayReply(int result, const QByteArray &inner = QByteArray())
{
    return makeFakeCloudFrame(0x00B3, QByteArray(1, '\0') + bytes({0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11})
                                          + QByteArray(1, char(result)) + inner);
}

// The relay frames that reached the server, as the commands they carry.
QList<FakeCommand> relayed(const FakeCloudServer &server)
{
    QList<FakeCommand> list;
    for (const QByteArray &frame : server.relayFrames())
        list << decodeFakeCommand(frame);
    return list;
}

QStringList relayedNames(const FakeCloudServer &server)
{
    QStringList names;
    for (const FakeCommand &command : relayed(server))
        names << command.toString();
    return names;
}

} // namespace

class TestWeatherStationItem : public QObject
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

    // The unit first; its answer sends the data read at once, which the count does not hold against the station.
    void readOrder()
    {
        PollingTile::setTimerPeriod(kNoResendMs);
        m_bus->addDevice<FakeWeatherStation>(1, 50);
        WeatherStationItem tile(station(), QColor(38, 52, 64));
        showOnScreen(tile);
        QCOMPARE(tile.shownValues(), repeated(6, QStringLiteral("...")));
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.dataReceived());
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(commands(*m_bus), (QStringList{"readWeatherWindUnit 1/50", "readWeatherData 1/50"}));
        QCOMPARE(tile.shownValues(), (QStringList{"21.5" + kC, "North", "3", "12.3km/h", "45%", "7"}));
        QCOMPARE(logRows(), QStringList{"0|weather station(1-50)|temp 21.5" + kC
                                        + ",wind direction north,uv index 3,wind speed 12.3km/h,humidity 45%,"
                                          "rain level 7mm"});
        // Stopped, the tile forgets its readings.
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCOMPARE(tile.shownValues(), repeated(6, QStringLiteral("...")));
        QVERIFY(!tile.unitKnown());
    }

    void readings_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("sentence");
        const QByteArray full = dataContent(0x06, -3.25f, 80, 5.0f, 300, 9);
        QTest::newRow("lowest bit wins, km/h") << 1 << full
                                               << QStringList{"-3.2" + kC, "North East", "9", "5.0km/h", "80%", "300"}
                                               << "temp -3.2" + kC + ",wind direction north east,uv index 9,"
                                                  "wind speed 5.0km/h,humidity 80%,rain level 300mm";
        QTest::newRow("unit 3 is mph") << 3 << dataContent(0x80, 10, 1, 20.25f, 0, 0)
                                       << QStringList{"10.0" + kC, "North West", "0", "20.2mph", "1%", "0"}
                                       << "temp 10.0" + kC + ",wind direction north west,uv index 0,"
                                          "wind speed 20.2mph,humidity 1%,rain level 0mm";
        QTest::newRow("no direction bit, unit 0") << 0 << dataContent(0x00, 0, 0, 0, 0, 0)
                                                  << QStringList{"0.0" + kC, "???", "0", "0.0km/h", "0%", "0"}
                                                  << "temp 0.0" + kC + ",wind direction ???,uv index 0,"
                                                     "wind speed 0.0km/h,humidity 0%,rain level 0mm";
        // A reply that ends after the humidity: what lies beyond the packet reads as 0, not as its CRC.
        QTest::newRow("short reply") << 1 << full.left(9)
                                     << QStringList{"-3.2" + kC, "North East", "0", "0.0km/h", "80%", "0"}
                                     << "temp -3.2" + kC + ",wind direction north east,uv index 0,"
                                        "wind speed 0.0km/h,humidity 80%,rain level 0mm";
    }

    // What the data reply paints and logs, in the unit the station reported.
    void readings()
    {
        QFETCH(int, unit);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        QFETCH(QString, sentence);
        PollingTile::setTimerPeriod(1000);
        WeatherStationItem tile(station(), QColor(38, 52, 64));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        deliver(unitReply(unit));
        QVERIFY(tile.unitKnown());
        QCOMPARE(tile.unitCode(), unit);
        deliver(devicePacket(1, 50, 0x2021, content));
        QVERIFY(tile.dataReceived());
        QCOMPARE(tile.shownValues(), shown);
        // The same reply again is not logged twice.
        deliver(devicePacket(1, 50, 0x2021, content));
        QCOMPARE(logRows(), QStringList{"0|weather station(1-50)|" + sentence});
    }

    void ignored_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("another station") << devicePacket(1, 51, 0x2021, dataContent(1, 1, 1, 1, 1, 1));
        QTest::newRow("another opcode") << devicePacket(1, 50, 0x2025, dataContent(1, 1, 1, 1, 1, 1));
        QTest::newRow("content byte 1 not 0") << devicePacket(1, 50, 0x2021, bytes({4, 1, 0xF8, 1}));
        QTest::newRow("no success byte") << devicePacket(1, 50, 0x2021, bytes({4, 0, 0xF5, 1}));
        QTest::newRow("for another application") << devicePacket(1, 50, 0x2021, dataContent(1, 1, 1, 1, 1, 1), 0x0190, 1, 200);
    }

    // Replies of another source, opcode or form leave the tile waiting.
    void ignored()
    {
        QFETCH(QByteArray, packet);
        PollingTile::setTimerPeriod(1000);
        WeatherStationItem tile(station(), QColor(38, 52, 64));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        QVERIFY(!tile.dataReceived());
        QVERIFY(logRows().isEmpty());
    }

    // A hidden tile (a page not shown) takes nothing, relay errors included.
    void hiddenTileIgnores()
    {
        PollingTile::setTimerPeriod(1000);
        WeatherStationItem tile(station(1), QColor(38, 52, 64));
        QSignalSpy states(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState);
        deliver(devicePacket(3, 4, 0x2021, dataContent(1, 1, 1, 1, 1, 1)));
        deliver(relayReply(2));
        QVERIFY(!tile.dataReceived());
        QCOMPARE(states.count(), 0);
    }

    void giveUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command");
        QTest::newRow("on the bus") << 0 << "1-50 lost connection" << "readWeatherWindUnit 1/50";
        // A relayed station is named by the ids the server knows it by.
        QTest::newRow("relayed") << 1 << "3-4 lost connection" << "relayed readWeatherWindUnit 3/4";
    }

    // Ten unanswered unit reads, then one message and no more sends.
    void giveUp()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, command);
        FakeCloudServer server;
        QVERIFY(server.listen(QHostAddress(QString::fromLatin1(kServer))));
        server.setRelayResult(2);
        WeatherStationItem tile(station(type), QColor(38, 52, 64));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{text});
        QTest::qWait(4 * kPeriodMs);
        const QStringList sent = type == 0 ? commands(*m_bus) : relayedNames(server);
        QCOMPARE(sent, repeated(10, command));
        QVERIFY(tile.isRefreshFinished());
        QVERIFY(!tile.dataReceived());
    }

    void relayResults_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("0: relayed") << 0 << QString();
        QTest::newRow("1: gateway id") << 1 << "MAC(0A-0B-0C-0D-0E-0F-10-11) error";
        QTest::newRow("2: offline") << 2 << "IPPORT(0A-0B-0C-0D-0E-0F-10-11) offline";
        QTest::newRow("3: password") << 3 << "IPPORT(0A-0B-0C-0D-0E-0F-10-11) password refused";
        QTest::newRow("4: firmware") << 4 << "IPPORT(0A-0B-0C-0D-0E-0F-10-11) firmware version too low";
        QTest::newRow("9: other") << 9 << "Failed to connect cloud server";
    }

    // Through the cloud server (the link in the DNS-server mode, whose filter once
    // dropped the server's answers): result 0 carries the station's replies, the
    // others become a failed network state whose text never holds the password.
    void relayResults()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        // Each read answered once: a late answer's resend would be counted, or answered into the next row.
        PollingTile::setTimerPeriod(kNoResendMs);
        FakeCloudServer server;
        QVERIFY(server.listen(QHostAddress(QString::fromLatin1(kServer))));
        server.setRelayResult(result);
        server.addDevice<FakeWeatherStation>(3, 4);
        QSignalSpy states(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState);
        WeatherStationItem tile(station(1), QColor(38, 52, 64));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        if (result == 0) {
            QTRY_VERIFY(tile.dataReceived());
            QCOMPARE(relayedNames(server), (QStringList{"relayed readWeatherWindUnit 3/4", "relayed readWeatherData 3/4"}));
            QCOMPARE(relayed(server).first().password, QByteArray("s3cr"));
            QCOMPARE(logRows().value(0).section('|', 0, 1), QStringLiteral("0|weather station(3-4)"));
            QCOMPARE(states.count(), 0);
            return;
        }
        QTRY_VERIFY(states.count() > 0);
        QCOMPARE(states.first().at(0).toBool(), false);
        QCOMPARE(states.first().at(1).toString(), text);
        QVERIFY(!states.first().at(1).toString().contains(QLatin1String("s3cr")));
        QVERIFY(!tile.dataReceived());
        QVERIFY(logRows().isEmpty());
    }

    // A relay answer counts only from the server the station's frames went to:
    // not from an address no relay frame went to, nor from the server of another station.
    void relayReplyFromAnotherAddress()
    {
        // One read, never sent again: on a loaded machine its answer may come after a second's resend.
        PollingTile::setTimerPeriod(kNoResendMs);
        FakeCloudServer server;
        QVERIFY(server.listen(QHostAddress(QString::fromLatin1(kServer))));
        server.setRelayResult(2);  // the real server only says the gateway is offline
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress(QString::fromLatin1(kOtherServer)), 6000,
                       QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QSignalSpy states(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState);
        WeatherStationItem tile(station(1), QColor(38, 52, 64));
        showOnScreen(tile);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(states.count(), 1);
        // No more reads: only the forged answers below could reach the tile.
        emit g_broadcastSocket.signalsStopRefresh(false);
        const QByteArray inner = devicePacket(3, 4, 0x2021, bytes({0x10, 0xF8, 3}));
        const QByteArray forged = relayReply(0, inner);

        // An address no relay frame went to.
        other.writeDatagram(forged, QHostAddress(QStringLiteral("127.0.0.1")), 6000);
        QTest::qWait(200);
        QVERIFY(!tile.unitKnown());

        // The server of another station (a relay frame went there) is not this station's.
        WeatherRecord second = station(1);
        copyToField(second.server_ip, QString::fromLatin1(kOtherServer));
        readWeatherWindUnit(second);
        QTRY_VERIFY(other.hasPendingDatagrams());
        const QNetworkDatagram asked = other.receiveDatagram();
        other.writeDatagram(forged, asked.senderAddress(), quint16(asked.senderPort()));
        other.writeDatagram(relayReply(1), asked.senderAddress(), quint16(asked.senderPort()));
        QTest::qWait(200);
        QVERIFY(!tile.unitKnown());
        QCOMPARE(states.count(), 1);
    }

    void relayFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("result");  // -1: not a relay reply
        QTest::addColumn<int>("packetSize");
        const QByteArray inner = devicePacket(3, 4, 0x2021, bytes({0x10, 0xF8, 3}));
        QTest::newRow("result 0 with a packet") << relayReply(0, inner) << 0 << int(inner.size());
        QTest::newRow("result 3, 19 bytes") << relayReply(3, QByteArray(1, '\0')) << 3 << 1;
        // 18 bytes: no room for a packet; taken as plain data.
        QTest::newRow("18 bytes") << relayReply(3) << -1 << 0;
        QTest::newRow("another command") << makeFakeCloudFrame(0x00A3, QByteArray(14, '\0')) << -1 << 0;
        QByteArray broken = relayReply(0, inner);
        broken[20] = char(broken[20] ^ 1);
        QTest::newRow("wrong CRC") << broken << -1 << 0;
    }

    // Which frames are relay replies, their result and where the packet lies.
    void relayFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, result);
        QFETCH(int, packetSize);
        const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
        const std::optional<RelayReply> reply = readRelayReply(data, frame.size());
        QCOMPARE(reply.has_value(), result >= 0);
        if (!reply)
            return;
        QCOMPARE(reply->result, result);
        QCOMPARE(int(reply->packetSize), packetSize);
        QCOMPARE(reply->packet, data + 16);
    }
};

QTEST_MAIN(TestWeatherStationItem)
#include "tst_weatherstationitem.moc"
