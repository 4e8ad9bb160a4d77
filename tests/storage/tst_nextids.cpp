#include "tests/support/projectdatabase.h"
#include "storage/nextids.h"

#include <QtTest>

#include <functional>

class TestNextIds : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openFreshProjectDatabase()); }

    void smallestFreeNumber_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("expected");
        const QStringList kinds{"region", "floor", "room", "health", "voq", "panel", "sensor", "water", "message",
                                "mood", "light"};
        // Every member: empty table gives 1, a gap is reused, unordered rows do not matter.
        for (const QString &kind : kinds) {
            QTest::addRow("%s empty", qPrintable(kind)) << kind << QList<int>{} << 1;
            QTest::addRow("%s 1 2 4", qPrintable(kind)) << kind << QList<int>{4, 1, 2} << 3;
        }
        QTest::newRow("2 and 3 taken") << "room" << QList<int>{2, 3} << 1;
        QTest::newRow("dense") << "mood" << QList<int>{1, 2, 3} << 4;
        // Numbers below the start value are ignored.
        QTest::newRow("zero and negative") << "voq" << QList<int>{0, -1, 1} << 2;
        // Rows are counted over the whole table, not per room.
        QTest::newRow("ids repeated") << "panel" << QList<int>{1, 1, 2} << 3;
    }
    void smallestFreeNumber()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, used);
        QFETCH(int, expected);
        struct Kind
        {
            const char *insert;
            std::function<int()> next;
        };
        const QMap<QString, Kind> kinds{
            {"region", {"insert into tbl_region(region_id) values(?)", nextRegionId}},
            {"floor", {"insert into tbl_floor(floor_id) values(?)", nextFloorId}},
            {"room", {"insert into tbl_room(room_id) values(?)", nextRoomId}},
            {"health", {"insert into tbl_health_sensor(health_sensor_id) values(?)", nextHealthSensorId}},
            {"voq", {"insert into tbl_voq(voq_id) values(?)", nextVoqId}},
            {"panel", {"insert into tbl_panel(panel_id) values(?)", nextPanelId}},
            {"sensor", {"insert into tbl_sensor(sensor_id) values(?)", nextSensorId}},
            {"water", {"insert into tbl_water_manager(water_manager_id) values(?)", nextWaterManagerId}},
            {"message", {"insert into tbl_message(message_id) values(?)", nextMessageId}},
            {"mood", {"insert into tbl_mood(mood_id) values(?)", nextMoodId}},
            {"light", {"insert into tbl_light(light_id,rgb) values(?,0)", nextLightId}},
        };
        const Kind k = kinds.value(kind);
        for (int id : used)
            QVERIFY(g_cppSQLite3DB.execSql(QLatin1String(k.insert), {id}));
        QCOMPARE(k.next(), expected);
        // Asking changes nothing: the same number comes again until a row is saved.
        QCOMPARE(k.next(), expected);
    }

    // A number freed by a deletion is handed out again.
    void deletedNumberComesBack()
    {
        for (int id = 1; id <= 5; ++id)
            g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_room(room_id) values(?)"), {id});
        QCOMPARE(nextRoomId(), 6);
        g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_room where room_id = 2"));
        QCOMPARE(nextRoomId(), 2);
    }

    void lightCountsMainRowsOnly_data()
    {
        QTest::addColumn<QList<int>>("rgbOfLightOne");
        QTest::addColumn<int>("expected");
        // A single light or a colour light's main row takes its number.
        QTest::newRow("single") << QList<int>{0} << 2;
        QTest::newRow("colour light") << QList<int>{1, 2, 3, 4} << 2;
        // Further channel rows alone do not hold a number.
        QTest::newRow("channel rows only") << QList<int>{2, 3} << 1;
    }
    void lightCountsMainRowsOnly()
    {
        QFETCH(QList<int>, rgbOfLightOne);
        QFETCH(int, expected);
        for (int rgb : rgbOfLightOne)
            g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_light(light_id,rgb,room_id) values(1,?,1)"), {rgb});
        QCOMPARE(nextLightId(), expected);
    }

    void climateNumbersPerRoom_data()
    {
        QTest::addColumn<QList<int>>("roomOneNumbers");
        QTest::addColumn<QList<int>>("roomTwoNumbers");
        QTest::addColumn<int>("acNo");
        QTest::addColumn<int>("floorHeatNo");
        QTest::newRow("empty room") << QList<int>{} << QList<int>{0, 1, 2, 3} << 0 << 2;
        // The second number of a range is the free one.
        QTest::newRow("first numbers taken") << QList<int>{0, 2} << QList<int>{} << 1 << 3;
        // The first number of a range comes back when only the second is used.
        QTest::newRow("second numbers taken") << QList<int>{1, 3} << QList<int>{} << 0 << 2;
        // Floor heatings do not use up air-conditioner numbers and the other way round.
        QTest::newRow("ranges apart") << QList<int>{2, 3} << QList<int>{} << 0 << 4;
        QTest::newRow("both ranges full") << QList<int>{0, 1, 2, 3} << QList<int>{} << 2 << 4;
    }
    // Numbers of air conditioners and floor heatings count per room and per range.
    void climateNumbersPerRoom()
    {
        QFETCH(QList<int>, roomOneNumbers);
        QFETCH(QList<int>, roomTwoNumbers);
        QFETCH(int, acNo);
        QFETCH(int, floorHeatNo);
        const QString insert = QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(?,?)");
        for (int no : roomOneNumbers)
            g_cppSQLite3DB.execSql(insert, {no, 1});
        for (int no : roomTwoNumbers)
            g_cppSQLite3DB.execSql(insert, {no, 2});
        QCOMPARE(nextAcNo(1), acNo);
        QCOMPARE(nextFloorHeatNo(1), floorHeatNo);
    }

    // A failing query counts as an empty table.
    void failingQueryGivesStartValue()
    {
        g_cppSQLite3DB.execSql(QStringLiteral("drop table tbl_air_conditioner"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        QCOMPARE(nextAcNo(1), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        QCOMPARE(nextFloorHeatNo(1), 2);
    }
};

QTEST_GUILESS_MAIN(TestNextIds)
#include "tst_nextids.moc"
