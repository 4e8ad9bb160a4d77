// Long names with the real application on a 1920 x 1080 X screen: a current project named by
// 200 letters, a room by 400 and one by a long right-to-left name. The main window stays as
// wide as the screen on Home, on each room's page and back on Home, with Home, Exit and the
// rest of the menu bar on it; the names end in an ellipsis. Then, at 1920 x 1080 and again
// at 1280 x 800, regions and floors of 46 to 400 letters (Hebrew too) and a device name past
// its record's field: the Message page with its room filter, Add Room, the Lighting and Health
// Sensor pages' room headers, the room tiles of Home, Rooms and 3D View, and the Rooms and 3D
// View managers, the last tile of their first rows too, all keep to the screen. Screenshots for the eye.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/lanrun.h"
#include "tests/support/longnames.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

using LongNames::letters;

const QString kProject = letters(QStringLiteral("HarbourStreetOfficeTower"), 200);
const QString kRoom = letters(QStringLiteral("conferenceroomeastwing"), 400);
// "Meeting room of the north wing" in Hebrew, again and again.
const QString kHebrewRoom =
    QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa "
                      "\xd7\x91\xd7\x90\xd7\x92\xd7\xa3 \xd7\x94\xd7\xa6\xd7\xa4\xd7\x95\xd7\xa0\xd7\x99 ")
        .repeated(12)
        .trimmed();
// The report's 46-letter region, whose rooms' tiles all read alike.
const QString kWing = QStringLiteral("Main building of the harbour tower, north wing");
const QString kLongRegion = letters(QStringLiteral("Harbour street office tower "), 200);
const QString kLongFloor = letters(QStringLiteral("Mezzanine "), 400);
const QString kHebrewFloor = kHebrewRoom.left(100);
// A health sensor's Hebrew name of 240 bytes: its record's field keeps the first 126.
const QString kHebrewSensor = kHebrewRoom.left(120);

} // namespace

class TestLongNamesLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    // The widget's right edge lies on the screen, or a reason why not.
    QByteArray onScreen(const QByteArray &path)
    {
        const QList<QByteArray> found = m_run.app.command("find " + path).split(' ');
        if (found.value(0) != "ok")
            return path + " -> " + found.join(' ');
        const int right = found.value(1).toInt() + found.value(3).toInt();
        const int width = m_run.app.command("screen").split(' ').value(1).toInt();
        return right <= width ? QByteArray("ok") : path + " ends at " + QByteArray::number(right);
    }

    // The last tile of the page's first row lies wholly on the screen, or a reason why not.
    QByteArray firstRowOnScreen(const QByteArray &page)
    {
        QByteArray last;
        int top = 0, left = 0, right = 0;
        for (int i = 0;; ++i) {
            const QByteArray path = page + "/ManagerItem:" + QByteArray::number(i);
            const QList<QByteArray> found = m_run.app.command("find " + path).split(' ');
            if (found.value(0) != "ok" || (i > 0 && found.value(2).toInt() != top))
                break;
            top = found.value(2).toInt();
            left = found.value(1).toInt();
            right = left + found.value(3).toInt();
            last = path;
        }
        if (last.isEmpty())
            return page + " shows no tile";
        const int width = m_run.app.command("screen").split(' ').value(1).toInt();
        if (left >= 0 && right <= width)
            return "ok";
        return last + " spans " + QByteArray::number(left) + ".." + QByteArray::number(right) + " of a screen "
               + QByteArray::number(width) + " wide";
    }

    // A page opened through the signal bus, with the settings lock's password when it asks.
    QByteArray open(const QByteArray &page, const QByteArray &shown)
    {
        const QByteArray went = m_run.step("go " + page + "|" + page + "||");
        if (went != "ok")
            return went;
        for (int tries = 0; tries < 100; ++tries) {
            if (m_run.app.command("find " + shown).startsWith("ok"))
                return "ok";
            if (m_run.app.command("find UnlockDlg/QtMaterialLineEdit").startsWith("ok")) {
                const QByteArray typed = m_run.step("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD);
                if (typed != "ok")
                    return typed;
                const QByteArray confirmed = m_run.step("click UnlockDlg/QtMaterialFlatButton:0");
                if (confirmed != "ok")
                    return confirmed;
            }
            QTest::qWait(100);
        }
        return m_run.shown(shown);
    }

    QByteArray shot(const QString &name)
    {
        const QSize screen = m_run.screenSize;
        return m_run.grab(qPrintable(QStringLiteral("%1_%2x%3").arg(name).arg(screen.width()).arg(screen.height())));
    }

    // The width of what the path names, or -1.
    int widthOf(const QByteArray &path)
    {
        const QList<QByteArray> found = m_run.app.command("find " + path).split(' ');
        return found.value(0) == "ok" ? found.value(3).toInt() : -1;
    }

    // The main window is the screen's width (in the application's pixels), and the menu bar's icons lie on the screen.
    void keepsToTheScreen(const char *where)
    {
        const QList<QByteArray> screen = m_run.app.command("screen").split(' ');
        QCOMPARE(screen.value(0), QByteArray("ok"));
        const int width = screen.value(1).toInt();
        QVERIFY(width > 0);
        QCOMPARE(widthOf("MainWindow"), width);
        QCOMPARE(widthOf("MenuBar"), width);
        const QList<QByteArray> exit = m_run.app.command("find MenuBar/QtMaterialIconButton").split(' ');
        QVERIFY2(exit.value(0) == "ok", where);
        QVERIFY2(exit.value(1).toInt() + exit.value(3).toInt() <= width, where);
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        g_appDirPath = m_run.app.applicationDirectory();
        QVERIFY(addProject(kProject));
        const QString folder = g_appDirPath + QStringLiteral("/database/") + kProject;
        QVERIFY(QDir().mkpath(folder));
        const QString database = folder + QLatin1Char('/') + kProject + QStringLiteral(".db3");
        QVERIFY(QFile::copy(m_run.app.databasePath(), database));
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'%1','room_1'),"
            "(2,1,1,'%2','room_2');").arg(kRoom, kHebrewRoom)));
        // Rooms of long regions and floors, a light and a health sensor in the wing's guest bedroom,
        // and a message of a room of each.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(2,'%1'),(3,'%2');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(2,2,'First floor'),(3,3,'%3'),(4,3,'%4');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values"
            "(3,2,2,'Guest bedroom','room_3'),(4,2,2,'Kitchen','room_4'),(5,2,2,'Library','room_5'),"
            "(6,3,3,'Lobby','room_6'),(7,4,3,'Boardroom','room_7');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Reading lamp',1,20,1,0,0,3,'light_01_on','light_01_off');"
            "insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,room_id) values"
            "(1,'%5',1,70,3);"
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Hall panel',1,30,3);"
            "insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) values"
            "(1,0,'Towels','message_03',6);"
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time) values"
            "(1,1,0,0,1,3,datetime('now','localtime','-1 hour')),(2,1,0,0,1,1,datetime('now','localtime','-2 hour')),"
            "(3,1,0,0,1,7,datetime('now','localtime','-3 hour'));")
                                        .arg(kWing, kLongRegion, kLongFloor, kHebrewFloor, kHebrewSensor)));
        QVERIFY(setCurrentProject(kProject));
        QCOMPARE(m_run.startOn(QSize(1920, 1080)), QByteArray("ok"));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // A project named by 200 letters made the window 2,465 px wide: Home, Message, Log and Exit
    // lay off a 1,844 px screen. The label still names the whole project.
    void longProjectOnHome()
    {
        QCOMPARE(m_run.app.command("text MenuBar/QtMaterialLabel:1"), "ok " + kProject.toUtf8());
        keepsToTheScreen("Home");
        QCOMPARE(m_run.grab("long_project_home"), QByteArray("ok"));
    }

    void roomPage_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("shot");
        // A room named by 400 letters made the window 4,770 px wide once its page opened.
        QTest::newRow("400 letters") << 0 << "long_room_page";
        // A right-to-left name is cut at its end, its left as drawn.
        QTest::newRow("right to left") << 1 << "long_rtl_room_page";
        // A room of a long region and floor is titled by its own name, region and floor cut first.
        QTest::newRow("a long region and floor") << 5 << "long_region_room_page";
    }

    // A room's page keeps the window to the screen, and leaves it so: back on Home it is as wide.
    void roomPage()
    {
        QFETCH(int, room);
        QFETCH(QString, shot);
        QCOMPARE(m_run.steps({"click PageHome/HomeManagerRoomsIconItem"}), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageRooms/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.grab(qPrintable(QStringLiteral("long_rooms"))), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageRooms/ManagerItem:" + QByteArray::number(room)), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageRoomOperate"), QByteArray("ok"));
        keepsToTheScreen("the room's page");
        QCOMPARE(m_run.grab(qPrintable(shot)), QByteArray("ok"));
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        keepsToTheScreen("Home after the room");
    }

    void longPlaces_data()
    {
        QTest::addColumn<QSize>("screen");
        // The system is made for 1920 x 1080; 1280 x 800 is the small screen the report measured too.
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    // Every page and dialog that lists the rooms' or devices' names keeps to the screen however long
    // the names, and the lists, headers and tiles show them cut with an ellipsis.
    void longPlaces()
    {
        QFETCH(QSize, screen);
        QCOMPARE(m_run.startOn(screen), QByteArray("ok"));
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome/ManagerItem:6"), QByteArray("ok"));
        keepsToTheScreen("Home");
        QCOMPARE(shot(QStringLiteral("places_home")), QByteArray("ok"));

        // The Message page: its filters, times, export icon and rows on the screen.
        QCOMPARE(open("Message", "PageMessage/QtMaterialComboBox:2"), QByteArray("ok"));
        keepsToTheScreen("the Message page");
        QCOMPARE(onScreen("PageMessage"), QByteArray("ok"));
        QCOMPARE(onScreen("PageMessage/QtMaterialDateTimeEdit:1"), QByteArray("ok"));
        QCOMPARE(onScreen("PageMessage/MessageItem:2"), QByteArray("ok"));
        const QByteArray wing = (kWing + QStringLiteral("-First floor-Guest bedroom")).toUtf8();
        QCOMPARE(m_run.step("pick PageMessage/QtMaterialComboBox:2 " + wing), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageMessage/QtMaterialComboBox:2"), "ok " + wing);
        QCOMPARE(shot(QStringLiteral("places_message")), QByteArray("ok"));
        QCOMPARE(m_run.step("pick PageMessage/QtMaterialComboBox:2 All Rooms"), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageMessage/QtMaterialComboBox:2"), QByteArray("ok"));
        QCOMPARE(m_run.shown("QComboBoxPrivateContainer/QListView"), QByteArray("ok"));
        QCOMPARE(onScreen("QComboBoxPrivateContainer"), QByteArray("ok"));
        QCOMPARE(shot(QStringLiteral("places_message_rooms")), QByteArray("ok"));
        QCOMPARE(m_run.step("key QComboBoxPrivateContainer/QListView Escape"), QByteArray("ok"));

        // The device pages' room headers: the wing's room by its own name.
        QCOMPARE(open("Lighting", "PageDeviceOperateLighting/RoomItem/LightItem"), QByteArray("ok"));
        keepsToTheScreen("the Lighting page");
        QCOMPARE(m_run.app.command("text PageDeviceOperateLighting/RoomItem/ElidingLabel"), "ok " + wing);
        QCOMPARE(shot(QStringLiteral("places_lighting")), QByteArray("ok"));
        QCOMPARE(open("Health Sensor", "PageDeviceOperateHealthSensor/RoomItem/HealthSensorItem"), QByteArray("ok"));
        keepsToTheScreen("the Health Sensor page");
        QCOMPARE(shot(QStringLiteral("places_health_sensor")), QByteArray("ok"));

        // The room tiles of Rooms and 3D View.
        QCOMPARE(open("Rooms", "PageRooms/ManagerItem:6"), QByteArray("ok"));
        keepsToTheScreen("the Rooms page");
        QCOMPARE(shot(QStringLiteral("places_rooms")), QByteArray("ok"));
        QCOMPARE(open("3D View", "Page3DView/ManagerItem:6"), QByteArray("ok"));
        keepsToTheScreen("the 3D View page");
        QCOMPARE(shot(QStringLiteral("places_3d_view")), QByteArray("ok"));

        // Behind the settings lock: the managers and Add Room.
        QCOMPARE(open("3D View Manager", "PageSetting3DViewManager/ManagerItem:6"), QByteArray("ok"));
        keepsToTheScreen("the 3D View manager");
        QCOMPARE(shot(QStringLiteral("places_3d_view_manager")), QByteArray("ok"));
        // Columns spaced across the whole screen ran the last one past its edge.
        QCOMPARE(firstRowOnScreen("PageSetting3DViewManager"), QByteArray("ok"));
        QCOMPARE(open("Rooms Manager", "PageSettingRoomManager/ManagerItem:7"), QByteArray("ok"));
        keepsToTheScreen("the Rooms manager");
        QCOMPARE(shot(QStringLiteral("places_rooms_manager")), QByteArray("ok"));
        QCOMPARE(firstRowOnScreen("PageSettingRoomManager"), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageSettingRoomManager/ManagerItem:7"), QByteArray("ok"));
        QCOMPARE(m_run.shown("RoomAddDlg/QtMaterialLineEdit"), QByteArray("ok"));
        QCOMPARE(m_run.step("pick RoomAddDlg/QtMaterialComboBox:0 " + kLongRegion.toUtf8()), QByteArray("ok"));
        QCOMPARE(m_run.shown("RoomAddDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(onScreen("RoomAddDlg"), QByteArray("ok"));
        QCOMPARE(onScreen("RoomAddDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(widthOf("RoomAddDlg"), 400);
        QCOMPARE(shot(QStringLiteral("places_room_add")), QByteArray("ok"));
        QCOMPARE(m_run.step("click RoomAddDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_VERIFY(m_run.app.command("find RoomAddDlg").startsWith("missing"));
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
    }
};

QTEST_MAIN(TestLongNamesLan)
#include "tst_longnames_lan.moc"
