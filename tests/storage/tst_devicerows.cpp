// The records the pages make their light and climate tiles from: levels
// unpacked by kind, channel rows of colour lights, the defaults of an
// air conditioner or floor heating, and texts kept within their fields; and
// what the tiles write back, each into its own device's row and columns only.

#include "core/fixedtext.h"
#include "storage/climaterows.h"
#include "storage/lightrows.h"
#include "storage/roomdevicerows.h"
#include "storage/roomrows.h"
#include "tests/support/projectdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

struct LightRow
{
    int lightId;
    int type;
    int rgb;
    int brightness;
    int device;
    QString remark = QStringLiteral("Lamp");
    QString version = QStringLiteral("V1");
};

void insertLight(const LightRow &row, int roomId = 1)
{
    QVERIFY(g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                       "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,"
                       "version,room_id) values(?,?,?,1,?,?,'light_02_on','light_02_off',?,3,0,?,600,?,?)"),
        {row.lightId, row.type, row.remark, row.device, row.rgb + 1, row.brightness, row.rgb, row.version, roomId}));
}

QList<int> levels(const LightRecord &light)
{
    return {light.brightness[0], light.brightness[1], light.brightness[2], light.brightness[3]};
}

QList<int> devices(const LightRecord &light)
{
    return {light.device_id[0], light.device_id[1], light.device_id[2], light.device_id[3]};
}

// One tbl_air_conditioner row; texts empty unless given.
void insertClimate(int number, int type, QList<int> temperatures, const QStringList &texts = {"", "", ""})
{
    QVERIFY(g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
                       "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,"
                       "function,high_limit,low_limit,room_temperature,room_temperature_type,original_type,version,"
                       "room_id) values(?,?,'Unit',1,30,1,1,0,2,?,?,?,?,?,0,?,?,?,22,0,0,'',1)"),
        {number, type, temperatures.value(4), temperatures.value(0), temperatures.value(1), temperatures.value(2),
         temperatures.value(3), texts.value(0), texts.value(1), texts.value(2)}));
}

// Every tbl_light row as "light/rgb:brightness:version:original type", by light and rgb.
QStringList lightRows()
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select light_id,rgb,brightness,version,original_type from tbl_light order by light_id,rgb"));
    while (query.next()) {
        rows << QStringLiteral("%1/%2:%3:%4:%5")
                    .arg(QString::number(query.value(0).toInt()), QString::number(query.value(1).toInt()),
                         QString::number(query.value(2).toInt()), query.value(3).toString(),
                         QString::number(query.value(4).toInt()));
    }
    return rows;
}

// The named columns of every tbl_air_conditioner row, by number.
QStringList climateRows(const QString &columns)
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select %1 from tbl_air_conditioner order by air_conditioner_no").arg(columns));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char(','));
    }
    return rows;
}

} // namespace

class TestDeviceRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openFreshProjectDatabase());
    }

    void init()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_light")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_air_conditioner")));
    }

    void lightLevels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("colour light: brightness, hue, saturation") << 6 << ((50 << 16) | (75 << 8) | 100)
                                                                   << QList<int>{50, 75, 100, 0};
        QTest::newRow("tunable white: level and temperature step") << 8 << ((60 << 8) | 5) << QList<int>{60, 5, 0, 0};
        QTest::newRow("dimmer: the level") << 1 << 40 << QList<int>{40, 0, 0, 0};
    }

    // The stored number comes back as the slots the tile works with, and
    // packing them again gives the stored number.
    void lightLevels()
    {
        QFETCH(int, type);
        QFETCH(int, stored);
        QFETCH(QList<int>, levels);
        insertLight({1, type, 0, stored, 20});
        const QList<LightRecord> lights = roomLights(1);
        QCOMPARE(lights.size(), 1);
        QCOMPARE(::levels(lights[0]), levels);
        QCOMPARE(packedBrightness(lights[0]), stored);
        QCOMPARE(lights[0].us_id, 3);
        QCOMPARE(lights[0].original_type[0], 600);
        QCOMPARE(fieldText(lights[0].icon_name_of_light_on), QStringLiteral("light_02_on"));
    }

    // A colour light's further channels come from their own rows; a missing
    // row leaves its slot empty, and those rows are no lights of their own.
    void multiChannelRows()
    {
        insertLight({1, 2, 1, 10, 20});
        insertLight({1, 2, 2, 20, 21});
        insertLight({1, 2, 4, 40, 23});
        insertLight({2, 1, 0, 70, 24});
        insertLight({3, 1, 0, 80, 25}, 2);
        const QList<LightRecord> lights = roomLights(1);
        QCOMPARE(lights.size(), 2);
        QCOMPARE(levels(lights[0]), (QList<int>{10, 20, 0, 40}));
        QCOMPARE(devices(lights[0]), (QList<int>{20, 21, 0, 23}));
        QCOMPARE(lights[0].rgb[3], 4);
        QCOMPARE(lights[0].channel[1], 3);
        QCOMPARE(fieldText(lights[0].version[3]), QStringLiteral("V1"));
        QVERIFY(hasWhiteChannel(lights[0]));
        QCOMPARE(lights[1].light_id, 2);
        QCOMPARE(levels(lights[1]), (QList<int>{70, 0, 0, 0}));
    }

    // Texts longer than their fields are cut at a whole character.
    void longTextsKeepWholeCharacters()
    {
        LightRow row{1, 1, 0, 0, 20};
        row.remark = QString(200, QChar(0x00E9));  // two bytes each
        row.version = QString(100, QLatin1Char('9'));
        insertLight(row);
        const LightRecord light = roomLights(1).value(0);
        QCOMPARE(fieldText(light.light_remark), QString(63, QChar(0x00E9)));
        QCOMPARE(light.light_remark[126], '\0');
        QCOMPARE(fieldText(light.version[0]), QString(63, QLatin1Char('9')));
    }

    void climateCorrections_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("stored");  // cool, heat, auto, dry, floor-heating set temperature
        QTest::addColumn<QStringList>("texts");  // function, high limit, low limit
        QTest::addColumn<QList<int>>("temperatures");
        QTest::addColumn<QStringList>("expected");

        // Universal-switch units keep their state in the row: out-of-range temperatures become 26.
        QTest::newRow("type 1 with empty texts") << 0 << 1 << QList<int>{16, 31, 30, 17, 5} << QStringList{"", "", ""}
                                                 << QList<int>{26, 26, 30, 17, 5}
                                                 << QStringList{"0_0_0_0_0_0_0_0", "30_30_30", "17_17_17"};
        QTest::newRow("type 0 keeps its temperatures") << 1 << 0 << QList<int>{16, 31, 30, 17, 5}
                                                       << QStringList{"", "", ""} << QList<int>{16, 31, 30, 17, 5}
                                                       << QStringList{"0_0_0_0_0_0_0_0", "60_60_60", "0_0_0"};
        QTest::newRow("stored texts stay") << 0 << 1 << QList<int>{20, 20, 20, 20, 0}
                                           << QStringList{"1_1_0_0_1_1_0_0", "28_29_30", "18_19_20"}
                                           << QList<int>{20, 20, 20, 20, 0}
                                           << QStringList{"1_1_0_0_1_1_0_0", "28_29_30", "18_19_20"};
        QTest::newRow("unknown type as type 0") << 0 << 7 << QList<int>{1, 2, 3, 4, 0} << QStringList{"", "", ""}
                                                << QList<int>{1, 2, 3, 4, 0}
                                                << QStringList{"0_0_0_0_0_0_0_0", "60_60_60", "0_0_0"};
        // A floor heating's texts hold one number; no temperature changes, whatever the type.
        QTest::newRow("floor heating") << 2 << 1 << QList<int>{16, 31, 30, 17, 5} << QStringList{"", "", ""}
                                       << QList<int>{16, 31, 30, 17, 5} << QStringList{"0", "60", "0"};
        QTest::newRow("second floor heating keeps its limits")
            << 3 << 0 << QList<int>{0, 0, 0, 0, 24} << QStringList{"0", "40", "10"} << QList<int>{0, 0, 0, 0, 24}
            << QStringList{"0", "40", "10"};
    }

    // The record a tile gets: the row with the defaults of its kind.
    void climateCorrections()
    {
        QFETCH(int, number);
        QFETCH(int, type);
        QFETCH(QList<int>, stored);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, temperatures);
        QFETCH(QStringList, expected);
        insertClimate(number, type, stored, texts);
        const QList<AirConditionerRecord> records = roomClimateDevices(1, number >= 2);
        QCOMPARE(records.size(), 1);
        const AirConditionerRecord &r = records[0];
        QCOMPARE((QList<int>{r.current_cool_temperature, r.current_heat_temperature, r.current_auto_temperature,
                             r.current_dry_temperature, r.current_temperature}),
                 temperatures);
        QCOMPARE((QStringList{fieldText(r.function), fieldText(r.high_limit), fieldText(r.low_limit)}), expected);
        QCOMPARE(r.air_conditioner_no, number);
        QCOMPARE(r.speed, 2);
        QCOMPARE(r.room_temperature, 22);
        QCOMPARE(fieldText(r.remark), QStringLiteral("Unit"));
        // Capabilities come from the device, never from the row.
        QCOMPARE(r.fan_auto + r.mode_cool + r.mode_dry, 0);
    }

    // A multi-channel light writes each slot into that slot's row only; any
    // other light writes its packed levels into its one row.
    void lightWrites()
    {
        insertLight({1, 2, 1, 0, 20});
        insertLight({1, 2, 2, 0, 21});
        insertLight({1, 2, 3, 0, 22});
        insertLight({2, 6, 0, 0, 23});
        QList<LightRecord> lights = roomLights(1);
        QCOMPARE(lights.size(), 2);
        LightRecord &multi = lights[0];
        multi.brightness[1] = 55;
        multi.original_type[1] = 0x0270;
        copyToField(multi.version[1], QStringLiteral("V2"));
        QVERIFY(storeLightLevel(multi, 1));
        QVERIFY(storeLightVersion(multi, 1));
        LightRecord &color = lights[1];
        color.brightness[0] = 50;
        color.brightness[1] = 80;
        color.brightness[2] = 240;
        color.original_type[0] = 0x0271;
        copyToField(color.version[0], QStringLiteral("V3"));
        QVERIFY(storeLightLevel(color, 0));
        QVERIFY(storeLightVersion(color, 0));
        QCOMPARE(lightRows(), (QStringList{"1/1:0:V1:600", "1/2:55:V2:624", "1/3:0:V1:600",
                                           QStringLiteral("2/0:%1:V3:625").arg((50 << 16) | (80 << 8) | 240)}));
    }

    void climateWrites_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("temperatures");  // cool, heat, auto, dry after the write
        // The set temperature goes to the column of the mode; fan and dry keep cool's.
        QTest::newRow("cool") << 0 << "30,2,3,4";
        QTest::newRow("heat") << 1 << "1,31,3,4";
        QTest::newRow("fan") << 2 << "32,2,3,4";
        QTest::newRow("auto") << 3 << "1,2,33,4";
        QTest::newRow("dry") << 4 << "34,2,3,4";
    }

    // A write reaches its own device's row and columns only.
    void climateWrites()
    {
        QFETCH(int, mode);
        QFETCH(QString, temperatures);
        insertClimate(0, 0, {1, 2, 3, 4, 0});
        insertClimate(1, 0, {1, 2, 3, 4, 0});
        AirConditionerRecord record = roomClimateDevices(1, false).value(1);
        record.mode = mode;
        record.current_cool_temperature = 30 + mode;
        record.current_heat_temperature = 30 + mode;
        record.current_auto_temperature = 30 + mode;
        record.current_dry_temperature = 30 + mode;
        QVERIFY(storeAcSetTemperature(record));
        const QString columns = QStringLiteral(
            "current_cool_temperature,current_heat_temperature,current_auto_temperature,current_dry_temperature");
        QCOMPARE(climateRows(columns), (QStringList{"1,2,3,4", temperatures}));
    }

    // A floor heating's limits come with its function "0"; its state writes
    // unit, room, status and set temperature, nothing of an air conditioner's.
    void floorHeatWrites()
    {
        insertClimate(2, 0, {1, 2, 3, 4, 20});
        AirConditionerRecord record = roomClimateDevices(1, true).value(0);
        copyToField(record.function, QStringLiteral("0"));
        copyToField(record.low_limit, QStringLiteral("12"));
        copyToField(record.high_limit, QStringLiteral("32"));
        record.temperature_unit = 1;
        record.room_temperature = 19;
        record.status = 0;
        record.current_temperature = 27;
        record.current_cool_temperature = 9;
        QVERIFY(storeFloorHeatLimits(record));
        QVERIFY(storeFloorHeatState(record));
        QCOMPARE(climateRows(QStringLiteral("function,low_limit,high_limit,temperature_unit,room_temperature,status,"
                                            "current_temperature,current_cool_temperature")),
                 QStringList{"0,12,32,1,19,0,27,1"});
    }

    // Air conditioners and floor heatings of a room come apart, by number.
    void roomClimateDevicesByNumber()
    {
        insertClimate(3, 0, {});
        insertClimate(1, 0, {});
        insertClimate(2, 0, {});
        insertClimate(0, 0, {});
        QList<int> numbers;
        for (const AirConditionerRecord &r : roomClimateDevices(1, false))
            numbers << r.air_conditioner_no;
        for (const AirConditionerRecord &r : roomClimateDevices(1, true))
            numbers << r.air_conditioner_no;
        QCOMPARE(numbers, (QList<int>{0, 1, 2, 3}));
    }

    void climatePresence_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("found");  // category AC, category FH, tab AC, tab FH
        QTest::newRow("0") << 0 << "1010";
        QTest::newRow("1") << 1 << "1010";
        QTest::newRow("2") << 2 << "0101";
        QTest::newRow("3") << 3 << "0101";
        QTest::newRow("4") << 4 << "0001";
        QTest::newRow("-1") << -1 << "0010";
    }

    // The category pages count numbers 0..3 only; the room's tabs split every number at 1,
    // so a stray number still gives its side a tab.
    void climatePresence()
    {
        QFETCH(int, number);
        QFETCH(QString, found);
        insertClimate(number, 0, {});
        // Another room's row on the other side must not count.
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(?,2)"), {3 - number}));
        QString got;
        for (bool present : {roomHasAirConditioners(1), roomHasFloorHeatings(1), roomHasAirConditionerTab(1),
                             roomHasFloorHeatingTab(1)})
            got += present ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, found);
    }

    // A page reads every room's rows at once: each room must get exactly what its own
    // query gives, and a row no room's query can reach must not land in a room.
    void allRoomsAsEachRoom()
    {
        insertLight({2, LightTypeDimmer, 0, 40, 10}, 1);
        insertLight({1, LightTypeMultiChannel, 1, 10, 11}, 1);
        insertLight({1, LightTypeMultiChannel, 2, 20, 12}, 1);
        insertLight({1, LightTypeOnOff, 0, 100, 13}, 3);
        insertLight({5, LightTypeOnOff, 0, 100, 14}, 7);
        insertClimate(1, 0, {});
        insertClimate(0, 0, {});
        insertClimate(2, 0, {});
        for (const char *stray : {"update tbl_light set room_id='1x' where light_id=5",
                                  "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(0,null)",
                                  "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(3,3.5)",
                                  "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(3,'3')"})
            QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(stray)));

        const QHash<int, QList<LightRecord>> lights = lightsByRoom();
        QCOMPARE(lights.keys().size(), 2);
        for (int room : {0, 1, 2, 3, 7}) {
            const QList<LightRecord> own = roomLights(room);
            QCOMPARE(lights.contains(room), roomHasLights(room));
            QCOMPARE(lights.value(room).size(), own.size());
            for (int i = 0; i < own.size(); ++i) {
                QCOMPARE(lights.value(room).at(i).light_id, own.at(i).light_id);
                QCOMPARE(levels(lights.value(room).at(i)), levels(own.at(i)));
                QCOMPARE(devices(lights.value(room).at(i)), devices(own.at(i)));
            }
        }
        for (const char *room : {"insert into tbl_room(room_id,icon_name) values(1,'room_2')",
                                 "insert into tbl_room(room_id,icon_name) values(3,null)",
                                 "insert into tbl_room(room_id,icon_name) values(1,'room_5')",
                                 "insert into tbl_room(room_id,icon_name) values('7x','room_7')"})
            QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(room)));
        const QHash<int, QString> pictures = roomPictureNames();
        for (int room : {0, 1, 3, 7}) {
            QCOMPARE(pictures.value(room), roomPictureName(room));
            QCOMPARE(pictures.contains(room), roomExists(room));
        }
        for (bool floorHeating : {false, true}) {
            const QHash<int, QList<AirConditionerRecord>> climate = climateDevicesByRoom(floorHeating);
            for (int room : {0, 1, 3}) {
                QList<int> own, all;
                for (const AirConditionerRecord &r : roomClimateDevices(room, floorHeating))
                    own << r.air_conditioner_no << r.room_id;
                for (const AirConditionerRecord &r : climate.value(room))
                    all << r.air_conditioner_no << r.room_id;
                QCOMPARE(all, own);
                QCOMPARE(climate.contains(room),
                         floorHeating ? roomHasFloorHeatings(room) : roomHasAirConditioners(room));
            }
        }
    }
};

QTEST_MAIN(TestDeviceRows)
#include "tst_devicerows.moc"
