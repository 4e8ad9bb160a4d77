// Which units keep schedules: the three version gates, and the schedule detail
// page that lists a room's air conditioners or floor heatings through them and
// opens a unit's schedule page.

#include "core/broadcastsocket.h"
#include "core/conversions.h"
#include "frame/detailitem.h"
#include "material/qtmaterialflatbutton.h"
#include "schedules_security/pagescheduledetail.h"
#include "storage/cppsqlite3db.h"
#include "storage/firmwareversions.h"
#include "tests/support/projectdatabase.h"

#include <QtTest>

namespace {

using Gate = bool (*)(int, float);

// Adds one threshold row, where kind is the schedule_type a gate looks under and type is the
// device type it is asked about. The version is stored as text, so a row can hold something that
// is no number. The result of the insert is returned so that callers can wrap it in QVERIFY.
bool addThreshold(int kind, int type, const QString &version)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_schedule_version(schedule_type,type,model,version) values(?,?,?,?)"),
        {kind, type, QStringLiteral("M"), version});
}

// Every unit sits on subnet 1 with device id 20 + number, so number 1 on channel 2 has the address
// 1-21-2. The air_conditioner_type is 0 for floor heatings too; only the original type and version
// differ between the kinds.
bool addUnit(int number, const QString &remark, int type, const QString &version, int room = 1, int channel = 1)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,original_type,version,room_id) values(?,0,?,1,?,?,?,?,?)"),
        {number, remark, 20 + number, channel, type, version, room});
}

} // namespace

// Makes the function pointer type known to the meta-type system, which the Gate column and its
// QFETCH rely on. The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Gate)

