// Arming and disarming on a LAN with the real application on an X screen: the
// room's Security tab reads the panel's mode; Away with the unlock password
// arms the fake panel and logs it; Vacation with the security password arms
// it too and then raises the silent panic at the panel, while the screen
// shows Vacation and the log holds only the Vacation sentence. The room's
// passwords, written in the clear as older versions did, are hashed when the
// application opens the database.

#include "tests/support/fakesecuritypanel.h"
#include "tests/support/fakesecuritysensormodule.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QtTest>

// Passwords are checked and stored by a key derivation of 100,000 rounds, several per
// step: under a sanitizer build on a busy machine one step took 11 s.
constexpr int kPatience = 60000;

class TestSecurityLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QString logOf(const QString &database) const
    {
        return sqliteRead(database, QStringLiteral("select group_concat(log_event,'|') from (select log_event from "
                                                   "tbl_log where log_device='security device(1-50-1)' order by id)"));
    }

    // Picks a mode picture and answers the unlock dialog with a password.
    void chooseMode(int picture, const QByteArray &password, const QString &shot = QString())
    {
        QCOMPARE(m_run.app.command("click PageRoomOperate/SecurityItem/SecurityModeItem:" + QByteArray::number(picture)),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find SecurityUnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type SecurityUnlockDlg/QtMaterialLineEdit " + password), QByteArray("ok"));
        if (!shot.isEmpty())
            QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(shot)), QByteArray("ok"));
        // Cancel, then Confirm.
        QCOMPARE(m_run.app.command("click SecurityUnlockDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void armAndDuress()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
            "values(1,50,1,'1357','2468',1);"
            "insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,channel,"
            "condition,room_id) values(1,1,'Front door','sensor_02',1,60,1,0,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeSecurityPanel *panel = devices.addDevice<FakeSecurityPanel>(1, 50);
        devices.addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Status, 4);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        // Opening the database hashed the passwords stored in the clear.
        const auto stored = [&database] {
            return sqliteRead(database, QStringLiteral("select unlock_pwd||' '||security_pwd from tbl_security"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored().startsWith(QLatin1String("pbkdf2-sha256$")), kPatience);
        // Both are hashes; a digest's hex digits may spell a code by chance, so whole fields are compared.
        const QStringList fields = stored().split(QLatin1Char(' '));
        QCOMPARE(fields.size(), 2);
        for (const QString &field : fields)
            QVERIFY2(field.startsWith(QLatin1String("pbkdf2-sha256$")), qPrintable(field));

        QCOMPARE(m_run.app.command("click PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/SecurityItem/SecurityModeItem:3").left(2), QByteArray("ok"));
        // The tab's refresh read the panel's mode: Disarm.
        QTRY_COMPARE_WITH_TIMEOUT(logOf(database), QStringLiteral("mode is disarm"), kPatience);

        // Away with the unlock password.
        chooseMode(1, "1357", QStringLiteral("security_unlock"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->area(1).mode, 2, kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(logOf(database), QStringLiteral("mode is disarm|mode is away"), kPatience);
        QVERIFY(!panel->area(1).silentPanic);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("security_away"))), QByteArray("ok"));

        // Vacation with the security password: armed as asked, then the silent panic.
        chooseMode(0, "2468");
        QTRY_COMPARE_WITH_TIMEOUT(panel->area(1).mode, 1, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(panel->area(1).silentPanic, kPatience);
        QList<QByteArray> silent;
        for (const QByteArray &frame : devices.received()) {
            if (frame.size() > 27 && quint8(frame.at(21)) == 0x01 && quint8(frame.at(22)) == 0x0C)
                silent << frame.mid(25, frame.size() - 27);
        }
        QCOMPARE(silent.value(0), QByteArray::fromHex("01002000"));
        QTRY_COMPARE_WITH_TIMEOUT(logOf(database), QStringLiteral("mode is disarm|mode is away|mode is vacation"),
                                  kPatience);

        // The room entered anew reads the silent panic from the panel: its new tile shows Vacation, and
        // nothing is logged.
        devices.clearReceived();
        QCOMPARE(m_run.app.command("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(devices.commands().size() > 0
                                     && devices.commands().first().toString() == QLatin1String("readSecurityMode 1/50 1"),
                                 kPatience);
        QTest::qWait(1500);  // a window for a log entry that must not come
        QCOMPARE(logOf(database), QStringLiteral("mode is disarm|mode is away|mode is vacation"));
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("security_tab"))), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestSecurityLan)
#include "tst_security_lan.moc"
