#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "core/startup.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    static QString address(const QString &key)
    {
        QString value;
        iniValue(QStringLiteral("address"), key, value);
        return value;
    }

private slots:
    void initTestCase() { useApplicationNames(); }

    void init()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
             + QStringLiteral("/ZEL")).removeRecursively();
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/skin")).removeRecursively();
        g_subId.clear();
        g_devId.clear();
        g_lockPassword.clear();
        g_retainDays.clear();
    }

    // A fresh account gets every default, written back to the INI file.
    void defaultsWrittenBack()
    {
        initApplication();
        QCOMPARE(g_appDirPath, QCoreApplication::applicationDirPath());
        QCOMPARE(address(QStringLiteral("subId")), QStringLiteral("1"));
        QCOMPARE(address(QStringLiteral("devId")), QStringLiteral("254"));
        QCOMPARE(address(QStringLiteral("retain_days")), QStringLiteral("30"));
        QCOMPARE(g_retainDays, QStringLiteral("30"));
        QCOMPARE(g_broadcastSocket.localSubnet(), quint8(1));
        QCOMPARE(g_broadcastSocket.localDevice(), quint8(254));

        // The lock password is never kept in the clear, yet the default opens the lock.
        const QString stored = address(QStringLiteral("lock_password"));
        QVERIFY(isLockPasswordHash(stored));
        QVERIFY(!stored.contains(defaultLockPassword()));
        QCOMPARE(g_lockPassword, stored);
        QVERIFY(checkLockPassword(defaultLockPassword()));
        QVERIFY(!checkLockPassword(QStringLiteral("wrong1")));
    }

    void storedAddressCutToOneByte_data()
    {
        QTest::addColumn<QString>("subId");
        QTest::addColumn<QString>("devId");
        QTest::addColumn<quint8>("subnet");
        QTest::addColumn<quint8>("device");
        QTest::newRow("in range") << "12" << "100" << quint8(12) << quint8(100);
        QTest::newRow("300 keeps its low byte") << "300" << "255" << quint8(44) << quint8(255);
        QTest::newRow("not a number is 0") << "2" << "abc" << quint8(2) << quint8(0);
    }

    // Present values are kept as they stand (only empty ones are replaced).
    void storedAddressCutToOneByte()
    {
        QFETCH(QString, subId);
        QFETCH(QString, devId);
        QFETCH(quint8, subnet);
        QFETCH(quint8, device);
        setIniValue(QStringLiteral("address"), QStringLiteral("subId"), subId);
        setIniValue(QStringLiteral("address"), QStringLiteral("devId"), devId);
        setIniValue(QStringLiteral("address"), QStringLiteral("retain_days"), QStringLiteral("7"));
        initApplication();
        QCOMPARE(g_broadcastSocket.localSubnet(), subnet);
        QCOMPARE(g_broadcastSocket.localDevice(), device);
        QCOMPARE(address(QStringLiteral("subId")), subId);
        QCOMPARE(address(QStringLiteral("devId")), devId);
        QCOMPARE(g_retainDays, QStringLiteral("7"));
    }

    // A password left in the clear by an older installation is hashed in place.
    void clearTextPasswordHashedInPlace()
    {
        setIniValue(QStringLiteral("address"), QStringLiteral("lock_password"), QStringLiteral("abc123"));
        initApplication();
        const QString stored = address(QStringLiteral("lock_password"));
        QVERIFY(isLockPasswordHash(stored));
        QVERIFY(checkLockPassword(QStringLiteral("abc123")));
        QVERIFY(!checkLockPassword(defaultLockPassword()));

        // A second start keeps the same hash.
        initApplication();
        QCOMPARE(address(QStringLiteral("lock_password")), stored);
    }

    void storeLockPasswordSaltsEachTime()
    {
        initApplication();
        storeLockPassword(QStringLiteral("new999"));
        const QString first = address(QStringLiteral("lock_password"));
        storeLockPassword(QStringLiteral("new999"));
        QVERIFY(first != address(QStringLiteral("lock_password")));
        QVERIFY(checkLockPassword(QStringLiteral("new999")));
        QVERIFY(!checkLockPassword(QString()));
        QVERIFY(!checkLockPassword(QStringLiteral("new999"), QStringLiteral("new999")));
    }

    // The logo arrives once; a logo already there is left as it is.
    void logoCopiedOnce()
    {
        const QString logo = QCoreApplication::applicationDirPath() + QStringLiteral("/skin/logo.ico");
        initApplication();
        QFile copied(logo);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QFile resource(QStringLiteral(":/myImages/icons/logo.ico"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), resource.readAll());
        copied.close();

        QVERIFY(copied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copied.write("user's own");
        copied.close();
        initApplication();
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("user's own"));
    }

    void executablePathInNativeSettings()
    {
        initApplication();
        QString path;
        registryValue(QStringLiteral("applicationFilePath"), path);
        QCOMPARE(path, QCoreApplication::applicationFilePath());
        QString missing = QStringLiteral("x");
        registryValue(QStringLiteral("noSuchKey"), missing);
        QVERIFY(missing.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
