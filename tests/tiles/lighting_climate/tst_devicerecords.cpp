// The records the pages make their light tiles from: levels unpacked by kind,
// channel rows of colour lights, and texts kept within their fields.

#include "core/fixedtext.h"
#include "tests/storage/projectdatabase.h"
#include "tiles/lighting_climate/devicerecords.h"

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

} // namespace

class TestDeviceRecords : public QObject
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
};

QTEST_MAIN(TestDeviceRecords)
#include "tst_devicerecords.moc"
