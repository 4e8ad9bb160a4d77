// The login frames of the cloud server and of the DNS-server gateway, field by
// field, and the machine identifier they carry.

#include "core/appsettings.h"
#include "core/busframe.h"
#include "core/machineinfo.h"
#include "frame/serverlogin.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {

// Spaces are dropped before decoding, and each pair of digits gives one byte: "01fe" becomes the
// two bytes 1 and 254.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The cast is needed because QByteArray holds char while isCloudFrame reads quint8; the size goes
// along because frames contain zero bytes.
bool isValidFrame(const QByteArray &frame)
{
    return isCloudFrame(reinterpret_cast<const quint8 *>(frame.constData()), frame.size());
}

} // namespace

// Checks both frame builders against one table of inputs and expected bytes, then the identifier's
// storage in a test of its own.
class TestServerLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useApplicationNames(); }

    void fields_data()
    {
        // The first five columns are inputs and the last four the bytes expected for them. Rows
        // fill columns by position, so a new column needs a value at the same place in each row.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("machineId");
        QTest::addColumn<QByteArray>("passwordBytes");
        QTest::addColumn<QByteArray>("macBytes");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("idBytes");

        const QByteArray mac = hex("0102030405060708");
        const QByteArray guid = QByteArray("1B4E28BA2FA111D2883F0016D3CCA427");
        // Braces and dashes are dropped, which leaves exactly the 32 characters of the field.
        QTest::newRow("GUID text gives its 32 hex digits")
            << "ab" << "01-02-03-04-05-06-07-08" << "1" << "254" << "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}"
            << hex("61620000") << mac << hex("01fe") << guid;
        // The space and the dash go, so five characters remain and 27 zero bytes follow.
        QTest::newRow("short id leaves the rest zero")
            << "1234" << "01-02-03-04-05-06-07-08" << "1" << "254" << "ab 12-x"
            << hex("31323334") << mac << hex("01fe") << QByteArray("ab12x").leftJustified(32, '\0');
        // The empty password also shows that its field keeps four bytes, all zero.
        QTest::newRow("long id is cut after 32 characters")
            << "" << "01-02-03-04-05-06-07-08" << "1" << "254" << QString(40, QLatin1Char('7'))
            << hex("00000000") << mac << hex("01fe") << QByteArray(32, '7');
        // Non-ASCII letters and digits go as the low byte of their code unit; dashes and signs do not.
        QTest::newRow("non-ASCII letters and digits")
            << "12345" << "01-02-03-04-05-06-07-08" << "1" << "254" << QString::fromUtf8("ß—Ω\u0663°9")
            << hex("31323334") << mac << hex("01fe") << (hex("dfa963") + "9").leftJustified(32, '\0');
        // The limit counts bytes, not characters: é takes two and 1 takes one, leaving a single
        // zero byte.
        QTest::newRow("password as UTF-8 bytes")
            << QString::fromUtf8("é1") << "01-02-03-04-05-06-07-08" << "1" << "254" << "a"
            << hex("c3a93100") << mac << hex("01fe") << QByteArray("a").leftJustified(32, '\0');
        // The explicit length 3 keeps the zero character and the b in the string; without it the
        // input would already end after the a.
        QTest::newRow("password stops at a zero character")
            << QString::fromLatin1("a\0b", 3) << "01-02-03-04-05-06-07-08" << "1" << "254" << "a"
            << hex("61000000") << mac << hex("01fe") << QByteArray("a").leftJustified(32, '\0');
        // Groups are read in either letter case. After zz even the readable 04 to 08 are left out.
        QTest::newRow("MAC groups after an unreadable one stay zero")
            << "ab" << "0a-0B-zz-04-05-06-07-08" << "1" << "254" << "a"
            << hex("61620000") << hex("0a0b000000000000") << hex("01fe") << QByteArray("a").leftJustified(32, '\0');
        // A single digit is a whole group, so 1 gives the byte 01; the five absent groups stay
        // zero.
        QTest::newRow("MAC with three groups")
            << "ab" << "1-2-3" << "1" << "254" << "a"
            << hex("61620000") << hex("0102030000000000") << hex("01fe") << QByteArray("a").leftJustified(32, '\0');
        QTest::newRow("no MAC, no id")
            << "ab" << "" << "1" << "254" << ""
            << hex("61620000") << QByteArray(8, '\0') << hex("01fe") << QByteArray(32, '\0');
        // 300 is 0x12c, of which 0x2c remains. The text abc is not taken as hexadecimal.
        QTest::newRow("own address cut to 8 bits, text as 0")
            << "ab" << "01-02-03-04-05-06-07-08" << "300" << "abc" << "a"
            << hex("61620000") << mac << hex("2c00") << QByteArray("a").leftJustified(32, '\0');
        // The low 8 bits of -1 are 0xff.
        QTest::newRow("negative device")
            << "ab" << "01-02-03-04-05-06-07-08" << "12" << "-1" << "a"
            << hex("61620000") << mac << hex("0cff") << QByteArray("a").leftJustified(32, '\0');
    }

    // Each input lands in its own field of both frames; the fixed bytes and the CRC hold whatever the input.
    void fields()
    {
        QFETCH(QString, password);
        QFETCH(QString, mac);
        QFETCH(QString, subnet);
        QFETCH(QString, device);
        QFETCH(QString, machineId);
        QFETCH(QByteArray, passwordBytes);
        QFETCH(QByteArray, macBytes);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, idBytes);

        const QByteArray cloud = buildCloudLoginFrame(password, mac, subnet, device, machineId);
        // 8 leading bytes, 4 of password, 8 of MAC, 2 of address and 32 of identifier make 54; the
        // last 2 are covered by isValidFrame alone.
        QCOMPARE(cloud.size(), 56);
        QVERIFY(isValidFrame(cloud));
        // Bytes 2 and 3 carry the frame's whole length, high byte first: 0x0038 is 56.
        QCOMPARE(cloud.left(8).toHex(' '), QByteArray("cc cc 00 38 00 a2 01 00"));
        QCOMPARE(cloud.mid(8, 4).toHex(), passwordBytes.toHex());
        QCOMPARE(cloud.mid(12, 8).toHex(), macBytes.toHex());
        QCOMPARE(cloud.mid(20, 2).toHex(), address.toHex());
        QCOMPARE(cloud.mid(22, 32), idBytes);

        const QByteArray dns = buildDnsLoginFrame(password, mac);
        QCOMPARE(dns.size(), 23);
        QVERIFY(isValidFrame(dns));
        // Here the length is 0x0017, or 23, and the fields start one byte earlier than in the
        // cloud frame.
        QCOMPARE(dns.left(7).toHex(' '), QByteArray("cc cc 00 17 00 a5 00"));
        QCOMPARE(dns.mid(7, 4).toHex(), passwordBytes.toHex());
        QCOMPARE(dns.mid(11, 8).toHex(), macBytes.toHex());
        // These bytes stay zero in every row, since buildDnsLoginFrame is given no subnet or
        // device.
        QCOMPARE(dns.mid(19, 2).toHex(), QByteArray("0000"));
    }

    // The identifier is taken from the system once and then kept, so every login sends the same one.
    void machineIdInitialisedOnce()
    {
        // Clears any identifier already stored, which loginMachineId would otherwise return
        // instead of the system's.
        setRegistryValue(QStringLiteral("machineUniqueId"), QString());
        const QString system = MachineInfo::machineId();
        if (system.isEmpty())
            QSKIP("this machine has no machine id");
        // This call also stores the identifier, so it must come before the value is read back.
        QCOMPARE(loginMachineId(), system);
        QString stored;
        registryValue(QStringLiteral("machineUniqueId"), stored);
        QCOMPARE(stored, system);

        // A value unlike the system's is needed here: with equal ones the test could not tell
        // which source was used.
        setRegistryValue(QStringLiteral("machineUniqueId"), QStringLiteral("{kept-id}"));
        QCOMPARE(loginMachineId(), QStringLiteral("{kept-id}"));
    }
};

QTEST_GUILESS_MAIN(TestServerLogin)
#include "tst_serverlogin.moc"
