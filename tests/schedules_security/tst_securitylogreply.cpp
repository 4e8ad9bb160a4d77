// A security panel's log page as the application reads it: which replies count,
// which entries become lines and how, and the order and time span of the shown
// lines. Runs in a zone west of UTC (EST, UTC-5), where a time text in UTC would
// lie five hours ahead of the local date-time edits.

#include "core/busframe.h"
#include "core/fixedtext.h"
#include "core/securitycommands.h"
#include "core/securitylogentry.h"
#include "core/securitylogs.h"
#include "tests/support/fakelongpacket.h"

#include <QDateTime>
#include <QtTest>

#include <cstdlib>
#include <ctime>

namespace {

// The panel the log is asked of and the application's own address. decode() always expects these
// four, so a frame built with other values must be turned down.
constexpr int kPanelSubnet = 1;
constexpr int kPanelDevice = 50;
constexpr int kOwnSubnet = 1;
constexpr int kOwnDevice = 254;
// 2020-09-13 12:26:40 UTC, 07:26:40 in EST.
constexpr quint32 kTime = 1600000000;
// The local text of kTime. It holds only under the time zone that main() sets.
const QString kLocal = QStringLiteral("2020-09-13 07:26:40");

// With its defaults this builds a reply that decode() accepts. Each rejected row changes one
// argument or a few bytes of it, so a failure points to a single check.
QByteArray replyFrame(const QByteArray &body, int subnet = kPanelSubnet, int device = kPanelDevice,
                      int target = kOwnDevice, quint16 opcode = 0xA157)
{
    const quint8 ip[4] = {192, 0, 2, 2};
    return makeFakeLongPacket(ip, quint8(subnet), quint8(device), 0x0BE9, opcode, kOwnSubnet, quint8(target), body);
}

// Passes the raw bytes and their size as a received datagram would arrive. Only the asked page
// varies; the addresses stay fixed.
std::optional<SecurityLogPage> decode(const QByteArray &frame, int page = 1)
{
    return decodeSecurityLogReply(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), kPanelSubnet,
                                  kPanelDevice, kOwnSubnet, kOwnDevice, page);
}

// Joins a line's text and its colour, as eight hex digits with leading zeros, into one string, so
// that one comparison covers both. The line's own line break stays in front of the colour.
QStringList linesOf(const QList<SecurityLogRecord> &records)
{
    QStringList lines;
    for (const SecurityLogRecord &r : records)
        lines << fieldText(r.line) + QStringLiteral(" #%1").arg(r.color, 8, 16, QLatin1Char('0'));
    return lines;
}

// Builds a record without going through a log entry. The line holds just the name, which namesOf()
// reads back to show the order after sorting.
SecurityLogRecord recordAt(qint32 time, const QString &name)
{
    SecurityLogRecord record;
    record.time = time;
    copyToField(record.time_text, SecurityLogEntry::timeText(time));
    copyToField(record.line, name);
    return record;
}

QStringList namesOf(const QList<SecurityLogRecord> &records)
{
    QStringList names;
    for (const SecurityLogRecord &r : records)
        names << fieldText(r.line);
    return names;
}

} // namespace

