// The TCP stream cut into frames: every stream of the table gives its frames
// whole, split at every byte boundary, and one byte per write.

#include "core/busframe.h"
#include "core/busstreamframer.h"
#include "core/crc16.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

#include <cstring>

namespace {

const quint8 kDeviceIp[4] = {192, 0, 2, 2};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray packetFrom(const quint8 ip[4], int level)
{
    return makeFakeBusPacket(ip, 1, 20, 0x0258, 0x0032, 1, 254, hex("02F8") + QByteArray(1, char(level)));
}

QByteArray packet(int level)
{
    return packetFrom(kDeviceIp, level);
}

// A LongBusPacket reply with n log bytes behind its 34-byte head.
QByteArray longReply(int n)
{
    QByteArray frame(16 + 2 + 15 + n + 2, '\x05');
    auto *data = reinterpret_cast<quint8 *>(frame.data());
    std::memcpy(data, kDeviceIp, 4);
    std::memcpy(data + 4, BusFrame::kProtocolTag, 10);
    data[14] = data[15] = 0xBB;
    BusFrame::writeU16(data + 16, quint16(frame.size() - 16));
    BusFrame::writeU16(data + 22, 0xA157);
    crc16Append(data + 16, quint16(frame.size() - 18));
    return frame;
}

QList<QByteArray> framesOf(const QList<QByteArray> &writes)
{
    BusStreamFramer framer;
    QList<QByteArray> frames;
    quint8 out[BusFrame::kBufferSize];
    for (const QByteArray &piece : writes) {
        framer.append(piece.constData(), piece.size());
        while (const qint64 size = framer.takeFrame(out))
            frames.append(QByteArray(reinterpret_cast<const char *>(out), int(size)));
    }
    return frames;
}

QString describe(const QList<QByteArray> &frames)
{
    QStringList lines;
    for (const QByteArray &frame : frames)
        lines << QString::fromLatin1(frame.toHex(' '));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestBusStreamFramer : public QObject
{
    Q_OBJECT

private slots:
    void streams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("frames");
        const QByteArray a = packet(10), b = packet(20), c = makeFakeCloudFrame(0x00A3, hex("0001"));
        const QByteArray log = longReply(40);

        QTest::newRow("valid run of every kind") << a + c + log + b << QList<QByteArray>{a, c, log, b};
        // Junk holding frame starts that go nowhere: a cloud marker, part of a tag.
        const QByteArray junk = QByteArray(7, 'x') + hex("CC") + QByteArray("ZIDUVIR") + hex("CCCC00");
        QTest::newRow("junk between frames") << junk + a + junk + c + junk + b + junk
                                             << QList<QByteArray>{a, c, b};
        QTest::newRow("a frame not yet whole is kept back") << a + b.left(20) << QList<QByteArray>{a};

        // Length fields that lie: each claim costs one byte, not the three frames behind it.
        QByteArray claims255 = packet(1);
        claims255[16] = char(255);
        QTest::newRow("packet claiming length 255") << claims255 + a + c + b << QList<QByteArray>{a, c, b};
        QByteArray claims8176 = longReply(4);
        BusFrame::writeU16(reinterpret_cast<quint8 *>(claims8176.data()) + 16, 8176);
        QTest::newRow("long frame claiming 8176") << claims8176 + a + c + b << QList<QByteArray>{a, c, b};
        QTest::newRow("cc cc 20 00 00 a3") << hex("cccc200000a3") + a + c + b << QList<QByteArray>{a, c, b};
        QByteArray claimsLess = packet(2);
        claimsLess[16] = char(claimsLess.at(16) - 1);
        QTest::newRow("packet claiming one byte less") << claimsLess + a + b << QList<QByteArray>{a, b};
        QByteArray claimsOne = packet(3);
        claimsOne[16] = 1;
        QTest::newRow("packet claiming length 1") << claimsOne + a << QList<QByteArray>{a};
        QByteArray badCrc = packet(4);
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 1);
        QTest::newRow("packet with a wrong CRC") << badCrc + a + b << QList<QByteArray>{a, b};
        QByteArray longBadCrc = longReply(300);
        longBadCrc[100] = char(longBadCrc.at(100) ^ 1);
        QTest::newRow("long frame with a wrong CRC") << longBadCrc + c + a << QList<QByteArray>{c, a};
        // Its length field claims the frame behind it too: that frame shows the claim false.
        QByteArray cloudOverlong = makeFakeCloudFrame(0x00A3, hex("0001"));
        cloudOverlong[3] = char(cloudOverlong.at(3) + a.size());
        QTest::newRow("cloud frame claiming the frame behind it") << cloudOverlong + a + b
                                                                   << QList<QByteArray>{a, b};
        // A frame with a whole frame inside it is taken for a false claim, whatever the split.
        const QByteArray holder = makeFakeCloudFrame(0x00B3, QByteArray(10, '\0') + a);
        QTest::newRow("frame holding a whole frame") << holder + b << QList<QByteArray>{a, b};

        // Senders 204.204.x.y begin with CC CC: read as a cloud frame, 204.204.0.5 claimed 5 bytes,
        // 204.204.1.5 claimed 261 and 204.204.32.1 more than a buffer.
        const quint8 ip0[4] = {204, 204, 0, 5}, ip1[4] = {204, 204, 1, 5}, ip2[4] = {204, 204, 32, 1};
        const QByteArray p0 = packetFrom(ip0, 5), p1 = packetFrom(ip1, 6), p2 = packetFrom(ip2, 7);
        QTest::newRow("senders 204.204") << p0 + p1 + a + p2 << QList<QByteArray>{p0, p1, a, p2};
        // A cloud frame whose first bytes spell part of the tag is told once the tag fails.
        const QByteArray tagLike = makeFakeCloudFrame(0x5A49, QByteArray("DUV"));
        QTest::newRow("cloud frame beginning like a tag") << tagLike + a << QList<QByteArray>{tagLike, a};
    }

    void streams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, frames);
        const QList<QByteArray> whole = framesOf({stream});
        QVERIFY2(whole == frames, qPrintable(describe(whole)));
        for (int cut = 1; cut < stream.size(); ++cut) {
            const QList<QByteArray> split = framesOf({stream.left(cut), stream.mid(cut)});
            QVERIFY2(split == frames, qPrintable(QStringLiteral("cut at %1:\n%2").arg(cut).arg(describe(split))));
        }
        QList<QByteArray> bytes;
        for (char byte : stream)
            bytes.append(QByteArray(1, byte));
        const QList<QByteArray> byByte = framesOf(bytes);
        QVERIFY2(byByte == frames, qPrintable(describe(byByte)));
    }
};

QTEST_APPLESS_MAIN(TestBusStreamFramer)
#include "tst_busstreamframer.moc"
