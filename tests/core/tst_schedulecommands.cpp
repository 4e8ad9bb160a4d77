// The schedule replies and requests of air conditioners, floor heatings and
// lights: which replies count, where their entries are read from, and the
// bytes of the write requests.

#include "core/busreply.h"
#include "core/schedulecommands.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

namespace {

// The step through quint8 lets values above 127, such as 0x80 or 0xF8, be written as plain ints
// and still land as the intended byte where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array += char(quint8(value));
    return array;
}

// The sender address 1, 30 is what the expected records begin with, as "01 1e". Changing it here
// breaks those strings.
QByteArray packet(const QByteArray &content, quint16 opcode = 0x2025)
{
    const quint8 ip[4] = {127, 0, 0, 3};
    return makeFakeBusPacket(ip, 1, 30, 0x00D2, opcode, 1, 254, content);
}

// Prints the 14 bytes of the record, including the trailing ones that a given kind of entry leaves
// at 0, so stray writes show up too.
QString hex(const schedule &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.data), 14).toHex(' ');
}

// Entries of a climate reply as hex records; "none" when the reply does not count.
QString climate(const QByteArray &frame, int readCommand, int channelIndex, int page)
{
    BusReply reply;
    // A packet that cannot be parsed gets its own text, so a fault in the test packet is not
    // mistaken for a reply that the decoder refused.
    if (!readBusReply(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), reply))
        return QStringLiteral("unreadable");
    const auto decoded = decodeClimateScheduleReply(reply, readCommand, channelIndex, page);
    if (!decoded)
        return QStringLiteral("none");
    QStringList entries;
    for (const schedule &entry : decoded->entries)
        entries << hex(entry);
    // An accepted reply without usable entries prints "[]", which differs from "none" for a
    // refused one.
    return QStringLiteral("max %1 pages %2 [%3]").arg(decoded->maxCount).arg(decoded->pageCount).arg(entries.join('|'));
}

// Ten bytes, led by the channel index. They are copied to bytes 2 to 11 of the record, behind the
// sender's address. The time is 0x02, 0x1C: 2 x 256 + 28 = 540 minutes, or 09:00.
const QByteArray kEntryCh1 = bytes({1, 4, 0x80, 1, 1, 0x02, 0x1C, 0x3E, 1, 26});
const QByteArray kEntryCh0 = bytes({0, 2, 0x80, 1, 1, 0x00, 0x00, 0x01, 0, 20});

} // namespace

