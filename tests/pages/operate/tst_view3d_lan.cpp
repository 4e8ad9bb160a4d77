// A room operated on its picture, on a LAN, with the real application on an X
// screen: Home, 3D View, the room; a press on a lamp's icon opens the lamp's
// tile, a press on the tile switches the lamp in the devices' network
// namespace, its answer lands in tbl_light and tbl_log, and the icon is drawn
// on. The Security Zones tab shows the fake sensors' states.

#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/fakesecuritysensormodule.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QImage>
#include <QtTest>

namespace {

// The global top left of a widget the driver finds.
QPoint topLeftOf(const QByteArray &answer)
{
    const QList<QByteArray> fields = answer.split(' ');
    return fields.size() == 5 ? QPoint(fields.at(1).toInt(), fields.at(2).toInt()) : QPoint(-1, -1);
}

// The screen's pixel at a point in the window's logical pixels (the screen may scale them).
QColor pixelAt(const QImage &screen, qreal ratio, const QPoint &at)
{
    return screen.pixelColor(QPointF(at * ratio).toPoint());
}

// Whether a text line of an icon (80 x 20 from its top left) holds pixels of about that colour.
bool lineHasColor(const QImage &screen, qreal ratio, const QPoint &at, const QColor &color)
{
    for (int y = at.y(); y < at.y() + 20; ++y) {
        for (int x = at.x(); x < at.x() + 80; ++x) {
            const QColor c = pixelAt(screen, ratio, QPoint(x, y));
            if (qAbs(c.red() - color.red()) + qAbs(c.green() - color.green()) + qAbs(c.blue() - color.blue()) < 30)
                return true;
        }
    }
    return false;
}

} // namespace