class TestScheduleDetail : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so units added by one test never show up
    // in the next.
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        // Rows of kind 1 (AC) only, and one threshold that is no number.
        QVERIFY(addThreshold(1, 210, QStringLiteral("4.02")));
        // Kind 2 is what the floor-heat gate reads, and kind 0 in the next row is what the light
        // gate reads.
        QVERIFY(addThreshold(2, 300, QStringLiteral("1.50")));
        QVERIFY(addThreshold(0, 400, QStringLiteral("2.00")));
        // Types 211 and 212 serve the rows about unreadable versions: one threshold is a word, the
        // other a plain zero.
        QVERIFY(addThreshold(1, 211, QStringLiteral("new")));
        QVERIFY(addThreshold(1, 212, QStringLiteral("0")));
    }

    // Each row names the gate to call, so one test body covers all three.
    void gates_data()
    {
        QTest::addColumn<Gate>("gate");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<bool>("supported");
        // The device's text goes through parseFirmwareVersion, as the callers do.
        QTest::newRow("AC equal to threshold") << Gate(&isACScheduleSupported) << 210 << "V4.02" << true;
        QTest::newRow("AC just below") << Gate(&isACScheduleSupported) << 210 << "V4.01" << false;
        // 10.00 against 4.02 passes only when compared as numbers; as text, "10.00" would sort
        // before "4.02".
        QTest::newRow("AC above") << Gate(&isACScheduleSupported) << 210 << "V10.00" << true;
        QTest::newRow("type without a row") << Gate(&isACScheduleSupported) << 999 << "V9.99" << false;
        // Type 210 has a row of kind 1 only, so the other two gates must refuse it however high
        // the version is.
        QTest::newRow("AC row, floor-heat gate") << Gate(&isFloorHeatScheduleSupported) << 210 << "V9.00" << false;
        QTest::newRow("AC row, light gate") << Gate(&isLightScheduleSupported) << 210 << "V9.00" << false;
        QTest::newRow("floor heat at threshold") << Gate(&isFloorHeatScheduleSupported) << 300 << "V1.50" << true;
        QTest::newRow("light below") << Gate(&isLightScheduleSupported) << 400 << "V1.99" << false;
        // The same parser takes a version without the leading V.
        QTest::newRow("light at threshold") << Gate(&isLightScheduleSupported) << 400 << "2.00" << true;
        QTest::newRow("threshold no number: any version") << Gate(&isACScheduleSupported) << 211 << "" << true;
        QTest::newRow("device version no number") << Gate(&isACScheduleSupported) << 210 << "unknown" << false;
        // An unreadable device version passes a threshold of 0 but fails 4.02 in the row above.
        QTest::newRow("device version no number, threshold 0") << Gate(&isACScheduleSupported) << 212 << "" << true;
    }

    void gates()
    {
        QFETCH(Gate, gate);
        QFETCH(int, type);
        QFETCH(QString, deviceVersion);
        QFETCH(bool, supported);
        QCOMPARE(gate(type, parseFirmwareVersion(deviceVersion)), supported);
    }

    // Only the units of the asked kind whose devices pass their gate, by number;
    // entering again replaces the rows; a row's button opens its unit's page.
    void detailRows()
    {
        // Numbers are inserted out of order, 1 before 0 and 3 before 2, so the expected order
        // cannot come from the insertion order.
        QVERIFY(addUnit(1, QStringLiteral("Hall AC 2"), 210, QStringLiteral("V4.10"), 1, 2));
        // V4.00 is below the threshold of 4.02, so this unit must be missing from the air
        // conditioner list of room 1.
        QVERIFY(addUnit(0, QStringLiteral("Hall AC 1"), 210, QStringLiteral("V4.00")));
        QVERIFY(addUnit(3, QStringLiteral("Hall floor 2"), 300, QStringLiteral("V1.50")));
        QVERIFY(addUnit(2, QStringLiteral("Hall floor 1"), 300, QStringLiteral("V1.60")));
        // Shares number 0 and device 20 with "Hall AC 1"; the room is what keeps it out of the
        // first list.
        QVERIFY(addUnit(0, QStringLiteral("Bed AC"), 210, QStringLiteral("V5.00"), 2));

        PageScheduleDetail page(QStringLiteral("Schedule Detail"), QStringLiteral("AC Schedule Detail"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Clicks each row's button and collects the first argument of the row's signal. A row that
        // stays silent adds an empty string, so the comparison fails instead of reading a signal
        // that never came.
        const auto names = [&page] {
            QStringList list;
            // A row tells its name through its button.
            for (DetailItem *row : page.rows()) {
                QSignalSpy spy(row, &DetailItem::signalsItemChanged);
                row->button()->click();
                list << (spy.isEmpty() ? QString() : spy.at(0).at(0).toString());
            }
            return list;
        };
        const auto buttons = [&page] {
            QStringList list;
            for (DetailItem *row : page.rows())
                list << row->button()->text();
            return list;
        };

        // The first argument is the room, the second the kind: "1" lists air conditioners, "2"
        // floor heatings.
        page.slotsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(names(), QStringList{"Hall AC 2"});
        QCOMPARE(buttons(), QStringList{"AC Schedule"});

        page.slotsPageEnter(QStringLiteral("1"), QStringLiteral("2"));
        // Carries out pending deleteLater calls now, because no event loop turns between this
        // entry and the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(names(), (QStringList{"Hall floor 1", "Hall floor 2"}));
        QCOMPARE(buttons(), (QStringList{"Floor Heat Schedule", "Floor Heat Schedule"}));

        page.slotsPageEnter(QStringLiteral("2"), QStringLiteral("1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(names(), QStringList{"Bed AC"});

        page.slotsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Created after the last call of names(), whose clicks would otherwise be counted here
        // too.
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        page.rows().value(0)->button()->click();
        QCOMPARE(navigation.count(), 1);
        QCOMPARE(navigation.at(0).at(0).toString(), QStringLiteral("AC Schedule"));
        QCOMPARE(navigation.at(0).at(2).toString(), QStringLiteral("Hall AC 2"));
        // Subnet, device and channel of number 1: device 20 + 1 = 21, channel 2.
        QCOMPARE(navigation.at(0).at(3).toString(), QStringLiteral("1-21-2"));
    }

    // Any other kind lists nothing and navigates nowhere.
    void otherKind()
    {
        // V5.00 would pass the air conditioner gate, so an empty list can only be due to the kind
        // "3".
        QVERIFY(addUnit(0, QStringLiteral("Hall AC 1"), 210, QStringLiteral("V5.00")));
        PageScheduleDetail page(QStringLiteral("Schedule Detail"), QStringLiteral("Schedule Detail"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.slotsPageEnter(QStringLiteral("1"), QStringLiteral("3"));
        QVERIFY(page.rows().isEmpty());
    }
};

// The page is a widget, so the test needs the full application object this macro creates.
QTEST_MAIN(TestScheduleDetail)
#include "tst_scheduledetail.moc"
