/*
 * Checks the byte layouts of bus, long and cloud frames, and the functions that build, accept and
 * measure them, against frames made in memory. Most input comes from small builders, and the sent
 * commands are read back through a link's send tap. Accept tests run on whole, cut and damaged
 * copies, while layout tests compare the output with bytes written out in hex. Host address and
 * own bus address are globals shared by the tests, so init() sets them again before a test changes
 * or relies on them.
 */
#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/crc16.h"
#include "core/globals.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

#include <cstring>

namespace {

// Sender address of the faked packets. It differs in its last byte from the host address that
// init() sets.
const quint8 kDeviceIp[4] = {192, 0, 2, 2};

// Spaces merely group the digits for reading and are dropped before decoding, so "0D 2020" gives
// three bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The pointer is into the array's own memory, so the array must outlive its use. A temporary
// passed within a call, as in bytes(packetTo(1, 254)), lives until that whole statement ends.
const quint8 *bytes(const QByteArray &array)
{
    return reinterpret_cast<const quint8 *>(array.constData());
}

// A packet from device 1/20 to target with n content bytes.
QByteArray packetTo(quint8 subnet, quint8 device, int n = 3)
{
    // The packet has 27 + n bytes, and its length byte counts from offset 16: the default n = 3
    // gives 30 bytes and length byte 14.
    return makeFakeBusPacket(kDeviceIp, 1, 20, 0x0258, 0x0032, subnet, device, QByteArray(n, '\x07'));
}

// A LongBusPacket reply with n log bytes behind the 34-byte head.
QByteArray longReply(int n)
{
    // Address, tag and marker take 16 bytes, the length field 2, the fields behind it 15, and the
    // CRC 2 after the n log bytes: 35 + n in all.
    QByteArray frame(16 + 2 + 15 + n + 2, '\0');
    auto *data = reinterpret_cast<quint8 *>(frame.data());
    std::memcpy(data, kDeviceIp, 4);
    std::memcpy(data + 4, "ZIDUVIRADU", 10);
    data[14] = data[15] = 0xBB;
    // The length counts from its own first byte up to and including the CRC. With n = 20 the frame
    // has 55 bytes and the field holds 39.
    BusFrame::writeU16(data + 16, quint16(frame.size() - 16));
    BusFrame::writeU16(data + 22, 0xA157);
    // Must come after the fields from offset 16 on are filled, since the CRC covers them. With n =
    // 20 it runs over 37 bytes, 16 to 52, and is stored at 53 and 54.
    crc16Append(data + 16, quint16(frame.size() - 18));
    return frame;
}

// What the link sends for one command, captured by its send tap.
QByteArray sentFor(quint8 lengthByte, quint16 opcode, quint8 subnet, quint8 device, const QByteArray &content)
{
    BroadcastSocket link;
    link.setLocalAddress(1, 254);
    link.resetHeader();
    QByteArray sent;
    // The tap writes into the local array by reference, which holds as long as the link lives no
    // longer than this function. If nothing is sent the array stays empty, and
    // lengthByteBelowTwoNotSent() relies on that.
    link.setSendTap([&](const QByteArray &frame, const QString &, quint16) { sent = frame; });
    link.sendCommand(lengthByte, opcode, subnet, device, bytes(content), content.size());
    return sent;
}

} // namespace

