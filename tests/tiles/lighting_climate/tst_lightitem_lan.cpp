// A light tile on a real (virtual) LAN: the application's link in one network
// namespace, the fake light in another, the command and its answer crossing
// as broadcasts, the answer landing in the project database.

#include "core/fixedtext.h"
#include "material/qtmateriallabel.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/virtuallan.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/lightitem.h"

#include <QtTest>

#include <unistd.h>

using namespace TileBench;

class TestLightItemLan : public QObject
{
    Q_OBJECT

private:
    VirtualLan m_lan;

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("network namespaces need root");
        QString error;
        QVERIFY2(m_lan.up(&error), qPrintable(error));
        g_appDirPath = QCoreApplication::applicationDirPath();
        QVERIFY(freshDatabase());
    }

    void cleanupTestCase()
    {
        m_lan.leave();
        m_lan.down();
    }

    // Switched on from its tile, the light on the LAN goes to 100 and its
    // answer is stored as the light's level and logged as its status.
    void switchOnReachesTheLightAndComesBack()
    {
        QVERIFY(m_lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        QVERIFY(devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress()));
        auto *light = devices.addDevice<FakeLightDevice>(1, 20);
        QVERIFY(m_lan.enter(VirtualLan::App));

        g_networkType = 0;
        g_hostIp = VirtualLan::address(VirtualLan::App).toString();
        g_broadcastSocket.setLocalAddress(1, 254);
        QVERIFY(g_broadcastSocket.openNetwork());

        LightRecord record;
        record.light_id = 1;
        record.light_type = LightTypeDimmer;
        record.room_id = kRoom;
        record.subnet_id[0] = 1;
        record.device_id[0] = 20;
        record.channel[0] = 4;
        copyToField(record.light_remark, QStringLiteral("Desk"));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                           "brightness,rgb,room_id) values(1,1,'Desk',1,20,4,0,0,1)")));

        LightItem tile(record, false);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        tile.updateStatus();
        QTest::mouseClick(tile.nameLabel(), Qt::LeftButton);

        QTRY_COMPARE(light->level(4), 100);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(dbValueInt(QStringLiteral("select brightness from tbl_light where light_id=1"), {},
                            QStringLiteral("brightness")),
                 100);
        QCOMPARE(logRows(), QStringList{"0|light_Desk|status is 100%"});
        QCOMPARE(TileBench::commands(devices), QStringList{"setChannelLevel 1/20 4,100"});
        g_broadcastSocket.closeSockets();
    }
};

QTEST_MAIN(TestLightItemLan)
#include "tst_lightitem_lan.moc"
