// How receivers read what the link delivers: packets one by one by their own
// length bytes, content never read past its packet, device texts; and texts
// kept within the fixed fields of the records.

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/fixedtext.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

#include <cstring>

namespace {

QByteArray packet(quint8 device, quint16 opcode, const QByteArray &content, quint8 target = 254)
{
    const quint8 ip[4] = {192, 0, 2, 2};
    return makeFakeBusPacket(ip, 1, device, 0x0258, opcode, 1, target, content);
}

QStringList walk(QByteArray buffer)
{
    QStringList seen;
    forEachPacketForMe(reinterpret_cast<const quint8 *>(buffer.constData()), buffer.size(),
                       [&seen](const BusReply &reply) {
                           seen << QStringLiteral("%1:%2:%3").arg(reply.sourceDevice).arg(reply.opcode, 4, 16,
                                                                                          QLatin1Char('0')).arg(reply.contentLength);
                       });
    return seen;
}

} // namespace

class TestBusReply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_broadcastSocket.setLocalAddress(1, 254);
    }

    void packetsOfOneBuffer_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QStringList>("seen");
        const QByteArray first = packet(20, 0xE121, QByteArray(1, '\0'));
        const QByteArray second = packet(21, 0xE0ED, QByteArray(12, '\x01'));
        QTest::newRow("one packet") << first << QStringList{"20:e121:1"};
        // Two replies read from the connection at once are both handled.
        QTest::newRow("two packets") << first + second << QStringList{"20:e121:1", "21:e0ed:12"};
        QTest::newRow("a packet for another PC between")
            << first + packet(22, 0x0032, "abc", 253) + second << QStringList{"20:e121:1", "21:e0ed:12"};
        QTest::newRow("trailing bytes are no packet") << first + QByteArray(40, 'x') << QStringList{"20:e121:1"};
        QByteArray broken = second;
        broken[broken.size() - 1] = char(broken.at(broken.size() - 1) ^ 1);
        QTest::newRow("a damaged second packet") << first + broken << QStringList{"20:e121:1"};
        QTest::newRow("a cut second packet") << first + second.left(30) << QStringList{"20:e121:1"};
    }

    // Each packet of a buffer is tested and handed on by itself.
    void packetsOfOneBuffer()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(QStringList, seen);
        QCOMPARE(walk(buffer), seen);
    }

    // Content is read by the packet's own length: beyond it every byte is 0,
    // the CRC and any bytes that follow in the buffer included.
    void contentEndsWithItsPacket()
    {
        QByteArray buffer = packet(20, 0xE121, QByteArray()) + packet(21, 0xE121, "\x07\x07");
        BusReply reply;
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(buffer.constData()), buffer.size(), reply));
        QCOMPARE(reply.contentLength, 0);
        QCOMPARE(reply.size, qint64(27));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(reply.contentByte(k), quint8(0));
        QCOMPARE(reply.contentByte(-1), quint8(0));
    }

    void deviceText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("printable") << QByteArray("V2.05") << 63 << QByteArray("V2.05");
        QTest::newRow("stops at a control byte") << QByteArray("V1\x01x") << 63 << QByteArray("V1");
        QTest::newRow("all 0xFF") << QByteArray(6, char(0xFF)) << 63 << QByteArray();
        QTest::newRow("cut to the field") << QByteArray(90, 'a') << 63 << QByteArray(63, 'a');
        QTest::newRow("empty") << QByteArray() << 63 << QByteArray();
    }
    void deviceText()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, maxBytes);
        QFETCH(QByteArray, text);
        const QByteArray frame = packet(20, 0xEFFE, content);
        BusReply reply;
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), reply));
        QCOMPARE(reply.deviceText(maxBytes), text);
    }

    void fieldCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // An 8-byte field holds 7 bytes of text.
        QTest::newRow("fits") << "abcdefg" << "abcdefg";
        QTest::newRow("ASCII cut") << "abcdefgh" << "abcdefg";
        QTest::newRow("two-byte character at the cut") << QString::fromUtf8("abcdef\xC3\xA9") << "abcdef";
        QTest::newRow("three-byte character at the cut") << QString::fromUtf8("abcde\xE2\x82\xAC") << "abcde";
        QTest::newRow("four-byte character at the cut") << QString::fromUtf8("abcd\xF0\x9F\x92\xA1x") << "abcd";
        QTest::newRow("whole characters fit") << QString::fromUtf8("a\xE2\x82\xAC\xC3\xA9x") << QString::fromUtf8("a\xE2\x82\xAC\xC3\xA9x");
    }

    // The text never overruns its field, never leaves half a character and
    // always keeps its terminator.
    void fieldCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        char field[10];
        std::memset(field, 'Z', sizeof field);
        copyToField(field, 8, text);
        QCOMPARE(field[7], '\0');
        QCOMPARE(field[8], 'Z');
        QCOMPARE(fieldText(field, 8), kept);
    }
};

QTEST_MAIN(TestBusReply)
#include "tst_busreply.moc"