class TestView3DLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QImage grab(const QString &name)
    {
        const QByteArray path = m_run.app.screenshotPath(name);
        if (m_run.app.command("grab " + path) != "ok")
            return QImage();
        return QImage(QString::fromUtf8(path));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void operateARoomOnItsPicture()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        // The Hall has its picture and placed icons; the Kitchen has neither and gets the default picture.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1'),"
            "(2,1,1,'Kitchen','room_2');"
            "insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_02',1);"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off'),"
            "(2,0,'Ceiling',1,20,2,0,0,1,'light_02_on','light_02_off'),"
            "(1,0,'Hood',1,21,1,0,0,2,'light_03_on','light_03_off');"
            "insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(1,300,200,1),(2,700,420,1);"
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,room_id) values(0,0,'Hall AC',1,30,1,1);"
            "insert into tbl_3d_air_conditioner(air_conditioner_no,xp1,yp1,room_id) values(0,900,250,1);"
            "insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,channel,"
            "condition,room_id) values(1,1,'Front door','sensor_02',1,60,1,0,1),"
            "(2,1,'Window','sensor_05',1,60,2,0,1);"
            "insert into tbl_3d_view_sensor(sensor_id,xp1,yp1,room_id) values(1,400,300,1),(2,1000,500,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *lamps = devices.addDevice<FakeLightDevice>(1, 20);
        lamps->setLevel(2, 100);
        devices.addDevice<FakeLightDevice>(1, 21);
        devices.addDevice<FakeAirConditioner>(1, 30);
        auto *sensors = devices.addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Status, 4);
        sensors->setChannel(2, 1);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManager3DViewIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManager3DViewIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find Page3DView/ManagerItem:1").left(2), QByteArray("ok"));
        QCOMPARE(sqliteRead(database, QStringLiteral("select group_concat(room_id||':'||icon_name,' ') from "
                                                     "(select * from tbl_3d_view_manager order by id)")),
                 QStringLiteral("1:3d_view_02 2:3d_view_01"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QVERIFY(!grab(QStringLiteral("view3d_page")).isNull());

        QCOMPARE(m_run.app.command("click Page3DView/ManagerItem"), QByteArray("ok"));
        const QByteArray overlayPath = "PageRoomOperate3DView/PageRoomOperate3DViewLighting/Light3DViewItem";
        QCOMPARE(m_run.app.waitFor("find " + overlayPath).left(2), QByteArray("ok"));

        // The Lighting tab's refresh asked both lamps through their hidden tiles.
        const auto asked = [&devices] {
            QStringList commands;
            for (const FakeCommand &command : devices.commands())
                commands << command.toString();
            return commands;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readChannelStatus 1/20 1"))
                                     && asked().contains(QStringLiteral("readChannelStatus 1/20 2")),
                                 10000);
        QVERIFY(!asked().contains(QStringLiteral("readChannelStatus 1/21 1")));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select brightness from tbl_light where room_id=1 and light_id=2")),
            QStringLiteral("100"), 10000);
        // The status line above the picture has closed: the picture stays where it is now.
        const auto lineClosed = [this](const QByteArray &subPage) {
            return m_run.app.command("find PageRoomOperate3DView/" + subPage + "/RefreshingCtrl") == "missing";
        };
        QTRY_VERIFY_WITH_TIMEOUT(lineClosed("PageRoomOperate3DViewLighting"), 10000);
        const QPoint overlay = topLeftOf(m_run.app.command("find " + overlayPath));

        // The Desk lamp's icon opens its tile, which the Ceiling lamp's icon does not.
        QCOMPARE(m_run.app.command("press " + overlayPath + " 340 240"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("release " + overlayPath + " 340 240"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find " + overlayPath + "/LightItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find " + overlayPath + "/LightItem:1").left(2), QByteArray("mi"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        const QImage before = grab(QStringLiteral("view3d_room_tile"));
        QVERIFY(!before.isNull());
        // The Desk icon's disc is drawn off; the Ceiling lamp's, refreshed on, is drawn on.
        // The screen's pixels per logical pixel of the window.
        const QList<QByteArray> window = m_run.app.command("find MainWindow").split(' ');
        QCOMPARE(window.value(0), QByteArray("ok"));
        const qreal ratio = before.width() / qreal(window.value(3).toInt());
        QCOMPARE(pixelAt(before, ratio, overlay + QPoint(305, 240)), QColor(61, 83, 102));

        QCOMPARE(lamps->level(1), 0);
        QCOMPARE(m_run.app.command("click " + overlayPath + "/LightItem/QtMaterialLabel"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lamps->level(1), 100, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select brightness from tbl_light where room_id=1 and light_id=1")),
            QStringLiteral("100"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select log_type||'|'||log_address||'|'||log_event from tbl_log "
                                                "where log_device='light_Desk' order by id desc limit 1")),
            QStringLiteral("0|Villa-Ground-Hall|status is 100%"), 10000);

        // A press away from the icons leaves the picture with the Desk icon drawn on.
        QCOMPARE(m_run.app.command("press " + overlayPath + " 1200 100"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("release " + overlayPath + " 1200 100"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find " + overlayPath + "/LightItem").left(2), QByteArray("mi"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        const QImage after = grab(QStringLiteral("view3d_room_lighting"));
        QVERIFY(!after.isNull());
        QCOMPARE(pixelAt(after, ratio, overlay + QPoint(305, 240)), QColor(31, 41, 51));
        QCOMPARE(pixelAt(after, ratio, overlay + QPoint(705, 460)), QColor(31, 41, 51));

        // Lighting, AC, Security Zones: the sensors' tab reads the module and paints each state.
        QCOMPARE(m_run.app.command("click PageRoomOperate3DView/QtMaterialTabs/QtMaterialTab:2"), QByteArray("ok"));
        const QByteArray zonesPath = "PageRoomOperate3DView/PageRoomOperate3DViewSecurityZones/SecuritySensor3DViewItem";
        QCOMPARE(m_run.app.waitFor("find " + zonesPath).left(2), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select group_concat(log_device||':'||log_event,'|') from (select * "
                                                "from tbl_log where log_device like 'sensor_%' order by log_device)")),
            QStringLiteral("sensor_Front door:secure|sensor_Window:not secure"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(lineClosed("PageRoomOperate3DViewSecurityZones"), 10000);
        const QPoint zones = topLeftOf(m_run.app.command("find " + zonesPath));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        const QImage sensorShot = grab(QStringLiteral("view3d_room_sensors"));
        QVERIFY(!sensorShot.isNull());
        QVERIFY(lineHasColor(sensorShot, ratio, zones + QPoint(400, 329), QColor(171, 210, 101)));
        QVERIFY(lineHasColor(sensorShot, ratio, zones + QPoint(1000, 529), QColor(227, 81, 81)));

        // The AC tab shows its unit's state on the picture.
        QCOMPARE(m_run.app.command("click PageRoomOperate3DView/QtMaterialTabs/QtMaterialTab:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate3DView/PageRoomOperate3DViewAC/AC3DViewItem").left(2),
                 QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(asked().join(QLatin1Char(' ')).contains(QLatin1String(" 1/30")),
                                 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QVERIFY(!grab(QStringLiteral("view3d_room_ac")).isNull());
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestView3DLan)
#include "tst_view3d_lan.moc"
