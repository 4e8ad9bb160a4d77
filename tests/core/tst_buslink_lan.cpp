// The local-network mode on a real (virtual) LAN: the link in one network
// namespace, the fake devices in another, broadcasts crossing the veth pair.

#include "core/broadcastsocket.h"
#include "core/globals.h"

#include "tests/support/fakeinstallation.h"
#include "tests/support/virtuallan.h"

#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

#include <unistd.h>

Q_DECLARE_METATYPE(FakeBusDevice::Route)
Q_DECLARE_METATYPE(FakeBusDevice::Fault)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

const quint8 *bytes(const QByteArray &array)
{
    return reinterpret_cast<const quint8 *>(array.constData());
}

} // namespace

class TestBusLinkLan : public QObject
{
    Q_OBJECT

private:
    VirtualLan m_lan;

    // Sockets are made in the namespace the thread is in.
    FakeInstallation *startDevices(QObject *owner)
    {
        if (!m_lan.enter(VirtualLan::Devices))
            return nullptr;
        auto *devices = new FakeInstallation(owner);
        const bool ok = devices->listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        // Back on the application's side, or the link would open among the devices.
        const bool back = m_lan.enter(VirtualLan::App);
        return ok && back ? devices : nullptr;
    }

    QString m_openFailure;

    // Opens the link and keeps what it reported when it could not.
    bool openNetwork(BroadcastSocket &link)
    {
        m_openFailure.clear();
        QMetaObject::Connection said = connect(&link, &BroadcastSocket::signalsNetworkConnectState, this,
                                               [this](bool, const QString &text) { m_openFailure = text; });
        const bool opened = link.openNetwork();
        disconnect(said);
        return opened;
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("network namespaces need root");
        QString error;
        QVERIFY2(m_lan.up(&error), qPrintable(error));
        QVERIFY(m_lan.enter(VirtualLan::App));
    }

    void cleanupTestCase()
    {
        m_lan.leave();
        m_lan.down();
    }

    void init()
    {
        g_networkType = 0;
        g_hostIp = VirtualLan::address(VirtualLan::App).toString();
        g_broadcastSocket.setLocalAddress(1, 254);
    }

    void roundTrip_data()
    {
        QTest::addColumn<FakeBusDevice::Route>("route");
        QTest::addColumn<FakeBusDevice::Fault>("fault");
        QTest::addColumn<int>("replies");
        QTest::addColumn<bool>("valid");
        using Route = FakeBusDevice::Route;
        using Fault = FakeBusDevice::Fault;
        QTest::newRow("reply by broadcast") << Route::Broadcast << Fault::None << 1 << true;
        QTest::newRow("reply by unicast") << Route::Unicast << Fault::None << 1 << true;
        QTest::newRow("reply both ways") << Route::Both << Fault::None << 2 << true;
        QTest::newRow("no answer") << Route::Broadcast << Fault::NoAnswer << 0 << true;
        QTest::newRow("wrong CRC") << Route::Broadcast << Fault::WrongCrc << 1 << false;
        QTest::newRow("late reply") << Route::Broadcast << Fault::Late << 1 << true;
    }

    // A command broadcast on the LAN reaches the device in the other host; its
    // reply (broadcast or unicast) and the link's own broadcast come back.
    void roundTrip()
    {
        QFETCH(FakeBusDevice::Route, route);
        QFETCH(FakeBusDevice::Fault, fault);
        QFETCH(int, replies);
        QFETCH(bool, valid);
        QObject owner;
        FakeInstallation *devices = startDevices(&owner);
        QVERIFY(devices);
        FakeBusDevice *light = devices->addDevice(1, 20, 0x0258);
        light->setRoute(route);
        light->setFault(fault, 400);
        light->on(0x0031, [](const FakeBusPacket &request) -> std::optional<QByteArray> {
            return request.content.left(1) + hex("F8") + request.content.mid(1, 1);
        });

        BroadcastSocket link;
        link.setLocalAddress(1, 254);
        QList<QByteArray> own, fromDevice;
        connect(&link, &BroadcastSocket::dataIsComming, &owner, [&](quint8 *buffer, qlonglong length) {
            const QByteArray frame(reinterpret_cast<const char *>(buffer), int(length));
            (frame.at(18) == char(254) ? own : fromDevice).append(frame);
        });
        QVERIFY2(openNetwork(link), qPrintable(m_openFailure));

        const quint8 content[] = {2, 100, 0, 0};
        link.sendCommand(15, 0x0031, 1, 20, content, 4);
        QTRY_COMPARE(devices->received().size(), 1);
        QCOMPARE(light->requests().value(0).content, hex("02640000"));
        QCOMPARE(QByteArray(light->requests().value(0).frame.left(4)).toHex(), QByteArray("c0000201"));
        // The PC's own broadcast is delivered like any other datagram.
        QTRY_COMPARE(own.size(), 1);

        if (fault == FakeBusDevice::Fault::Late) {
            QTest::qWait(200);
            QCOMPARE(fromDevice.size(), 0);
        }
        if (replies > 0)
            QTRY_COMPARE(fromDevice.size(), replies);
        QTest::qWait(fault == FakeBusDevice::Fault::NoAnswer ? 500 : 50);
        QCOMPARE(fromDevice.size(), replies);
        for (const QByteArray &frame : qAsConst(fromDevice)) {
            QCOMPARE(BroadcastSocket::isPacketForMe(bytes(frame), frame.size()), valid);
            QCOMPARE(frame.mid(21, 2), hex("0032"));
            QCOMPARE(frame.mid(25, 3), hex("02F864"));
        }
    }

    // A panel's unsolicited broadcast to everyone reaches the application.
    void unsolicitedBroadcast()
    {
        QObject owner;
        FakeInstallation *devices = startDevices(&owner);
        QVERIFY(devices);
        FakeBusDevice *panel = devices->addDevice(1, 30, 0x0100);
        BroadcastSocket link;
        int delivered = 0;
        connect(&link, &BroadcastSocket::dataIsComming, &owner, [&](quint8 *buffer, qlonglong length) {
            delivered += BroadcastSocket::isPacketForMe(buffer, length) ? 1 : 0;
        });
        QVERIFY2(openNetwork(link), qPrintable(m_openFailure));
        devices->broadcast(devices->packetFrom(*panel, 0xE01C, 255, 255, hex("0B01")));
        QTRY_COMPARE(delivered, 1);
    }

    // With its interface down the application's address is not one of this machine's to Qt:
    // the link says that the interface is not up rather than naming a bind it never tried,
    // and opens once the interface is up again.
    void interfaceNotUp()
    {
        const QString device = m_lan.namespaceName(VirtualLan::App);
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {"-n", device, "link", "set", device, "down"}), 0);
        BroadcastSocket link;
        const bool opened = openNetwork(link);
        const QString failure = m_openFailure;
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {"-n", device, "link", "set", device, "up"}), 0);
        QString error;
        QVERIFY2(m_lan.waitUntilUp(&error), qPrintable(error));
        QVERIFY(!opened);
        QCOMPARE(failure, QStringLiteral("the network interface of 192.0.2.1 is not up!"));
        QVERIFY(!link.findChild<QUdpSocket *>());
        QVERIFY2(openNetwork(link), qPrintable(m_openFailure));
    }
};

QTEST_GUILESS_MAIN(TestBusLinkLan)
#include "tst_buslink_lan.moc"