class TestBusFrames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and every data row. It undoes the changes of
    // ownAddressDecides() to the own address and of packetHead() to the host address, so the tests
    // don't depend on their order.
    void init()
    {
        g_hostIp = QStringLiteral("192.0.2.1");
        g_networkType = 2;
        g_broadcastSocket.setLocalAddress(1, 254);
    }

    // The catalogue check value proves table, polynomial and byte order.
    void crcCheckValue()
    {
        // The explicit size keeps the two zero bytes, which are the room crc16Append() needs
        // behind the nine digits.
        QByteArray digits("123456789\0\0", 11);
        auto *data = reinterpret_cast<quint8 *>(digits.data());
        QCOMPARE(crc16(data, 9), quint16(0x31C3));
        crc16Append(data, 9);
        QCOMPARE(digits.mid(9).toHex(), QByteArray("31c3"));
        QVERIFY(crc16Check(data, 9));
        // Turns the digit 4 into 5 while the stored CRC stays, so the check must now fail.
        data[3] ^= 1;
        QVERIFY(!crc16Check(data, 9));
        // No bytes give 0, which is therefore the CRC's start value.
        QCOMPARE(crc16(data, 0), quint16(0));
    }

    // The own address is 1/254 here. Rows with a received count hand over just the first part of a
    // frame, as if the rest had not arrived.
    void packetAcceptTest_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("received");  // bytes handed to the test, -1: all
        QTest::addColumn<bool>("accepted");

        const QByteArray empty = packetTo(1, 254, 0);
        QTest::newRow("empty content, 27 bytes") << empty << -1 << true;
        QTest::newRow("26 bytes refused") << empty << 26 << false;
        QTest::newRow("to everyone") << packetTo(255, 255) << -1 << true;
        QTest::newRow("to another device") << packetTo(1, 253) << -1 << false;
        QTest::newRow("to another subnet") << packetTo(2, 254) << -1 << false;
        // Subnet 255 alone does not address everyone: 255/253 is refused at 1/254.
        QTest::newRow("255 subnet only") << packetTo(255, 254 - 1) << -1 << false;

        QByteArray badCrc = packetTo(1, 254);
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 1);
        QTest::newRow("wrong CRC") << badCrc << -1 << false;

        QByteArray badMarker = packetTo(1, 254);
        // The CRC starts at offset 16, so it still fits after this change and the marker alone
        // must cause the refusal.
        badMarker[15] = char(0xAB);
        QTest::newRow("wrong marker") << badMarker << -1 << false;

        // The length field may not send the CRC test outside the received bytes.
        for (int lengthByte : {0, 1, 200, 255}) {
            // The true length byte is 14. 0 and 1 leave no room for the two CRC bytes, and 200 and
            // 255 would put the packet's end at 216 and 271, far behind the 30 bytes present.
            QByteArray frame = packetTo(1, 254);
            frame[16] = char(lengthByte);
            QTest::addRow("length byte %d", lengthByte) << frame << -1 << false;
        }
        // The packet has 37 bytes and says so by its length byte 21, but 30 are handed over.
        QTest::newRow("claims more than arrived") << packetTo(1, 254, 10) << 30 << false;
        // The length byte decides where the CRC lies, not the received count, so five more bytes
        // do no harm.
        QTest::newRow("trailing bytes behind the packet") << packetTo(1, 254) + QByteArray(5, '\0') << -1 << true;
    }

    // Every receiver relies on this test before it reads a packet.
    void packetAcceptTest()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, received);
        QFETCH(bool, accepted);
        const qint64 length = received < 0 ? frame.size() : received;
        // Exactly `length` bytes on the heap, so a read past them is caught by the sanitizers.
        const QByteArray exact = frame.left(int(length));
        QCOMPARE(BroadcastSocket::isPacketForMe(bytes(exact), length), accepted);
    }

    // Another application address: a broadcast still reaches it, a packet for 1/254 does not.
    void ownAddressDecides()
    {
        // isPacketForMe() is static and compares with the address of the global link, so that is
        // the one to change.
        g_broadcastSocket.setLocalAddress(3, 7);
        QVERIFY(BroadcastSocket::isPacketForMe(bytes(packetTo(255, 255)), packetTo(255, 255).size()));
        QVERIFY(!BroadcastSocket::isPacketForMe(bytes(packetTo(1, 254)), packetTo(1, 254).size()));
        QVERIFY(BroadcastSocket::isPacketForMe(bytes(packetTo(3, 7)), packetTo(3, 7).size()));
    }

    void longAcceptTest_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("reply with entries") << longReply(20) << true;
        // Marker, length and CRC all fit here, so the size alone causes the refusal. The request
        // that buildLongBusPacket() makes also has 35 bytes; a reply needs at least one more.
        QTest::newRow("exactly 35 bytes") << longReply(0) << false;
        QTest::newRow("36 bytes") << longReply(1) << true;
        QByteArray claimsMore = longReply(20);
        // Claims 4096 bytes from offset 16 on, where the frame has 39.
        BusFrame::writeU16(reinterpret_cast<quint8 *>(claimsMore.data()) + 16, 0x1000);
        QTest::newRow("length past the received bytes") << claimsMore << false;
        QByteArray tooShort = longReply(20);
        // The field is stored high byte first, so these two bytes read as 1, less than the CRC
        // itself takes.
        tooShort[16] = 0;
        tooShort[17] = 1;
        QTest::newRow("length field 1") << tooShort << false;
        QByteArray marker = longReply(20);
        marker[14] = char(0xAA);
        QTest::newRow("AA marker") << marker << false;
        QByteArray crc = longReply(20);
        // Offset 20 lies within the bytes the CRC covers and held 0 before.
        crc[20] = 9;
        QTest::newRow("wrong CRC") << crc << false;
    }

    // The security-log page takes its replies by this test alone.
    void longAcceptTest()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, accepted);
        QCOMPARE(BroadcastSocket::isLongPacketValid(bytes(frame), frame.size()), accepted);
    }

    // A cloud frame is 8 bytes plus its content, and the shortest one accepted has a single
    // content byte.
    void cloudAcceptTest_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("relay reply") << makeFakeCloudFrame(0x00B3, QByteArray(12, '\1')) << true;
        QTest::newRow("8 bytes") << makeFakeCloudFrame(0x00A3, QByteArray()) << false;
        QTest::newRow("9 bytes") << makeFakeCloudFrame(0x00A3, hex("00")) << true;
        QByteArray bad = makeFakeCloudFrame(0x00B3, QByteArray(12, '\1'));
        bad[8] = 0;
        QTest::newRow("wrong CRC") << bad << false;
        QByteArray marker = makeFakeCloudFrame(0x00B3, QByteArray(12, '\1'));
        marker[1] = char(0xCD);
        QTest::newRow("wrong marker") << marker << false;
    }

    // Relay replies and login answers are taken by this test.
    void cloudAcceptTest()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, accepted);
        QCOMPARE(BroadcastSocket::isCloudFrameValid(bytes(frame), frame.size()), accepted);
    }

    // The expected bytes leave out the CRC. The length byte is 11 plus the content size, so three
    // content bytes need 14.
    void sentPacketLayout_data()
    {
        QTest::addColumn<int>("lengthByte");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        // head: 192.0.2.1, "ZIDUVIRADU", AA AA; source 1/254, type CC C3
        const QByteArray head = hex("C0000201 5A4944555649524144 55 AAAA");
        QTest::newRow("no content: 27 bytes, L 11, CRC over 9")
            << 11 << 0xEFFD << QByteArray() << head + hex("0B 01FE CCC3 EFFD 010A") + QByteArray();
        QTest::newRow("opcode 0x2024 high byte first")
            << 14 << 0x2024 << hex("22FF00") << head + hex("0E 01FE CCC3 2024 010A 22FF00");
    }

    // The bytes of a command as they leave the link.
    void sentPacketLayout()
    {
        QFETCH(int, lengthByte);
        QFETCH(int, opcode);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        const QByteArray sent = sentFor(quint8(lengthByte), quint16(opcode), 1, 10, content);
        // The two bytes more are the CRC, checked below by crc16Check() rather than against fixed
        // values.
        QCOMPARE(sent.size(), expected.size() + 2);
        QCOMPARE(sent.left(expected.size()).toHex(' '), expected.toHex(' '));
        QVERIFY(crc16Check(bytes(sent) + 16, quint16(lengthByte - 2)));
        // The packet must also pass the accept test of the device it was sent to.
        QVERIFY(isBusPacketFor(bytes(sent), sent.size(), 1, 10));
    }

    // A length byte below 2 would aim the CRC before the packet: nothing is sent.
    void lengthByteBelowTwoNotSent()
    {
        // An empty result means that the send tap was never called.
        QVERIFY(sentFor(1, 0x0031, 1, 10, hex("01")).isEmpty());
        QVERIFY(sentFor(0, 0x0031, 1, 10, hex("01")).isEmpty());
    }

    void packetHead_data()
    {
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("address") << "192.168.1.10" << hex("C0A8010A");
        QTest::newRow("unreadable") << "abc" << hex("00000000");
        QTest::newRow("empty") << "" << hex("00000000");
        QTest::newRow("three numbers") << "10.1.2" << hex("0A010200");
        // Numbers keep their low eight bits: 300 - 256 = 44 = 2C, and -1 becomes FF.
        QTest::newRow("numbers cut to a byte") << "300.1.2.-1" << hex("2C0102FF");
        // The readable 2 and 3 behind the x are not used; the remaining bytes stay 0.
        QTest::newRow("stops at the first unreadable") << "10.x.2.3" << hex("0A000000");
    }

    // The sender address comes from g_hostIp as it was when the link opened.
    void packetHead()
    {
        QFETCH(QString, hostIp);
        QFETCH(QByteArray, expected);
        // Has to be set before resetHeader(), which writes the address into the head.
        g_hostIp = hostIp;
        BroadcastSocket link;
        link.resetHeader();
        const QByteArray head(reinterpret_cast<const char *>(link.sendBuffer()), 16);
        QCOMPARE(head.left(4).toHex(), expected.toHex());
        QCOMPARE(head.mid(4), hex("5A494455564952414455AAAA"));
        QCOMPARE(link.byteCount(), qint64(16));
    }

    // Content past the buffer's end is dropped, never written beyond it.
    void sendBufferLimits()
    {
        BroadcastSocket link;
        link.resetHeader();
        // Fills the buffer until appendByte() refuses: 16 head bytes and 8175 more make 8191.
        while (link.appendByte(0x11)) {
        }
        QCOMPARE(link.byteCount(), qint64(8191));
        QVERIFY(!link.appendByte(0x22));

        link.setLocalAddress(2, 3);
        // Drops the content but keeps the 16-byte head, so the link can go on without another
        // resetHeader().
        link.clearPacket();
        QCOMPARE(link.byteCount(), qint64(16));
        // The link puts its own address, 2/3, and FF FE between the length byte and the rest, so 7
        // bytes given become 11 and the count rises from 16 to 27.
        QVERIFY(link.appendRelayedPacket(bytes(hex("0D 2020 0102 0400")), 7));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(link.sendBuffer()) + 16, 11).toHex(' '),
                 hex("0D 0203 FFFE 2020 0102 0400").toHex(' '));
        QVERIFY(!link.appendRelayedPacket(bytes(hex("0D2020")), 3));
        // 8162 bytes, with the four inserted ones and the 27 in use, would make 8193, past the
        // 8191 reached above.
        const QByteArray big(8188 - 27 + 1, '\1');
        QVERIFY(!link.appendRelayedPacket(bytes(big), big.size()));
        // Both refused calls leave the count as it was, so the packet before them stays whole.
        QCOMPARE(link.byteCount(), qint64(27));
    }

    void dottedQuadAndGatewayId_data()
    {
        QTest::addColumn<QByteArray>("gatewayId");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("eight groups") << QByteArray("01-23-45-67-89-ab-CD-ef") << hex("0123456789ABCDEF");
        QTest::newRow("fewer groups") << QByteArray("01-02-03") << hex("0102030000000000");
        // Reading stops at the first group that is not hex, and the readable groups behind it
        // count as 0 too.
        QTest::newRow("unreadable group") << QByteArray("01-zz-03-04-05-06-07-08") << hex("0100000000000000");
        QTest::newRow("one digit") << QByteArray("1-2-3-4-5-6-7-8") << hex("0102030405060708");
        QTest::newRow("empty") << QByteArray() << hex("0000000000000000");
    }

    // The relay frame carries the gateway id read like eight "%02x" groups.
    void dottedQuadAndGatewayId()
    {
        QFETCH(QByteArray, gatewayId);
        QFETCH(QByteArray, expected);
        // Left unset on purpose of the check: the zeros expected for short or empty ids must be
        // written by gatewayIdBytes() itself.
        quint8 out[8];
        gatewayIdBytes(gatewayId, out);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 8).toHex(), expected.toHex());
    }

    // A relay frame around a 2-byte inner content: 19 + 29 + 2 bytes, length 00 32.
    void relayFrameLayout()
    {
        const QByteArray inner = makeFakeBusPacket(kDeviceIp, 1, 254, 0xCCC3, 0x2020, 3, 4, hex("0400"));
        quint8 frame[256];
        const int size = buildCloudRelayFrame(frame, sizeof frame, bytes(inner), inner.size(), "pw",
                                              "0a-0b-0c-0d-0e-0f-10-11");
        QCOMPARE(size, 50);
        const QByteArray out(reinterpret_cast<const char *>(frame), size);
        // The password fills four bytes, padded with zeros: "pw" gives 70 77 00 00. The length
        // 0x32 = 50 counts the whole frame, CRC included, unlike the bus formats, which count from
        // offset 16.
        QCOMPARE(out.left(19).toHex(' '), hex("CCCC 0032 00B2 00 70770000 0A0B0C0D0E0F1011").toHex(' '));
        QCOMPARE(out.mid(19, 29), inner);
        QVERIFY(isCloudFrame(frame, size));
        // A buffer of 49 bytes is one short of the frame, and the result is 0.
        QCOMPARE(buildCloudRelayFrame(frame, 49, bytes(inner), inner.size(), "pw", ""), 0);
    }

    // The security-log request: 35 bytes, 00 13 as its length, CRC over 16..32.
    void longRequestLayout()
    {
        const QByteArray head = hex("C0000201 5A494455564952414455");
        quint8 out[35];
        buildLongBusPacket(out, bytes(head), 1, 254, 1, 20, 3, 300);
        const QByteArray frame(reinterpret_cast<const char *>(out), 35);
        // The last two arguments go out as 16-bit values, high byte first: 3 as 00 03 and 300 as
        // 01 2C.
        QCOMPARE(frame.left(33).toHex(' '),
                 (head + hex("BBBB 0013 01FE FDFB A156 0114 0401 0003 012C FF")).toHex(' '));
        QVERIFY(crc16Check(out + 16, 17));
    }

    // A positive size is the frame's full length, even if fewer bytes are there yet. 0 means more
    // bytes are needed to tell, and -1 that no frame starts here.
    void streamFrameSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("size");
        const QByteArray packet = packetTo(1, 254, 4);
        QTest::newRow("whole packet") << packet << qint64(packet.size());
        // 17 bytes reach just to the length byte, which is enough: 16 + 15 = 31.
        QTest::newRow("head only") << packet.left(17) << qint64(packet.size());
        QTest::newRow("part of the head") << packet.left(10) << qint64(0);
        QTest::newRow("long reply") << longReply(8) << qint64(longReply(8).size());
        QTest::newRow("cloud frame") << makeFakeCloudFrame(0x00A3, hex("0001")) << qint64(10);
        QTest::newRow("cloud marker only") << hex("CCCC00") << qint64(0);
        // The fifth byte is not the tag's first letter, so the bytes can't be a bus packet from
        // such a sender, and a claim of 5 is below the smallest cloud frame of 9.
        QTest::newRow("cloud length too small") << hex("CCCC000500") << qint64(-1);
        // Claims 0x2001 = 8193 bytes. Waiting for a frame that can't fit would stall the stream,
        // hence -1 and not 0.
        QTest::newRow("cloud length past the buffer") << hex("CCCC200100") << qint64(-1);
        // A sender 204.204.0.5 begins like a cloud frame claiming 5 bytes: the tag decides.
        QByteArray from204 = packet;
        from204.replace(0, 4, hex("CCCC0005"));
        // Four address bytes and the first four of the tag: still undecided, so the answer is to
        // wait.
        QTest::newRow("sender 204.204, first 8 bytes") << from204.left(8) << qint64(0);
        QTest::newRow("sender 204.204, whole head") << from204.left(17) << qint64(packet.size());
        QTest::newRow("garbage") << QByteArray(20, 'x') << qint64(-1);
        QByteArray zeroLength = packet;
        // Below the two bytes of the CRC, so the head is refused though its tag and marker are
        // right.
        zeroLength[16] = 1;
        QTest::newRow("length byte 1") << zeroLength << qint64(-1);
    }

    // The TCP reader cuts the stream into frames by these sizes.
    void streamFrameSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, size);
        QCOMPARE(busStreamFrameSize(bytes(data), data.size()), size);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBusFrames)
#include "tst_busframes.moc"
