/*
 * Runs initApplication() from prepared states and checks what it leaves in the INI file, the
 * globals, the broadcast socket's address, the skin folder and the native settings. A test first
 * writes any INI values it needs, then starts the application code, then reads the results back.
 * Disk and globals are shared by all tests, so init() resets them before each one, and some tests
 * call initApplication() twice to show that a second start changes nothing.
 */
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

namespace {

// The clear default reaches this test only; the program holds its hash.
const QString kDefaultPassword = QStringLiteral(VOQ_DEFAULT_LOCK_PASSWORD);

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Fetches the stored text, so that a test can compare it with the global or the number made
    // from it.
    static QString address(const QString &key)
    {
        QString value;
        iniValue(QStringLiteral("address"), key, value);
        return value;
    }

private slots:
    void initTestCase() { useApplicationNames(); }

    // Qt Test calls this before every test function and every data row, so no row starts with the
    // settings, logo or globals of the one before. The address in g_broadcastSocket is not reset
    // here, so a test must call initApplication() before reading it.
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
        // Its hash was made with the build, so no start spends time hashing.
        const QString stored = address(QStringLiteral("lock_password"));
        QVERIFY(isLockPasswordHash(stored));
        QCOMPARE(stored, defaultLockPasswordHash());
        QVERIFY(!stored.contains(kDefaultPassword));
        QCOMPARE(g_lockPassword, stored);
        QVERIFY(checkLockPassword(kDefaultPassword));
        QVERIFY(!checkLockPassword(QStringLiteral("wrong1")));
    }

    void storedAddressCutToOneByte_data()
    {
        QTest::addColumn<QString>("subId");
        QTest::addColumn<QString>("devId");
        QTest::addColumn<quint8>("subnet");
        QTest::addColumn<quint8>("device");
        QTest::newRow("in range") << "12" << "100" << quint8(12) << quint8(100);
        // 300 - 256 = 44, while 255 is the largest value one byte holds and passes unchanged.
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
        // Differs from the default of 30, so a start that overwrote a present value would be
        // noticed.
        setIniValue(QStringLiteral("address"), QStringLiteral("retain_days"), QStringLiteral("7"));
        initApplication();
        QCOMPARE(g_broadcastSocket.localSubnet(), subnet);
        QCOMPARE(g_broadcastSocket.localDevice(), device);
        // Only the socket's address is cut to a byte: the INI file still holds "300" or "abc" as
        // written.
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
        QVERIFY(!checkLockPassword(kDefaultPassword));

        // A second start keeps the same hash.
        initApplication();
        // Hashing again would draw a new salt and change the text, and would also turn the hash
        // itself into the password.
        QCOMPARE(address(QStringLiteral("lock_password")), stored);
    }

    void damagedHashRewrittenFromDefault_data()
    {
        QTest::addColumn<QString>("stored");
        // 32 hex digits, that is 16 bytes; the key below has 64 digits for the 32 bytes of a
        // SHA-256 result. Each row spoils one field and takes the others from here.
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString key = QString(64, QLatin1Char('a'));
        const auto hash = [&](const QString &iterations, const QString &s, const QString &k) {
            return QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(iterations, s, k);
        };
        // 2^31 - 1 rounds would hold the unlock dialog for about an hour per try.
        QTest::newRow("largest iteration count") << hash(QStringLiteral("2147483647"), salt, key);
        // This row and the next lie on either side of 100000, so a mere upper or lower limit would
        // let one of them through.
        QTest::newRow("one round more") << hash(QStringLiteral("100001"), salt, key);
        QTest::newRow("one round less") << hash(QStringLiteral("99999"), salt, key);
        QTest::newRow("no rounds") << hash(QStringLiteral("0"), salt, key);
        QTest::newRow("negative rounds") << hash(QStringLiteral("-5"), salt, key);
        QTest::newRow("rounds not a number") << hash(QStringLiteral("many"), salt, key);
        // QByteArray::fromHex() skips characters that are not hex, so this text would decode to
        // the same 16 bytes as the good salt. Checking the decoded length alone would miss it, and
        // likewise the key with "xyz" added.
        QTest::newRow("salt not hex") << hash(QStringLiteral("100000"), QString(32, QLatin1Char('z')) + salt, key);
        QTest::newRow("short salt") << hash(QStringLiteral("100000"), QStringLiteral("00"), key);
        QTest::newRow("key not hex") << hash(QStringLiteral("100000"), salt, key + QStringLiteral("xyz"));
        // 62 digits are still whole bytes, 31 instead of 32, so only a length check can refuse
        // them.
        QTest::newRow("short key") << hash(QStringLiteral("100000"), salt, key.left(62));
        QTest::newRow("field missing") << QStringLiteral("pbkdf2-sha256$100000$") + salt;
    }

    // A stored hash this code never writes is no password at all: the installation
    // falls back to its default, as a new one would, instead of hashing the text in.
    void damagedHashRewrittenFromDefault()
    {
        QFETCH(QString, stored);
        QVERIFY(!isLockPasswordHash(stored));
        // The text is passed in directly, so this check does not depend on g_lockPassword, which
        // init() has emptied.
        QVERIFY(!checkLockPassword(kDefaultPassword, stored));
        setIniValue(QStringLiteral("address"), QStringLiteral("lock_password"), stored);
        initApplication();
        const QString rewritten = address(QStringLiteral("lock_password"));
        QCOMPARE(rewritten, defaultLockPasswordHash());
        QCOMPARE(g_lockPassword, rewritten);
        QVERIFY(checkLockPassword(kDefaultPassword));
        // Would succeed if the damaged text had been taken for a clear password and hashed.
        QVERIFY(!checkLockPassword(stored));
    }

    // Storing the same password twice must give two different texts, and the later one must still
    // open the lock.
    void storeLockPasswordSaltsEachTime()
    {
        initApplication();
        storeLockPassword(QStringLiteral("new999"));
        const QString first = address(QStringLiteral("lock_password"));
        storeLockPassword(QStringLiteral("new999"));
        QVERIFY(first != address(QStringLiteral("lock_password")));
        QVERIFY(checkLockPassword(QStringLiteral("new999")));
        QVERIFY(!checkLockPassword(QString()));
        // A stored text that equals the password but is no hash must not match: clear texts are
        // never compared.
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
        // A QFile that is still open cannot be opened again, and the same object is reused for
        // writing below.
        copied.close();

        QVERIFY(copied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copied.write("user's own");
        // Closing flushes the buffered text to disk before the second start looks at the file.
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
        // Filled beforehand, so that an empty result proves registryValue() clears the output for
        // a missing key instead of leaving it alone.
        QString missing = QStringLiteral("x");
        registryValue(QStringLiteral("noSuchKey"), missing);
        QVERIFY(missing.isEmpty());
    }
};

// Creates the QCoreApplication that applicationDirPath() and applicationFilePath() rely on,
// without needing a display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