class TestScheduleCommands : public QObject
{
    Q_OBJECT

private slots:
    void climateReadReply_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");
        // Sub-command, channel index and success mark come first; 16 is the maximum count, then
        // follow page 1, 3 pages and 2 entries. The entries start at byte 8.
        const QByteArray head = bytes({0x28, 1, 0xF8, 0, 16, 1, 3, 2});
        // Entries of another channel are left out; the sender's address keys the rest.
        QTest::newRow("page 1 of channel index 1") << head + kEntryCh1 + kEntryCh0 << 1
                                                   << "max 16 pages 3 [01 1e 01 04 80 01 01 02 1c 3e 01 1a 00 00]";
        // A late reply for a page no longer asked for.
        QTest::newRow("other page") << head + kEntryCh1 << 2 << "none";
        // Here the index in the head is wrong, so the whole reply is refused; a foreign entry
        // under a matching head is merely left out.
        QTest::newRow("other channel") << bytes({0x28, 0, 0xF8, 0, 16, 1, 3, 1}) + kEntryCh0 << 1 << "none";
        QTest::newRow("no success mark") << bytes({0x28, 1, 0xF5, 0, 16, 1, 3, 1}) + kEntryCh1 << 1 << "none";
        QTest::newRow("floor-heat sub-command") << bytes({0x2A, 1, 0xF8, 0, 16, 1, 3, 1}) + kEntryCh1 << 1 << "none";
        // Seven bytes stop just before the entry count, so the head is incomplete and there is no
        // reply to report, not even an empty one.
        QTest::newRow("cut before the count") << bytes({0x28, 1, 0xF8, 0, 16, 1, 3}) << 1 << "none";
        // Two entries announced, one sent: the missing one is not made up from the CRC.
        QTest::newRow("fewer entries than announced")
            << bytes({0x28, 1, 0xF8, 0, 16, 1, 3, 2}) + kEntryCh1 << 1
            << "max 16 pages 3 [01 1e 01 04 80 01 01 02 1c 3e 01 1a 00 00]";
        // Six of the ten bytes arrived. The head is complete, so the reply counts, but the partial
        // entry is dropped instead of being filled up.
        QTest::newRow("entry cut short") << bytes({0x28, 1, 0xF8, 0, 16, 1, 3, 1}) + kEntryCh1.left(6) << 1
                                         << "max 16 pages 3 []";
    }

    void climateReadReply()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, page);
        QFETCH(QString, expected);
        // Every row is read as an answer to sub-command 0x28 for channel index 1, so the rows vary
        // only the content and the page asked for.
        QCOMPARE(climate(packet(content), 0x28, 1, page), expected);
    }

    // The acknowledgement counts only for its own sub-command and channel, with the mark.
    void climateWriteAck()
    {
        const auto ack = [](const QByteArray &content, int command, int channelIndex) {
            const QByteArray frame = packet(content);
            BusReply reply;
            readBusReply(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), reply);
            return isClimateScheduleWriteAck(reply, command, channelIndex);
        };
        QVERIFY(ack(bytes({0x29, 1, 0xF8}), 0x29, 1));
        QVERIFY(!ack(bytes({0x29, 0, 0xF8}), 0x29, 1));
        QVERIFY(!ack(bytes({0x29, 1, 0xF5}), 0x29, 1));
        // The same bytes are accepted in the next check, where 0x2B is the command asked for, so
        // the refusal here comes from the sub-command alone.
        QVERIFY(!ack(bytes({0x2B, 1, 0xF8}), 0x29, 1));
        QVERIFY(ack(bytes({0x2B, 1, 0xF8}), 0x2B, 1));
    }

    // The record's own address does not travel: the page's channel index does.
    void climateWriteRequest()
    {
        schedule record;
        // The 9s stand in the address and channel bytes and the 7s in the last two; none of them
        // may appear in the request. Bytes 3 to 11 follow the channel index 2 unchanged.
        const QByteArray fields = bytes({9, 9, 9, 5, 0xFF, 1, 1, 0x05, 0x9F, 0x7F, 1, 30, 7, 7});
        memcpy(record.data, fields.constData(), 14);
        QCOMPARE(climateScheduleWrite(0x2B, 2, record).toHex(' '),
                 QByteArray("2b 00 01 01 02 05 ff 01 01 05 9f 7f 01 1e"));
    }

    void times_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("minutes");
        QTest::newRow("09:00") << 9 << 0 << 540;
        // 1439 is 0x059F, so the high byte is 5. The time needs two bytes, since one holds no more
        // than 255 minutes.
        QTest::newRow("23:59") << 23 << 59 << 1439;
        // A negative field counts as 0 instead of wrapping to a huge time.
        QTest::newRow("negative hour") << -5 << 10 << 10;
        QTest::newRow("negative minute") << 1 << -5 << 60;
    }

    void times()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, minutes);
        schedule record;
        setScheduleTime(record, hour, minute);
        QCOMPARE(scheduleMinutes(record), minutes);
        // The round trip alone would pass with the two time bytes swapped in both functions. This
        // pins the high byte to position 7, where the packets carry it.
        QCOMPARE(int(record[7]), minutes >> 8);
    }

    void lightRecords_data()
    {
        QTest::addColumn<bool>("color");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("record");
        // The nine bytes go to record bytes 2 to 10, behind the address, so the last one, 75
        // (0x4b), lands in byte 10 and the final three stay 0.
        QTest::newRow("9 bytes") << false << bytes({2, 1, 0x80, 3, 3, 0, 90, 0x41, 75})
                                 << "01 1e 02 01 80 03 03 00 5a 41 4b 00 00 00";
        // No enable byte; hue and saturation land in bytes 12 and 13.
        QTest::newRow("colour light, 10 bytes") << true << bytes({0, 3, 1, 1, 0x04, 0xCE, 0x7F, 60, 160, 240})
                                                << "01 1e 00 03 00 01 01 04 ce 7f 3c 00 a0 f0";
    }

    void lightRecords()
    {
        QFETCH(bool, color);
        QFETCH(QByteArray, wire);
        QFETCH(QString, record);
        const schedule s = lightScheduleFromWire(1, 30, wire, color);
        QCOMPARE(hex(s), record);
        // Converting back must give the original bytes: the address added on reading is dropped
        // again, and a colour record loses the enable byte that the wire form does not have.
        QCOMPARE(lightScheduleToWire(s, color), wire);
    }

    void lightReadReply()
    {
        const QByteArray record = bytes({0, 1, 0x80, 1, 1, 0, 10, 0x7F, 100});
        BusReply reply;
        // After the mark and two zeros come page 2, 3 pages and 2 records, followed by two records
        // of nine bytes each.
        const QByteArray good = packet(bytes({0x22, 0xFF, 0xF8, 0, 0, 2, 3, 2}) + record + record);
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(good.constData()), good.size(), reply));
        const auto page = decodeLightScheduleReply(reply, false);
        QVERIFY(page);
        QCOMPARE(page->page, 2);
        QCOMPARE(page->pageCount, 3);
        QCOMPARE(page->records, QList<QByteArray>() << record << record);
        // Read as colour records the same 18 bytes hold only one whole record.
        QCOMPARE(decodeLightScheduleReply(reply, true)->records.size(), 1);

        // The record itself is intact; the reply is refused because 0xF5 replaces the success
        // mark.
        const QByteArray failed = packet(bytes({0x22, 0xFF, 0xF5, 0, 0, 0, 1, 1}) + record);
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(failed.constData()), failed.size(), reply));
        QVERIFY(!decodeLightScheduleReply(reply, false));
        // An acknowledgement also carries the success mark at byte 2, so the sub-command has to
        // tell it apart: 0x23 for a write, 0x22 for a read.
        const QByteArray ack = packet(bytes({0x23, 0x00, 0xF8}));
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(ack.constData()), ack.size(), reply));
        QVERIFY(isLightScheduleWriteAck(reply));
        QVERIFY(!decodeLightScheduleReply(reply, false));
    }

    void lightWriteContent()
    {
        const QByteArray r = bytes({0, 1, 0x80, 1, 1, 0, 10, 0x7F, 100});
        // Four bytes of head plus three records of nine bytes give 31.
        QCOMPARE(lightScheduleWrite({r, r, r}).size(), 31);
        QCOMPARE(lightScheduleWrite({r}).left(4), bytes({0x23, 0, 1, 1}));
    }

    void mergeByKey()
    {
        schedule a;
        a[3] = 1;
        // The copy shares its key with a and differs only in byte 10, so it stands for a changed
        // version of the same entry. c differs in byte 3, which is part of the key.
        schedule b = a;
        b[10] = 1;
        schedule c;
        c[3] = 2;
        QList<schedule> list;
        mergeSchedule(list, a);
        mergeSchedule(list, c);
        // Merging b replaces a in place instead of appending: the list stays at two entries, and
        // position 0 now has 1 in byte 10.
        mergeSchedule(list, b);
        QCOMPARE(list.size(), 2);
        QCOMPARE(int(list.at(0)[10]), 1);
        // Removal also goes by key: a removes the entry that b replaced, although byte 10 differs.
        // The second call finds no match and returns false, and c moves up to position 0.
        QVERIFY(removeSchedule(list, a));
        QVERIFY(!removeSchedule(list, a));
        QCOMPARE(int(list.at(0)[3]), 2);
    }
};

// These tests need no windows, so the guiless variant runs them with a QCoreApplication and no
// display.
QTEST_GUILESS_MAIN(TestScheduleCommands)
#include "tst_schedulecommands.moc"
