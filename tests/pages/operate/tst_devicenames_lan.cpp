// Device names of 127 bytes, the most a record's field keeps, on every kind of device tile with
// the real application, at 1920 x 1080 and again at 1280 x 800 (the X screen takes a size): the
// Lighting, AC, Floor Heat, Moods, Health Sensor, Water Manager and VOQ pages and a room's
// Security Zones keep their tiles on the screen, and the names end in an ellipsis: the lights'
// and climate tiles' labels, and the water manager's name before its chart, which painted over
// it. Screenshots for the eye.

#include "tests/support/lanrun.h"
#include "tests/support/longnames.h"
#include "tests/support/sqlitetool.h"

#include <QImage>
#include <QtTest>

namespace {

using LongNames::letters;

const QChar kEllipsis(0x2026);
// The water manager tile's own colour, behind its name.
const QColor kWaterTile(0x3D, 0x53, 0x66);
// From the tile's top, the band its name is drawn in (the tank graphic lies lower).
constexpr int kNameBand = 30;

// 127 bytes of the words: the record's 128-byte field keeps all of them.
QString longName(const char *words)
{
    return letters(QString::fromLatin1(words), 127);
}

} // namespace

class TestDeviceNamesLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QString shotName(const QString &name) const
    {
        const QSize screen = m_run.screenSize;
        return QStringLiteral("names_%1_%2x%3").arg(name).arg(screen.width()).arg(screen.height());
    }

    // "ok" when each tile the path names (":0", ":1" ... while there are) lies on the screen.
    QByteArray tilesOnScreen(const QByteArray &path)
    {
        const int width = m_run.app.command("screen").split(' ').value(1).toInt();
        int count = 0;
        for (;; ++count) {
            const QRect tile = m_run.rectOf(path + ":" + QByteArray::number(count));
            if (tile.isEmpty())
                break;
            if (tile.left() < 0 || tile.right() >= width)
                return path + ":" + QByteArray::number(count) + " spans " + QByteArray::number(tile.left()) + ".."
                       + QByteArray::number(tile.right());
        }
        return count > 0 ? QByteArray("ok") : path + " shows no tile";
    }

    // "ok" when the label's text is cut with an ellipsis.
    QByteArray cutLabel(const QByteArray &path)
    {
        const QByteArray answer = m_run.app.command("text " + path);
        return QString::fromUtf8(answer).endsWith(kEllipsis) ? QByteArray("ok") : path + " -> " + answer;
    }

    // "ok" when, on the screenshot, the water manager's name ends in an ellipsis short of its chart:
    // the name's last ink, a few pixels before the chart, is three dots apart.
    QByteArray waterNameBeforeChart(const QString &shot)
    {
        const QByteArray tilePath = "PageDeviceOperateWaterManager/RoomItem/WaterManagerItem";
        const QRect tile = m_run.rectOf(tilePath);
        const QRect chart = m_run.rectOf(tilePath + "/BarChartView");
        const QImage screen(QString::fromUtf8(m_run.app.screenshotPath(shot)));
        if (tile.isEmpty() || chart.isEmpty() || screen.isNull())
            return "no tile, chart or screenshot";
        // The screenshot counts the screen's pixels; the driver the application's.
        const qreal scale = qreal(screen.width()) / m_run.app.command("screen").split(' ').value(1).toInt();
        const auto inked = [&](int x) {
            for (int y = tile.top() + 2; y < tile.top() + kNameBand; ++y) {
                const QColor c = screen.pixelColor(qRound(x * scale), qRound(y * scale));
                if (qAbs(c.red() - kWaterTile.red()) + qAbs(c.green() - kWaterTile.green())
                        + qAbs(c.blue() - kWaterTile.blue())
                    > 60)
                    return true;
            }
            return false;
        };
        int inkEnd = -1;
        for (int x = tile.left() + 10; x < chart.left(); ++x) {
            if (inked(x))
                inkEnd = x;
        }
        const QByteArray where = "ink ends at " + QByteArray::number(inkEnd) + ", the chart begins at "
                                 + QByteArray::number(chart.left());
        if (inkEnd < 0 || inkEnd >= chart.left() - 4)
            return where;
        // Three dots in the last 20 pixels of ink.
        int runs = 0;
        for (int x = inkEnd - 19; x <= inkEnd; ++x)
            runs += inked(x) && !inked(x - 1);
        return runs == 3 ? QByteArray("ok") : where + ", " + QByteArray::number(runs) + " marks at its end";
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        // One room, a device of each kind named by 127 bytes; the lights of five kinds.
        QVERIFY(sqliteRun(m_run.app.databasePath(), QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'%1',1,20,1,0,0,1,'light_01_on','light_01_off'),(2,0,'%1',1,20,2,0,0,1,'light_02_on','light_02_off'),"
            "(3,2,'%1',1,21,1,0,0,1,'light_03_on','light_03_off'),(4,8,'%1',1,22,1,0,0,1,'light_04_on','light_04_off'),"
            "(5,7,'%1',1,23,1,0,0,1,'light_05_on','light_05_off');"
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,room_id) values(0,0,'%2',1,30,1,1),(2,0,'%3',1,40,1,1);"
            "insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(1,'%4','moods_1',1);"
            "insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,room_id) values"
            "(1,'%5',1,70,1);"
            "insert into tbl_security(subnet_id,device_id,area_no,room_id) values(1,50,1,1);"
            "insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,channel,"
            "condition,room_id) values(1,1,'%6','sensor_02',1,60,1,0,1);"
            "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
            "water_meter_device_id,water_meter_channel,water_tank_subnet_id,water_tank_device_id,water_tank_channel,"
            "water_tank_type,water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,"
            "water_tank_min_value,water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
            "values(1,'%7',1,63,1,1,64,1,1,'L',5000,0,20,4,1,62,2,1);"
            "insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
            "measure_high,min_value,max_value,open,close,room_id) values"
            "(1,0,'%8','voq_04',1,65,1,'%',0,100,0,10,'','',1),(2,3,'%8','voq_05',1,66,2,'','',0,0,0,'Open','Closed',1);")
                                                                  .arg(longName("Reading lamp "),
                                                                       longName("Air conditioner "),
                                                                       longName("Floor heating "),
                                                                       longName("Evening mood "),
                                                                       longName("Living air "),
                                                                       longName("Front door "),
                                                                       longName("Garden cistern "),
                                                                       longName("Tank level "))));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void eachTile_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void eachTile()
    {
        QFETCH(QSize, screen);
        QCOMPARE(m_run.startOn(screen), QByteArray("ok"));
        struct Page
        {
            const char *go;
            QByteArray tile;
            const char *shot;
        };
        const QList<Page> pages{
            {"Lighting|Lighting||", "PageDeviceOperateLighting/RoomItem/LightItem", "lighting"},
            {"AC|AC||", "PageDeviceOperateAC/RoomItem/ACItem", "ac"},
            {"Floor Heat|Floor Heat||", "PageDeviceOperateFloorHeat/RoomItem/FloorHeatItem", "floor_heat"},
            {"Moods|Moods||", "PageDeviceOperateMoods/RoomItem/MoodItem", "moods"},
            {"Health Sensor|Health Sensor||", "PageDeviceOperateHealthSensor/RoomItem/HealthSensorItem",
             "health_sensor"},
            {"Water Manager|Water Manager||", "PageDeviceOperateWaterManager/RoomItem/WaterManagerItem",
             "water_manager"},
            {"VOQ|VOQ||", "PageDeviceOperateVOQ/RoomItem/VOQItem", "voq"},
            {"Security Zones|Security Zones|1|0", "PageSecurityZones/SecuritySensorItem", "security_zones"},
        };
        for (const Page &page : pages) {
            QCOMPARE(m_run.step(QByteArray("go ") + page.go), QByteArray("ok"));
            QCOMPARE(m_run.shown(page.tile), QByteArray("ok"));
            const QString shot = shotName(QLatin1String(page.shot));
            QCOMPARE(m_run.grab(qPrintable(shot)), QByteArray("ok"));
            // The Lighting page's row of tiles scrolls sideways: its first tiles are on the screen.
            if (!page.tile.endsWith("LightItem"))
                QCOMPARE(tilesOnScreen(page.tile), QByteArray("ok"));
            if (page.tile.endsWith("LightItem")) {
                for (int i = 0; i < 2; ++i)
                    QCOMPARE(cutLabel(page.tile + ":" + QByteArray::number(i) + "/QtMaterialLabel"), QByteArray("ok"));
            } else if (page.tile.endsWith("ACItem") || page.tile.endsWith("FloorHeatItem")) {
                QCOMPARE(cutLabel(page.tile + "/QtMaterialLabel"), QByteArray("ok"));
            } else if (page.tile.endsWith("WaterManagerItem")) {
                QCOMPARE(waterNameBeforeChart(shot), QByteArray("ok"));
            }
        }
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceNamesLan)
#include "tst_devicenames_lan.moc"
