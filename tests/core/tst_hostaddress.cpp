#include "core/globals.h"
#include "core/hostaddress.h"

#include <QtTest>

class TestHostAddress : public QObject
{
    Q_OBJECT

private:
    QStringList stored;

private slots:
    void init()
    {
        stored.clear();
        setHostIpStore([this](const QString &ip) { stored.append(ip); });
    }

    // Moving to another LAN stores the new address once; a second call changes nothing.
    void newAddressStoredOnce()
    {
        g_hostIp = QStringLiteral("192.168.1.20");
        const QList<QHostAddress> machine = {QHostAddress(QStringLiteral("::1")),
                                             QHostAddress::LocalHost,
                                             QHostAddress(QStringLiteral("fe80::1")),
                                             QHostAddress(QStringLiteral("10.0.5.7")),
                                             QHostAddress(QStringLiteral("10.0.6.8"))};
        refreshHostIp(machine);
        QCOMPARE(g_hostIp, QStringLiteral("10.0.5.7"));
        refreshHostIp(machine);
        QCOMPARE(stored, QStringList{QStringLiteral("10.0.5.7")});
    }

    // The stored address stays while the machine still has it, even when it is not first.
    void currentAddressKept()
    {
        g_hostIp = QStringLiteral("10.0.6.8");
        refreshHostIp({QHostAddress(QStringLiteral("10.0.5.7")), QHostAddress(QStringLiteral("10.0.6.8"))});
        QCOMPARE(g_hostIp, QStringLiteral("10.0.6.8"));
        QVERIFY(stored.isEmpty());
    }

    void noUsableAddressChangesNothing()
    {
        g_hostIp = QStringLiteral("192.168.1.20");
        refreshHostIp({QHostAddress::LocalHost, QHostAddress(), QHostAddress(QStringLiteral("::1"))});
        refreshHostIp({});
        QCOMPARE(g_hostIp, QStringLiteral("192.168.1.20"));
        QVERIFY(stored.isEmpty());
    }

    // The test runs in a network namespace with only loopback: nothing matches.
    void broadcastFallsBackToAllOnes()
    {
        g_hostIp = QStringLiteral("192.0.2.1");
        QCOMPARE(broadcastAddressOf(), QHostAddress(QHostAddress::Broadcast));
        g_hostIp = QStringLiteral("127.0.0.1");
        QCOMPARE(broadcastAddressOf(), QHostAddress(QHostAddress::Broadcast));
    }
};

QTEST_GUILESS_MAIN(TestHostAddress)
#include "tst_hostaddress.moc"
