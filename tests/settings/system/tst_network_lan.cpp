// The gateway module joined, read and written with the real application on an
// X screen, the module on the devices' side of a LAN; then the application's
// own address changed, and the module's next request comes from it.

#include "tests/support/fakegatewaymodule.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QtTest>

// Drives the real application through text commands such as "click", "type" and "find", while a
// fake gateway module runs in the test's own process with its sockets on the devices' side of a
// virtual LAN. One test function does all the work in order: unlock, join by announcement, read,
// save, change of the application's address, second join. Each part is checked on two sides, by
// the text the application reports and by what the module or the project database then holds.
// LanRun carries the LAN, the screen and the application for all steps and is torn down at the
// end.
class TestNetworkLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    QByteArray grab(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return m_run.app.command("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }

    // A press on a locked page's field, answered with the lock password.
    void unlockPage(const QByteArray &field)
    {
        // Only the status is compared, because a reply may carry more text after "ok".
        QCOMPARE(m_run.app.waitFor("find " + field).left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click " + field), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        // Polls until "find" no longer answers "ok" but a reply starting with "mi", so the dialog
        // is gone before the caller presses anything else.
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find UnlockDlg").left(2), QByteArray("mi"), 10000);
    }

    // Selecting the whole text first makes the typed text replace the old one; typed too early, it
    // would be added to what the field already holds.
    void replaceText(const QByteArray &path, const QByteArray &text)
    {
        QCOMPARE(m_run.app.command("key " + path + " Ctrl+A"), QByteArray("ok"));
        QTest::qWait(500);  // a key is answered before it is delivered
        QCOMPARE(m_run.app.command("type " + path + " " + text), QByteArray("ok"));
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    // Runs after a failed test function too, so the LAN and the application go away even when a
    // check returned before app.stop().
    void cleanupTestCase() { m_run.tearDown(); }

    // One function on purpose: the save needs the joined module, and the last part needs the saved
    // kind and the changed address.
    void joinReadWriteAndOwnAddress()
    {
        // Made before the application starts. The path is kept because the saved row is later read
        // straight from the file, not through the application.
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        // The result is kept and checked only after leave(): a failing QVERIFY returns at once and
        // would leave the test on the devices' side.
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        devices.setOwnAddress(VirtualLan::address(VirtualLan::Devices));
        // These eight bytes come back as 0A-1B-2C-3D-4E-5F-60-71 in the MAC combo and in the saved
        // row, so the three places change together.
        auto *module = devices.addDevice<FakeGatewayModule>(1, 200, QByteArray::fromHex("0a1b2c3d4e5f6071"));
        FakeGatewayModule::Settings settings;
        settings.server[0] = 10;
        settings.server[1] = 20;
        settings.server[2] = 30;
        settings.server[3] = 40;
        settings.port = 6000;
        settings.password = "ab12";
        settings.kind = 1;
        module->setSettings(settings);
        module->setDomain("old.example.net");

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome").left(2), QByteArray("ok"));

        // Settings unlocked from the menu bar, then Network Setting, locked until its own unlock.
        QCOMPARE(m_run.app.command("click MenuBar/QtMaterialLabel:6"), QByteArray("ok"));
        // Not done with unlockPage(): the press was on the menu bar, and success shows by the
        // settings menu appearing.
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSetting/SettingItem:6").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSetting/SettingItem:4"), QByteArray("ok"));
        unlockPage("PageSettingNetwork/QtMaterialLineEdit:0");

        // The search icon arms the join; the module announces itself, the page reads it.
        QCOMPARE(m_run.app.command("click PageSettingNetwork/QtMaterialLabel:0"), QByteArray("ok"));
        // The announcement below is sent once and does not join a page that is not armed yet, so
        // the click gets time to take effect first.
        QTest::qWait(500);
        devices.broadcast(devices.packetFrom(*module, 0x000F, 255, 255, module->announcementContent()));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageSettingNetwork/QtMaterialLineEdit:1"),
                                  QByteArray("ok 200"), 10000);
        // Needs no polling: subnet and device come from the same announcement, and the device is
        // already shown.
        QCOMPARE(m_run.app.command("text PageSettingNetwork/QtMaterialLineEdit:0"), QByteArray("ok 1"));
        // The module's kind is "Server IP": its address shows; its domain is read after it.
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageSettingNetwork/QtMaterialComboBox:2/QLineEdit"),
                                  QByteArray("ok 10.20.30.40"), 10000);
        QCOMPARE(m_run.app.command("text PageSettingNetwork/QtMaterialComboBox:1/QLineEdit"),
                 QByteArray("ok 0A-1B-2C-3D-4E-5F-60-71"));
        // Each poll calls this again, so it searches the requests recorded up to that moment for
        // one whose content begins with the domain read's two bytes.
        const auto domainRead = [module] {
            for (const FakeBusPacket &request : module->requests()) {
                if (request.content.startsWith("\xBC\x01"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(domainRead(), 10000);

        // "Domain" (its combo takes the server combo's place) with a new name, saved with Ok: the module
        // keeps both, then the project's row is written.
        QCOMPARE(m_run.app.command("click PageSettingNetwork/QtMaterialRadioButton:2"), QByteArray("ok"));
        // Waits until the name read from the module is in the combo, so that it is surely the old
        // name that gets replaced.
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageSettingNetwork/QtMaterialComboBox:2/QLineEdit"),
                                  QByteArray("ok old.example.net"), 10000);
        replaceText("PageSettingNetwork/QtMaterialComboBox:2/QLineEdit", "voq.example.org");
        QCOMPARE(grab("network_setting"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingNetwork/QtMaterialFlatButton:0"), QByteArray("ok"));
        // Indexes start at 0, so finding button 1 means both buttons are there; button 0 is then
        // pressed as Ok.
        QCOMPARE(m_run.app.waitFor("find ZELMessageBox/QtMaterialFlatButton:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        // The module gets its server settings first and its domain second. Once the domain has
        // arrived, kind and password can be compared without polling.
        QTRY_COMPARE_WITH_TIMEOUT(module->domain(), QByteArray("voq.example.org"), 20000);
        QCOMPARE(module->settings().kind, 2);
        QCOMPARE(module->settings().password, QByteArray("ab12"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select subnet_id||'|'||device_id||'|'||ip_port_mac||'|'||"
                                                "server_type||'|'||server_ip||'|'||static_server_ip||'|'||"
                                                "static_domain from tbl_network")),
            QStringLiteral("1|200|0A-1B-2C-3D-4E-5F-60-71|2|voq.example.org|10.20.30.40|voq.example.org"), 20000);
        // A finished save goes back to the settings menu, which must be there before its next item
        // is pressed.
        QCOMPARE(m_run.app.waitFor("find PageSetting/SettingItem:3").left(2), QByteArray("ok"));

        // Change Device Address to 2/100.
        QCOMPARE(m_run.app.command("click PageSetting/SettingItem:3"), QByteArray("ok"));
        unlockPage("PageSettingChangeDeviceAddress/QtMaterialLineEdit:0");
        replaceText("PageSettingChangeDeviceAddress/QtMaterialLineEdit:0", "2");
        replaceText("PageSettingChangeDeviceAddress/QtMaterialLineEdit:1", "100");
        QCOMPARE(grab("change_device_address"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingChangeDeviceAddress/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSetting/SettingItem:3").left(2), QByteArray("ok"));

        // The module's next request comes from 2/100 and is answered there.
        devices.clearReceived();
        // Emptied so that first() below is a request sent after the address change and not one
        // left from the first join.
        module->clearRequests();
        QCOMPARE(m_run.app.command("click PageSetting/SettingItem:4"), QByteArray("ok"));
        unlockPage("PageSettingNetwork/QtMaterialLineEdit:0");
        // The first join used up the arming and coming back locked the page, so both steps are
        // needed again.
        QCOMPARE(m_run.app.command("click PageSettingNetwork/QtMaterialLabel:0"), QByteArray("ok"));
        QTest::qWait(500);
        devices.broadcast(devices.packetFrom(*module, 0x000F, 255, 255, module->announcementContent()));
        // A join reads the server settings and then the domain, hence two requests; the first one
        // is examined for its source.
        QTRY_VERIFY_WITH_TIMEOUT(module->requests().size() >= 2, 10000);
        const FakeBusPacket first = module->requests().first();
        QCOMPARE(QStringLiteral("%1/%2").arg(first.sourceSubnet).arg(first.sourceDevice), QStringLiteral("2/100"));
        QCOMPARE(first.content.toHex(), QByteArray("08"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("text PageSettingNetwork/QtMaterialComboBox:2/QLineEdit"),
                                  QByteArray("ok voq.example.org"), 10000);
        m_run.app.stop();
    }
};

// No GUI application object is needed here, since the widgets live in the application's own
// process.
QTEST_GUILESS_MAIN(TestNetworkLan)
#include "tst_network_lan.moc"
