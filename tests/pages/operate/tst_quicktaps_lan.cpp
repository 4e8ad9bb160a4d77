// Two quick taps on a light with the real application on an X screen: tapped on and at once
// off again, the second tap within the system's double-click interval (as a finger taps), the
// light in the devices' network namespace gets both commands and ends off, and so do its row
// and its tile. The second tap used to come as a double click, which the tile never took:
// the light stayed on.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

namespace {

constexpr int kPatience = 10000;

} // namespace

class TestQuickTapsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase() { VOQ_START_LAN_RUN(m_run); }

    void cleanupTestCase() { m_run.tearDown(); }

    void lightOnAndAtOnceOff()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off');")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        FakeLightDevice *desk = devices.addDevice<FakeLightDevice>(1, 20);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(m_run.step("go Operate Room|Villa-Ground-Hall|1|1"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageRoomOperate/LightItem/QtMaterialLabel"), QByteArray("ok"));
        const auto commands = [&devices] {
            QStringList list;
            for (const FakeCommand &command : devices.commands())
                list << command.toString();
            return list;
        };
        // The tab's refresh has read the light: off.
        QTRY_VERIFY_WITH_TIMEOUT(commands().contains(QStringLiteral("readChannelStatus 1/20 1")), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select count(*) from tbl_log where log_device='light_Desk'")),
            QStringLiteral("1"), kPatience);

        // On, and 200 ms later off, on the light's name.
        QCOMPARE(m_run.step("double-tap PageRoomOperate/LightItem/QtMaterialLabel 200"), QByteArray("ok"));
        const QString on = QStringLiteral("setChannelLevel 1/20 1,100");
        const QString off = QStringLiteral("setChannelLevel 1/20 1,0");
        QTRY_VERIFY_WITH_TIMEOUT(commands().contains(off), kPatience);
        QVERIFY2(commands().indexOf(on) >= 0 && commands().indexOf(on) < commands().indexOf(off),
                 qPrintable(commands().join(QLatin1String(", "))));
        QTRY_COMPARE_WITH_TIMEOUT(desk->level(1), 0, kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select brightness from tbl_light where room_id=1 and light_id=1")),
            QStringLiteral("0"), kPatience);
        // Nothing sent after the off brings the light back on.
        QTest::qWait(1500);
        QCOMPARE(commands().lastIndexOf(on) < commands().indexOf(off), true);
        QCOMPARE(desk->level(1), 0);
        QCOMPARE(m_run.grab("quick_taps_light_off"), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestQuickTapsLan)
#include "tst_quicktaps_lan.moc"
