// The security screens on a LAN with the real application on an X screen: from a
// room's Security tab, Logs reads the fake panel's three-page log and shows every
// line; Zones shows both sensors, one secure and one not; the panic icon held
// raises the panic, the slide on the panic page and the unlock password disarm
// the panel.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelongpacket.h"
#include "tests/support/fakesecuritypanel.h"
#include "tests/support/fakesecuritysensormodule.h"
#include "tests/support/lanrun.h"
#include "tests/support/repeats.h"
#include "tests/support/sqlitetool.h"

#include <QDateTime>
#include <QtTest>

namespace {

constexpr int kLines = 8;

QByteArray point(int x, int y)
{
    return QByteArray::number(x) + ' ' + QByteArray::number(y);
}

} // namespace

class TestSecurityScreensLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QString sensorSentences(const QString &database) const
    {
        return sqliteRead(database, QStringLiteral("select group_concat(log_device||'='||log_event,'|') from (select "
                                                   "log_device,log_event from tbl_log where log_device like 'sensor_%' "
                                                   "order by log_device)"));
    }

    void openSecurityTab()
    {
        QCOMPARE(m_run.app.command("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/SecurityItem/SecurityMenuBarItem").left(2), QByteArray("ok"));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void logsZonesAndPanic()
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
            "condition,room_id) values(1,1,'Front door','sensor_02',1,60,1,0,1),"
            "(2,1,'Terrace','sensor_05',1,60,2,0,1);")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeSecurityPanel *panel = devices.addDevice<FakeSecurityPanel>(1, 50);
        // The last hours' log, three entries a page: zone events and mode requests.
        const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
        panel->setLog({fakeModeEntry(1, 80, 6, now - 7200), fakeZoneEntry(0, "Front door", now - 6000),
                       fakeModeEntry(1, 80, 2, now - 5400), fakeZoneEntry(1, "Terrace", now - 4000),
                       fakeZoneEntry(2, "Terrace", now - 3000), fakeModeEntry(1, 81, 3, now - 2000),
                       fakeZoneEntry(1, "Front door", now - 600), fakeModeEntry(1, 80, 6, now - 60)});
        panel->setLogPageSize(3);
        FakeSecuritySensorModule *sensors =
            devices.addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Status, 4);
        sensors->setChannel(2, 1);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));

        // Logs: the three pages are asked for in turn and every line stands, 40 pixels each.
        openSecurityTab();
        devices.clearReceived();
        QCOMPARE(m_run.app.command("click PageRoomOperate/SecurityItem/SecurityMenuBarItem/QtMaterialLabel:1"),
                 QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.rectOf("PageSecurityLogs/SecurityLogItem").height(), 40 * kLines,
                                  10000);
        QStringList asked;
        for (const FakeCommand &command : devices.commands()) {
            if (command.name == QLatin1String("requestSecurityLogs"))
                asked << command.toString();
        }
        QCOMPARE(collapsedRepeats(asked), (QStringList{"requestSecurityLogs 1/50 1,1", "requestSecurityLogs 1/50 2,3",
                                     "requestSecurityLogs 1/50 3,3"}));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("security_logs"))), QByteArray("ok"));

        // Zones: both sensors, each read and its state logged.
        openSecurityTab();
        QCOMPARE(m_run.app.command("click PageRoomOperate/SecurityItem/SecurityMenuBarItem/QtMaterialLabel:0"),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSecurityZones/SecuritySensorItem:1").left(2), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(sensorSentences(database),
                                  QStringLiteral("sensor_Front door=secure|sensor_Terrace=not secure"), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("security_zones"))), QByteArray("ok"));

        // Panic: the icon held until the panel is in panic and the panic page shows.
        openSecurityTab();
        const QByteArray panicIcon = "PageRoomOperate/SecurityItem/SecurityMenuBarItem/QtMaterialLabel:2";
        QCOMPARE(m_run.app.command("press " + panicIcon + " 24 24"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(panel->area(1).panic, 15000);
        QCOMPARE(m_run.app.waitFor("find PageSecurityPanic").left(2), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("security_panic"))), QByteArray("ok"));
        // Laid out by now at its place in the window.
        const QRect page = m_run.rectOf("PageSecurityPanic");
        QVERIFY(page.isValid());

        // The slide, in the page's own coordinates: from the knob at rest to the track's end.
        const int trackLeft = (page.width() - 400) / 2;
        const int y = page.height() - 61 + 9 + 16;
        QCOMPARE(m_run.app.command("press PageSecurityPanic " + point(trackLeft + 36, y)), QByteArray("ok"));
        // The hand rests a moment on the knob before it slides.
        QTest::qWait(300);
        for (int x = trackLeft + 100; x < trackLeft + 400; x += 100)
            QCOMPARE(m_run.app.command("move PageSecurityPanic " + point(x, y)), QByteArray("ok"));
        QCOMPARE(m_run.app.command("move PageSecurityPanic " + point(trackLeft + 392, y)), QByteArray("ok"));
        // The knob reached the end: the page is left, and the room's tile disarms after the
        // unlock password.
        QCOMPARE(m_run.app.waitFor("find SecurityUnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type SecurityUnlockDlg/QtMaterialLineEdit 1357"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click SecurityUnlockDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->area(1).panic, 10000);
        QCOMPARE(panel->area(1).mode, 6);
        // Back on the room's page, where the slide's one unlock dialog is gone.
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/SecurityItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSecurityPanic"), QByteArray("missing"));
        QTest::qWait(500);
        QCOMPARE(m_run.app.command("find SecurityUnlockDlg"), QByteArray("missing"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestSecurityScreensLan)
#include "tst_securityscreens_lan.moc"
