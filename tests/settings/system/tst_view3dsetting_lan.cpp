// A lamp placed on its room's picture, on a LAN, with the real application on
// an X screen: behind the settings lock "3D View Manager" lists the room with
// the default picture, its setting page takes a built-in picture and a drag of
// the lamp's icon, which lands in tbl_3d_view_light; the room's 3D view then
// draws the icon at that corner, and pressing it opens the lamp's tile, which
// switches the lamp in the devices' network namespace. A room whose only climate
// unit has a stray number still gets its tab.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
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

QByteArray point(const QPoint &at)
{
    return QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y());
}

} // namespace

class TestView3DSettingLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QImage grab(const QString &name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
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

    void placeALampAndOperateIt()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1'),"
            "(2,1,1,'Kitchen','room_2');"
            "insert into tbl_air_conditioner(air_conditioner_no,remark,subnet_id,device_id,room_id) "
            "values(4,'Stray',1,41,2);"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,40,1,0,0,1,'light_07_on','light_07_off');")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *lamp = devices.addDevice<FakeLightDevice>(1, 40);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // The manager, behind the settings lock: both rooms, each given the default picture.
        QCOMPARE(m_run.app.command("go 3D View Manager|3D View Manager||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSetting3DViewManager/ManagerItem:1").left(2), QByteArray("ok"));
        QCOMPARE(sqliteRead(database, QStringLiteral("select group_concat(room_id||':'||icon_name,' ') from "
                                                     "(select * from tbl_3d_view_manager order by room_id)")),
                 QStringLiteral("1:3d_view_01 2:3d_view_01"));
        QVERIFY(!grab(QStringLiteral("view3d_manager")).isNull());

        // The Hall's setting page: one tab, Lighting, with the lamp at the top left.
        QCOMPARE(m_run.app.command("click PageSetting3DViewManager/ManagerItem:0"), QByteArray("ok"));
        const QByteArray editor = "PageSetting3DViewManagerEdit/View3DIconEditor";
        QCOMPARE(m_run.app.waitFor("find " + editor).left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSetting3DViewManagerEdit/QtMaterialTabs/QtMaterialTab:0").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSetting3DViewManagerEdit/QtMaterialTabs/QtMaterialTab:1").left(2),
                 QByteArray("mi"));
        QCOMPARE(sqliteRead(database, QStringLiteral("select xp1||','||yp1 from tbl_3d_view_light where light_id=1 "
                                                     "and room_id=1")),
                 QStringLiteral("0,0"));

        // A built-in picture: the edit icon, "Select Image", the sixth picture.
        QCOMPARE(m_run.app.command("click PageSetting3DViewManagerEdit/QtMaterialLabel"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find IconStyleDlg/IconStyleItem:0").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click IconStyleDlg/IconStyleItem:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find IconSelectDlg/ManagerItem:5").left(2), QByteArray("ok"));
        QVERIFY(!grab(QStringLiteral("view3d_setting_pictures")).isNull());
        QCOMPARE(m_run.app.command("click IconSelectDlg/ManagerItem:5"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select icon_name from tbl_3d_view_manager where room_id=1")),
            QStringLiteral("3d_view_06"), 10000);

        // The lamp dragged by its centre from the top left to (640, 380): its corner is (600, 340).
        QCOMPARE(m_run.app.waitFor("find IconSelectDlg").left(2), QByteArray("mi"));
        QCOMPARE(m_run.app.command("press " + editor + " 40 40"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("move " + editor + " 300 200"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("move " + editor + " 640 380"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find MainWindow").left(2), QByteArray("ok"));  // the moves are handled
        QCOMPARE(sqliteRead(database, QStringLiteral("select xp1||','||yp1 from tbl_3d_view_light where room_id=1")),
                 QStringLiteral("0,0"));
        QCOMPARE(m_run.app.command("release " + editor + " 640 380"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select count(*)||':'||xp1||','||yp1 from tbl_3d_view_light where "
                                                "light_id=1 and room_id=1")),
            QStringLiteral("1:600,340"), 10000);
        QVERIFY(!grab(QStringLiteral("view3d_setting")).isNull());

        // Home, 3D View, the Hall: the lamp's icon stands at the stored corner of the overlay.
        QCOMPARE(m_run.app.command("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManager3DViewIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManager3DViewIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find Page3DView/ManagerItem:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click Page3DView/ManagerItem:0"), QByteArray("ok"));
        const QByteArray overlay = "PageRoomOperate3DView/PageRoomOperate3DViewLighting/Light3DViewItem";
        QCOMPARE(m_run.app.waitFor("find " + overlay).left(2), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_run.app.command("find PageRoomOperate3DView/PageRoomOperate3DViewLighting/RefreshingCtrl") == "missing",
            10000);
        const QPoint origin = topLeftOf(m_run.app.command("find " + overlay));
        const QImage shown = grab(QStringLiteral("view3d_room_placed"));
        QVERIFY(!shown.isNull());
        const QList<QByteArray> window = m_run.app.command("find MainWindow").split(' ');
        QCOMPARE(window.value(0), QByteArray("ok"));
        const qreal ratio = shown.width() / qreal(window.value(3).toInt());
        // The disc of the lamp, off, at the left of its square's middle row; nothing at the old corner.
        const auto pixel = [&](const QPoint &at) { return shown.pixelColor(QPointF((origin + at) * ratio).toPoint()); };
        QCOMPARE(pixel(QPoint(605, 380)), QColor(61, 83, 102));
        QVERIFY(pixel(QPoint(5, 40)) != QColor(61, 83, 102));

        // Pressing the icon opens the lamp's tile, whose press switches the lamp.
        QCOMPARE(m_run.app.command("press " + overlay + ' ' + point(QPoint(640, 380))), QByteArray("ok"));
        QCOMPARE(m_run.app.command("release " + overlay + ' ' + point(QPoint(640, 380))), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find " + overlay + "/LightItem").left(2), QByteArray("ok"));
        QCOMPARE(lamp->level(1), 0);
        QCOMPARE(m_run.app.command("click " + overlay + "/LightItem/QtMaterialLabel"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lamp->level(1), 100, 10000);
        QVERIFY(!grab(QStringLiteral("view3d_room_switched")).isNull());

        // The Kitchen's only climate unit has number 4: its setting page offers the
        // Floor Heat tab, as the room page does, rather than no tab at all.
        QCOMPARE(m_run.app.command("go 3D View Setting|3D View Setting|2|"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("text PageSetting3DViewManagerEdit/QtMaterialTabs/QtMaterialTab:0"),
                 QByteArray("ok Floor Heat"));
        QCOMPARE(m_run.app.command("find PageSetting3DViewManagerEdit/QtMaterialTabs/QtMaterialTab:1").left(2),
                 QByteArray("mi"));
        QVERIFY(!grab(QStringLiteral("view3d_setting_stray_number")).isNull());
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestView3DSettingLan)
#include "tst_view3dsetting_lan.moc"
