// The room manager on a LAN with the real application on an X screen, from a
// fresh project: behind the settings lock a room is added under a new region
// and floor, renamed, given a picture from a file and every editor tab is
// visited; with a light row for it, Rooms lists it and its Lighting tab
// switches the light; deleting it from the manager takes its rows along.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QImage>
#include <QtTest>

class TestRoomsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QByteArray grab(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return m_run.app.command("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void makeShapeOperateAndDeleteARoom()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("0"));

        // The picture the user picks: any readable image outside the project.
        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        const QString pictureFile = pictures.filePath(QStringLiteral("garden.png"));
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 60));
        QVERIFY(picture.save(pictureFile));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *lights = devices.addDevice<FakeLightDevice>(1, 40);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // The manager, behind the settings lock: only the add tile.
        QCOMPARE(m_run.app.command("go Rooms Manager|Rooms Manager||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManager/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSettingRoomManager/ManagerItem:1").left(2), QByteArray("mi"));

        // A room under a new region and floor, typed into the add dialog.
        QCOMPARE(m_run.app.command("click PageSettingRoomManager/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find RoomAddDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type RoomAddDlg/QtMaterialComboBox:0/QLineEdit Villa"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type RoomAddDlg/QtMaterialComboBox:1/QLineEdit Ground"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type RoomAddDlg/QtMaterialLineEdit Hall"), QByteArray("ok"));
        QCOMPARE(grab("room_add"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click RoomAddDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select r.region_name||'-'||f.floor_name||'-'||m.room_name from tbl_room m "
                                                "join tbl_floor f on f.floor_id=m.floor_id join tbl_region r on "
                                                "r.region_id=m.region_id and r.region_id=f.region_id")),
            QStringLiteral("Villa-Ground-Hall"), 10000);
        const QString roomId = sqliteRead(database, QStringLiteral("select room_id from tbl_room"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManager/ManagerItem:1").left(2), QByteArray("ok"));
        QCOMPARE(grab("rooms_manager"), QByteArray("ok"));

        // The editor: a longer name, a picture from the file, every tab.
        QCOMPARE(m_run.app.command("click PageSettingRoomManager/ManagerItem:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManagerEdit/QtMaterialTabs/QtMaterialTab:10").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("type PageSettingRoomManagerEdit/QtMaterialLineEdit  Lounge"), QByteArray("ok"));
        // The pencil beside the picture (after the two captions) asks for the picture's style.
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerEdit/QtMaterialLabel:2"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find IconStyleDlg/IconStyleItem:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click IconStyleDlg/IconStyleItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find QFileDialog/QLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type QFileDialog/QLineEdit " + pictureFile.toUtf8()), QByteArray("ok"));
        QCOMPARE(grab("room_picture_dialog"), QByteArray("ok"));
        // Return, not a click on Open: the name's completion popup, when it has come up, takes a click.
        QCOMPARE(m_run.app.command("key QFileDialog/QLineEdit Return"), QByteArray("ok"));
        const QString imported = QFileInfo(database).absolutePath() + QStringLiteral("/photo_Room_") + roomId
                                 + QStringLiteral(".png");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(imported), 10000);
        for (int tab = 1; tab <= 10; ++tab) {
            QCOMPARE(m_run.app.command("click PageSettingRoomManagerEdit/QtMaterialTabs/QtMaterialTab:"
                                       + QByteArray::number(tab)),
                     QByteArray("ok"));
        }
        QCOMPARE(m_run.app.command("click PageSettingRoomManagerEdit/QtMaterialTabs/QtMaterialTab:0"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(grab("room_editor"), QByteArray("ok"));

        // Leaving the editor writes the name and the picture.
        QCOMPARE(m_run.app.command("go Rooms Manager|Rooms Manager||"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select room_name||','||icon_name from tbl_room")),
            QStringLiteral("Hall Lounge,photo_Room_") + roomId, 10000);

        // A light for the room (its form comes later): Rooms lists the room, its tab switches the light.
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,room_id,"
            "icon_name_of_light_on,icon_name_of_light_off) values(1,1,'Desk',1,40,1,0,0,%1,'light_01_on','light_01_off');")
                                        .arg(roomId)));
        QCOMPARE(m_run.app.command("go Rooms|Rooms||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/LightItem").left(2), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!devices.commands().isEmpty(), 10000);
        QCOMPARE(m_run.app.command("click PageRoomOperate/LightItem:0/QtMaterialLabel"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(lights->level(1), 100, 10000);

        // Deleting the room from the manager, after the question, takes its rows along.
        QCOMPARE(m_run.app.command("go Rooms Manager|Rooms Manager||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingRoomManager/ManagerItem:0/QtMaterialIconButton").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingRoomManager/ManagerItem:0/QtMaterialIconButton"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find ZELMessageBox/QtMaterialFlatButton:0").left(2), QByteArray("ok"));
        QCOMPARE(grab("room_delete_question"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select (select count(*) from tbl_room)+(select count(*) from tbl_light)")),
            QStringLiteral("0"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find PageSettingRoomManager/ManagerItem:1").left(2),
                                  QByteArray("mi"), 10000);
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestRoomsLan)
#include "tst_rooms_lan.moc"