// Works on byte arrays and records built in memory; no panel, network or window takes part.
class TestSecurityLogReply : public QObject
{
    Q_OBJECT

private slots:
    // Only a whole, checked reply of the asked panel, to us, for the asked page counts.
    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("accepted");
        // Page 2 of 3, so that the asked page, the page count and the default page 1 of decode()
        // are all different numbers.
        const QByteArray body = fakeSecurityLogBody(2, 3, {fakeZoneEntry(0, "Door", kTime)});
        QTest::newRow("good page") << replyFrame(body) << 2 << true;
        QTest::newRow("another panel") << replyFrame(body, kPanelSubnet, kPanelDevice + 1) << 2 << false;
        QTest::newRow("another subnet") << replyFrame(body, kPanelSubnet + 1) << 2 << false;
        QTest::newRow("another target") << replyFrame(body, kPanelSubnet, kPanelDevice, kOwnDevice - 1) << 2 << false;
        // The frame itself is good and says page 2, but page 1 was asked for.
        QTest::newRow("another page") << replyFrame(body) << 1 << false;
        QTest::newRow("another opcode") << replyFrame(body, kPanelSubnet, kPanelDevice, kOwnDevice, 0xA156) << 2
                                        << false;
        // Flips one bit of the last byte and leaves everything else as in the good page, so
        // nothing but the checksum can give it away.
        QByteArray badCrc = replyFrame(body);
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
        QTest::newRow("bad CRC") << badCrc << 2 << false;
        // The length field promises bytes that never came (a datagram cut short).
        QTest::newRow("length past the bytes") << replyFrame(body).left(replyFrame(body).size() - 8) << 2 << false;
        // Overwrites the two marker bytes at 14 and 15; addresses, opcode and body stay those of
        // the good page.
        QByteArray aaMarker = replyFrame(body);
        aaMarker[14] = char(0xAA);
        aaMarker[15] = char(0xAA);
        QTest::newRow("not a long packet") << aaMarker << 2 << false;
    }

    void acceptance()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, page);
        QFETCH(bool, accepted);
        const std::optional<SecurityLogPage> decoded = decode(frame, page);
        // Compared first, because QCOMPARE leaves the function on a mismatch; the block below
        // therefore only looks into a page that exists.
        QCOMPARE(decoded.has_value(), accepted);
        if (accepted) {
            QCOMPARE(decoded->pageCount, 3);
            QCOMPARE(linesOf(decoded->records), QStringList(kLocal + QStringLiteral(" Door Normal\r\n #ffffffff")));
        }
    }

    // Each entry becomes its line, or nothing; an entry of another kind ends the page.
    void entries_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QStringList>("lines");
        const QString t = kLocal + QLatin1Char(' ');
        // Four entries give three lines: statuses 0, 1 and 2 have a text, status 3 leaves no line.
        // Only "Detected" has a colour of its own.
        QTest::newRow("zone statuses") << QList<QByteArray>{fakeZoneEntry(0, "Hall", kTime),
                                                            fakeZoneEntry(1, "Hall", kTime),
                                                            fakeZoneEntry(2, "Hall", kTime),
                                                            fakeZoneEntry(3, "Hall", kTime)}
                                       << QStringList{t + "Hall Normal\r\n #ffffffff",
                                                      t + "Hall Detected\r\n #ffe35151",
                                                      t + "Hall Tampered\r\n #ffffffff"};
        // Five entries give four lines. The four entries of 1-80 yield three of them, so one of
        // the modes 1 to 4 is passed over without ending the walk, and the entry of 2-81 still
        // follows.
        QTest::newRow("modes") << QList<QByteArray>{fakeModeEntry(1, 80, 1, kTime), fakeModeEntry(1, 80, 2, kTime),
                                                    fakeModeEntry(1, 80, 3, kTime), fakeModeEntry(1, 80, 4, kTime),
                                                    fakeModeEntry(2, 81, 6, kTime)}
                               << QStringList{t + "1-80 Ask for Vacation Mode\r\n #ffffc043",
                                              t + "1-80 Ask for Away Mode\r\n #ffffc043",
                                              t + "1-80 Ask for Night Mode\r\n #ffffc043",
                                              t + "2-81 Ask for DisArm Mode\r\n #ffffc043"};
        // An entry with time 0 is skipped and the walk goes on: "Yard" behind the two still
        // appears. An entry of another kind, further down, stops it instead.
        QTest::newRow("time 0 is not shown") << QList<QByteArray>{fakeZoneEntry(1, "Hall", 0),
                                                                  fakeModeEntry(1, 80, 2, 0),
                                                                  fakeZoneEntry(0, "Yard", kTime)}
                                             << QStringList{t + "Yard Normal\r\n #ffffffff"};
        // Ten bytes of 0xFF count as an empty name. The spaces around the name stay, so two of
        // them stand between the time and the status.
        QTest::newRow("no name") << QList<QByteArray>{fakeZoneEntry(0, QByteArray(10, char(0xFF)), kTime)}
                                 << QStringList{t + " Normal\r\n #ffffffff"};
        // Ten name bytes and no terminator: all ten, and the time is not read as name.
        QTest::newRow("ten-byte name") << QList<QByteArray>{fakeZoneEntry(1, "Front door", kTime)}
                                       << QStringList{t + "Front door Detected\r\n #ffe35151"};
        // The third entry is a good one that would give a line; its absence shows that the walk
        // stopped at the second.
        QTest::newRow("kind 3 ends the walk") << QList<QByteArray>{fakeZoneEntry(0, "Hall", kTime),
                                                                   fakeOtherEntry(3, kTime),
                                                                   fakeZoneEntry(1, "Yard", kTime)}
                                              << QStringList{t + "Hall Normal\r\n #ffffffff"};
        // Stopped at the very first entry, the page has no lines, yet it is not an empty page, as
        // entries() checks.
        QTest::newRow("kind 0 ends the walk") << QList<QByteArray>{fakeOtherEntry(0, kTime),
                                                                   fakeZoneEntry(1, "Yard", kTime)}
                                              << QStringList{};
    }

    void entries()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QStringList, lines);
        const std::optional<SecurityLogPage> page = decode(replyFrame(fakeSecurityLogBody(1, 1, entries)));
        QVERIFY(page);
        // Tells whether the page brought entries, not whether any became a line. It has to be
        // false even for the rows that expect few lines or none.
        QVERIFY(!page->empty);
        QCOMPARE(linesOf(page->records), lines);
    }

    // A page without entries ends the log whatever its count says; entries are
    // read as whole records before the CRC only.
    void pageExtent()
    {
        // The count says 5 pages but the body has no entry. The reply is still accepted, with its
        // count kept, and the empty flag is what marks the end.
        const std::optional<SecurityLogPage> none = decode(replyFrame(fakeSecurityLogBody(1, 5, {})));
        QVERIFY(none);
        QVERIFY(none->empty);
        QCOMPARE(none->pageCount, 5);
        QVERIFY(none->records.isEmpty());

        // One entry and half of another: the half is not read, nor the CRC behind it.
        const QByteArray body = fakeSecurityLogBody(1, 1, {fakeZoneEntry(0, "Hall", kTime)})
            + fakeZoneEntry(1, "Yard", kTime).left(8);
        // The half entry is part of the body when the frame is built, so length and checksum fit
        // and the reply is accepted. Only the walk over the entries can leave it out.
        const std::optional<SecurityLogPage> half = decode(replyFrame(body));
        QVERIFY(half);
        QCOMPARE(half->records.size(), 1);
    }

    // Newest first; equal times in the exchange sort's order.
    void newestFirst_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QStringList>("order");
        // The exchange sort swaps the first 5 with the 6, giving 6, 5, 5 with the names 2, 1, 0. A
        // stable sort would give 2, 0, 1 and fail this row.
        QTest::newRow("ties") << QList<int>{5, 5, 6} << QStringList{"2", "1", "0"};
        QTest::newRow("already newest first") << QList<int>{9, 7, 3} << QStringList{"0", "1", "2"};
        QTest::newRow("oldest first") << QList<int>{1, 2, 3, 4} << QStringList{"3", "2", "1", "0"};
        // Equal times must not be swapped, so the order stays as it came.
        QTest::newRow("three equal") << QList<int>{4, 4, 4} << QStringList{"0", "1", "2"};
        QTest::newRow("none") << QList<int>{} << QStringList{};
    }

    // Each record is named after its place in the input, so the expected order lists input
    // positions.
    void newestFirst()
    {
        QFETCH(QList<int>, times);
        QFETCH(QStringList, order);
        QList<SecurityLogRecord> records;
        for (int i = 0; i < times.size(); ++i)
            records << recordAt(times.at(i), QString::number(i));
        QCOMPARE(namesOf(securityLogsNewestFirst(records)), order);
    }

    // Lines and edits meet in local time: both ends are included, and a line a
    // minute old lies within the page's default span (the last 30 days to now).
    void span_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("shown");
        // Taken once for all rows, while span() reads the clock again for each. The youngest line
        // is 60 seconds old, which leaves room for the time that passes between the two readings.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QDateTime local = QDateTime::fromSecsSinceEpoch(now);
        // The 40-day-old line and the one from 2020 fall before the start of this span.
        QTest::newRow("default span") << local.addDays(-30).toString(fmt) << local.toString(fmt)
                                      << QStringList{"minute", "day"};
        // Start and end are the same second as the fixed line, so it shows only if both ends are
        // included.
        QTest::newRow("both ends") << QStringLiteral("2020-09-13 07:26:40") << QStringLiteral("2020-09-13 07:26:40")
                                   << QStringList{"fixed"};
        // Starting one second later drops the fixed line and nothing else; the next row ends one
        // second before it and shows nothing.
        QTest::newRow("a second after") << QStringLiteral("2020-09-13 07:26:41") << local.toString(fmt)
                                        << QStringList{"minute", "day", "old"};
        QTest::newRow("a second before") << QStringLiteral("2000-01-01 00:00:00")
                                         << QStringLiteral("2020-09-13 07:26:39") << QStringList{};
    }

    void span()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, shown);
        const qint32 now = qint32(QDateTime::currentSecsSinceEpoch());
        QList<SecurityLogRecord> records;
        // The expected lists name the lines in this order, so the filter has to keep the order it
        // is given.
        const std::pair<qint32, const char *> lines[] = {
            {now - 60, "minute"}, {now - 86400, "day"}, {qint32(kTime), "fixed"}, {now - 40 * 86400, "old"}};
        for (const auto &[time, name] : lines) {
            // Goes through a real log entry so that the time text is made the way the application
            // makes it. The byte array is a temporary that lasts to the end of this whole
            // expression, so its bytes still exist while read() and toRecord() run.
            const std::optional<SecurityLogRecord> line =
                SecurityLogEntry::read(reinterpret_cast<const quint8 *>(fakeZoneEntry(0, name, quint32(time)).constData()))
                    .toRecord();
            QVERIFY(line);
            // Replaces only the shown line by the bare name for namesOf(); time and time text stay
            // as the entry gave them.
            SecurityLogRecord named = *line;
            copyToField(named.line, QString::fromLatin1(name));
            records << named;
        }
        QCOMPARE(namesOf(securityLogsBetween(records, start, end)), shown);
    }
};

// Written out instead of using a QTEST macro, because the time zone has to be set before the first
// conversion to local time.
int main(int argc, char *argv[])
{
    // Five hours west of UTC, no daylight saving.
    qputenv("TZ", "EST5");
    // Makes the C library take up the changed TZ. Without the zone, kLocal and the fixed spans
    // would hold only on a machine that happens to be five hours west of UTC.
    tzset();
    QCoreApplication app(argc, argv);
    TestSecurityLogReply test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_securitylogreply.moc"
