// The network settings page: its lock, the row it shows and stores, and its
// exchange with a fake gateway module on loopback (the link in the DNS-server
// mode, its gateway at 127.0.0.3) on a short timer.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/unlockdlg.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/system/pagesettingnetwork.h"
#include "storage/networkrows.h"
#include "storage/projectswitch.h"
#include "storage/sqlvalues.h"
#include "storage/weatherrows.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/fakegatewaymodule.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/messagecapture.h"
#include "tests/support/modaldialog.h"
#include "tests/support/sendtimes.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The exchange's period where a test waits for its resends and time-out.
constexpr int kPeriodMs = 100;
// Longer than any test: an answer, however late the machine runs, comes before a resend.
constexpr int kNoResendMs = 600000;
// Serves twice, as the domain name the link is given and as the address the fake installation
// listens on; with two different values no frame would reach the module.
const char kGateway[] = "127.0.0.3";
// The text form of the module's eight bytes in init(), 0a1b2c3d4e5f6071; a change to one needs the
// other.
const QString kMac = QStringLiteral("0A-1B-2C-3D-4E-5F-60-71");
// Stored hashed in g_lockPassword by initTestCase() and typed in plain by answerUnlock().
const QString kPassword = QStringLiteral("kwn350");

// Collects the texts of signalsInformation for the whole run. init() empties it, so a test can
// compare the list with exactly the messages it caused, including that there were none.
QStringList &information()
{
    static QStringList texts;
    return texts;
}

// The next unlock dialog is answered with the password, or cancelled.
void answerUnlock(bool withPassword)
{
    // Must be set up before the press that opens the dialog, because a modal dialog holds that
    // press until it is closed.
    whenModal<UnlockDlg>([withPassword](UnlockDlg *dialog) {
        if (withPassword)
            QTest::keyClicks(dialog->findChild<QtMaterialLineEdit *>(), kPassword);
        // The buttons are found by object name, "confirm" or "cancel"; renaming them in the dialog
        // breaks this lookup.
        QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>(withPassword ? "confirm" : "cancel"),
                          Qt::LeftButton);
    });
}

// Takes the button's object name, "ok" or "cancel". Like answerUnlock(), it is called before the
// action that opens the box.
void answerBox(const char *button)
{
    whenModal<ZELMessageBox>([button](ZELMessageBox *box) {
        QTest::mouseClick(box->findChild<QtMaterialFlatButton *>(QLatin1String(button)), Qt::LeftButton);
    });
}

// Puts the stored row into one string so that a single comparison covers all nine fields. A
// default row gives "0|0|||||0||": both ids 0, four empty texts, type 0, two empty texts. A failed
// read gives "no row", which matches none of the expected rows.
QString rowText()
{
    NetworkRow row;
    if (!readNetworkRow(row))
        return QStringLiteral("no row");
    return QStringList{QString::number(row.subnetId), QString::number(row.deviceId), row.mac, row.password,
                       row.serverIp, row.domainName, QString::number(row.serverType), row.staticServerIp,
                       row.staticDomain}
        .join(QLatin1Char('|'));
}

bool setRow(const NetworkRow &row)
{
    return saveNetworkRow(row);
}

// Hands a frame to the receivers as if it had arrived, without the socket. The handlers run inside
// the emit, so their effects can be checked as soon as this returns. The array is taken by value
// to give them a writable buffer that lives until they are done.
void deliver(QByteArray frame)
{
    emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(frame.data()), frame.size());
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    // The step through quint8 lets values above 127, such as 0xF8, be written plainly in the
    // calls.
    for (int value : values)
        array += char(quint8(value));
    return array;
}

// Builds the expected list for resends: repeated("readGatewayServer 1/200", 3) stands for a first
// send and two resends.
QStringList repeated(const QString &text, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

// Lists what the fake installation received, in order of arrival, in a readable form such as
// "readGatewayServer 1/200". Comparing the whole list checks number, order and target of the
// requests at once.
QStringList commandNames(const FakeBus &bus)
{
    QStringList names;
    for (const FakeCommand &command : bus.commands())
        names << command.toString();
    return names;
}

} // namespace

// Tests the page in-process, through its widgets and the global g_broadcastSocket. The link, the
// lock password and the database are set up once; page, fake module and stored row are made anew
// for each data row. Requests go over loopback to the fake module and are answered through the
// event loop, so their results are polled, while frames given to deliver() act at once.
class TestNetworkSetting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageSettingNetwork> m_page;
    std::unique_ptr<FakeInstallation> m_bus;
    // Set by each init() from the installation's addDevice() and not deleted here; it must not be
    // used after cleanup() has dropped m_bus.
    FakeGatewayModule *m_module = nullptr;
    // Read once in initTestCase(); the data rows refer to its entries by index.
    QList<ServerAlias> m_aliases;

    // Relies on the page being locked: the press on the disabled subnet field is what brings up
    // the dialog answered here.
    void unlock()
    {
        answerUnlock(true);
        QTest::mouseClick(m_page->subnetField(), Qt::LeftButton);
        QVERIFY(m_page->unlocked());
    }

    // Unlocked, the module's address typed, the join skipped.
    void typeModule(const QString &subnet = QStringLiteral("1"), const QString &device = QStringLiteral("200"))
    {
        // Comes first because an entry loads the fields from the row and locks them; the address
        // typed afterwards is the one a save sends to.
        unlock();
        m_page->subnetField()->setText(subnet);
        m_page->deviceField()->setText(device);
    }

    // Builds a module's announcement that can be damaged in one way at a time. 33 content bytes
    // make a complete one, 32 are too short for the MAC, and 20 cut off even the byte at index 20.
    // The sender's address comes from the arguments, not from m_module.
    QByteArray announcement(int contentLength, int mark, int subnet = 1, int device = 200)
    {
        QByteArray content = m_module->announcementContent();
        // Set before the cut, because with a content length of 20 index 20 no longer exists
        // afterwards.
        content[20] = char(mark);
        content = content.left(contentLength);
        FakeBusDevice sender(quint8(subnet), quint8(device), 0x0131);
        return m_bus->packetFrom(sender, 0x000F, 255, 255, content);
    }

    // The search icon pressed on an unlocked page; its notice forgotten.
    void arm()
    {
        QTest::mouseClick(m_page->searchIcon(), Qt::LeftButton);
        QVERIFY(m_page->joinArmed());
        // Expects the search notice to be the first message, so nothing may have been reported
        // before arm() is called.
        QCOMPARE(information().size(), 1);
        information().clear();
    }

    // Confirms the question with Ok, which runs the field checks and then starts the exchange with
    // the module. It returns while that exchange may still be running, so callers poll for the
    // outcome.
    void saveWithOk()
    {
        answerBox("ok");
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // First, since the later steps and the tests read and write the database it provides.
        QVERIFY(freshInstallation());
        g_lockPassword = hashLockPassword(kPassword);
        // The link's mode and addresses are set before openNetwork() is called. A project switch
        // replaces the mode, which is why projectSwitch() sets it again at its end.
        g_networkType = 2;
        g_hostIp = QStringLiteral("127.0.0.1");
        g_domainName = QString::fromLatin1(kGateway);
        g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
        // The address the page sends from; the hand-made replies in the tests are therefore
        // addressed to 1/254.
        g_broadcastSocket.setLocalAddress(1, 254);
        QVERIFY(g_broadcastSocket.openNetwork());
        // Connected once for the whole run. In init() it would add a further connection each time,
        // and every message would be listed more than once.
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation,
                         [](const QString &text) { information().append(text); });
        m_aliases = serverAliases();
        // The data rows use entries 0 and 1 of the list.
        QVERIFY(m_aliases.size() >= 2);
    }

    void init()
    {
        // The period is static and outlives the page, so a short one set by an earlier test has to
        // be undone here. Tests that need resends or a time-out shorten it again themselves.
        PageSettingNetwork::setExchangePeriod(kNoResendMs);
        information().clear();
        // fieldsToRow() counts the remembered gateways, so none may be left from an earlier test.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_ip_port_mac")));
        // Gives every test the row "0|0|||||0||", which many of them compare with at the end to
        // show that nothing was written.
        QVERIFY(setRow(NetworkRow()));
        m_bus = std::make_unique<FakeInstallation>();
        // The module is ready before the page exists, so even the page's first request would find
        // it listening.
        QVERIFY(m_bus->listen(QHostAddress(QString::fromLatin1(kGateway))));
        m_module = m_bus->addDevice<FakeGatewayModule>(1, 200, QByteArray::fromHex("0a1b2c3d4e5f6071"));
        FakeGatewayModule::Settings settings;
        settings.server[0] = 10;
        settings.server[1] = 0;
        settings.server[2] = 0;
        settings.server[3] = 9;
        // Differs from the 6000 that a save sends when nothing was read before, so join() can tell
        // that the port came from the module.
        settings.port = 6010;
        settings.password = "pw12";
        settings.kind = 1;
        m_module->setSettings(settings);
        m_module->setDomain("module.example.net");
        m_page = std::make_unique<PageSettingNetwork>(QStringLiteral("Network Setting"),
                                                      QStringLiteral("Network Setting"));
        m_page->resize(1200, 900);
        m_page->show();
        // Several tests ask isVisible() of the combos, which is true only when the window itself
        // is shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // The page loads its fields from the row and locks itself on this signal, so a test that
        // changes the row has to emit it again.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
    }

    void cleanup()
    {
        // The page goes first, so that one with an exchange still running does not outlive the
        // installation it talks to.
        m_page.reset();
        m_bus.reset();
    }

    // Each control, pressed while the page is locked, asks for the unlock once; cancelled, nothing happens.
    void lockedControl_data()
    {
        // The names are the keys of the map in lockedControl(). One that is missing there would
        // give a null widget, so both lists change together.
        QTest::addColumn<QString>("control");
        for (const char *name : {"project", "subnet", "device", "mac", "password", "server", "domain", "domainName",
                                 "host", "disable", "serverIp", "domainKind", "search", "save"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void lockedControl()
    {
        QFETCH(QString, control);
        const QMap<QString, QWidget *> controls{
            {"project", m_page->projectBox()},      {"subnet", m_page->subnetField()},
            {"device", m_page->deviceField()},      {"mac", m_page->macBox()},
            {"password", m_page->passwordField()},  {"server", m_page->serverBox()},
            {"domain", m_page->domainBox()},        {"domainName", m_page->domainNameField()},
            {"host", m_page->hostBox()},            {"disable", m_page->disableButton()},
            {"serverIp", m_page->serverIpButton()}, {"domainKind", m_page->domainButton()},
            {"search", m_page->searchIcon()},       {"save", m_page->saveButton()}};
        // A disabled Qt button emits no clicked signal, so the dialog expected below has to come
        // from the page noticing the press on the control.
        for (QWidget *widget : controls)
            QVERIFY(!widget->isEnabled());
        int asked = 0;
        whenModal<UnlockDlg>([&asked](UnlockDlg *dialog) {
            ++asked;
            QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>("cancel"), Qt::LeftButton);
        });
        QWidget *widget = controls.value(control);
        // The domain combo is hidden in the "Disable" kind; a press reaches it all the same.
        QTest::mouseClick(widget, Qt::LeftButton);
        // Counts the dialogs, so a press that asks twice fails just like one that does not ask.
        QCOMPARE(asked, 1);
        QVERIFY(!m_page->unlocked());
        for (QWidget *each : controls)
            QVERIFY(!each->isEnabled());
        // The default row's kind is still the checked one, so a press on another kind's button did
        // not go through.
        QVERIFY(m_page->disableButton()->isChecked());
        QVERIFY(!m_page->joinArmed());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
    }

    // The right password enables every control, the server and domain combos whatever the kind; a button
    // only unlocks, its action waits for the next press.
    void unlockEnablesAll_data()
    {
        QTest::addColumn<bool>("onSave");
        QTest::newRow("a field") << false;
        QTest::newRow("Save") << true;
    }

    void unlockEnablesAll()
    {
        QFETCH(bool, onSave);
        answerUnlock(true);
        // The two fields have different widget types, and the conditional needs one common type.
        QTest::mouseClick(onSave ? static_cast<QWidget *>(m_page->saveButton()) : m_page->subnetField(),
                          Qt::LeftButton);
        QVERIFY(m_page->unlocked());
        for (QWidget *widget : QList<QWidget *>{m_page->projectBox(), m_page->subnetField(), m_page->macBox(),
                                                m_page->serverBox(), m_page->domainBox(), m_page->hostBox(),
                                                m_page->domainButton(), m_page->searchIcon(), m_page->saveButton()})
            QVERIFY(widget->isEnabled());
        // After a press on Save, an open box or a message would mean that the press had saved as
        // well as unlocked.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(information().isEmpty());
        // The next entry locks again.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(!m_page->unlocked());
        QVERIFY(!m_page->saveButton()->isEnabled());
    }

    // "alias:1" stands for entry 1 of the server aliases, whose texts are known only at run time.
    // "checked" names the kind's button, and kind 7 shows that an unknown value falls back to
    // "Disable".
    void rowToFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("staticServer");
        QTest::addColumn<QString>("staticDomain");
        QTest::addColumn<QString>("shownServer");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("domainShown");
        // A known address shows its alias.
        QTest::newRow("server ip, alias") << 1 << "alias:1" << "" << "alias:1" << "Server IP" << false;
        QTest::newRow("server ip, new address") << 1 << "10.1.2.3" << "" << "10.1.2.3" << "Server IP" << false;
        QTest::newRow("domain") << 2 << "" << "my.example.org" << "" << "Domain" << true;
        QTest::newRow("disable, address kept") << 0 << "10.1.2.3" << "x.example" << "10.1.2.3" << "Disable" << false;
        QTest::newRow("unknown kind") << 7 << "" << "" << "" << "Disable" << false;
    }

    void rowToFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, staticServer);
        QFETCH(QString, staticDomain);
        QFETCH(QString, shownServer);
        QFETCH(QString, checked);
        QFETCH(bool, domainShown);
        // Turns "alias:1" into entry 1's address where the row stores it and into its alias where
        // the page shows it; mid(6) drops the "alias:" prefix. Other texts pass unchanged.
        const auto resolve = [this](QString text, bool ip) {
            if (text.startsWith("alias:"))
                text = ip ? m_aliases.at(text.mid(6).toInt()).ip : m_aliases.at(text.mid(6).toInt()).alias;
            return text;
        };
        NetworkRow row;
        row.subnetId = 0;  // shown empty, not "0"
        row.deviceId = 200;
        row.mac = kMac;
        row.password = "abcd";
        row.serverType = kind;
        row.staticServerIp = resolve(staticServer, true);
        row.staticDomain = staticDomain;
        row.domainName = "router.example";
        QVERIFY(setRow(row));
        // init() has already entered the page with the default row; this entry loads the row just
        // stored.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());

        QCOMPARE(m_page->subnetField()->text(), QString());
        QCOMPARE(m_page->deviceField()->text(), QStringLiteral("200"));
        QCOMPARE(m_page->macBox()->currentText(), kMac);
        QCOMPARE(m_page->passwordField()->text(), QStringLiteral("abcd"));
        QCOMPARE(m_page->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(m_page->serverBox()->currentText(), resolve(shownServer, false));
        QCOMPARE(m_page->domainBox()->currentText(), staticDomain);
        QCOMPARE(m_page->domainNameField()->text(), QStringLiteral("router.example"));
        const QMap<QString, QtMaterialRadioButton *> kinds{{"Disable", m_page->disableButton()},
                                                             {"Server IP", m_page->serverIpButton()},
                                                             {"Domain", m_page->domainButton()}};
        QVERIFY(kinds.value(checked)->isChecked());
        // The two combos share one place on the page, so exactly one of them is visible: the
        // domain for kind 2, the server otherwise.
        QCOMPARE(m_page->domainBox()->isVisible(), domainShown);
        QCOMPARE(m_page->serverBox()->isVisible(), !domainShown);
        // Loading the fields must not unlock them.
        QVERIFY(!m_page->serverBox()->isEnabled());
    }

    // The fifth column of the expected row follows the kind: the address for 1, the domain for 2,
    // empty for 0. The last two columns keep address and domain whatever the kind, so neither is
    // lost when the kind changes. "ip:0" stands for the address of alias entry 0.
    void fieldsToRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("remembered");
        // A saved alias stores its address, never the alias.
        QTest::newRow("server ip, alias") << 1 << "alias:0" << kMac
                                          << "1|200|" + kMac + "|ab12|ip:0|router|1|ip:0|dom.example" << 1;
        QTest::newRow("server ip, address") << 1 << "10.1.2.3" << kMac
                                            << "1|200|" + kMac + "|ab12|10.1.2.3|router|1|10.1.2.3|dom.example" << 1;
        QTest::newRow("domain") << 2 << "10.1.2.3" << kMac
                                << "1|200|" + kMac + "|ab12|dom.example|router|2|10.1.2.3|dom.example" << 1;
        QTest::newRow("disable") << 0 << "10.1.2.3" << kMac
                                 << "1|200|" + kMac + "|ab12||router|0|10.1.2.3|dom.example" << 1;
        // Half a MAC is stored as empty text and not remembered.
        QTest::newRow("partial mac") << 0 << "" << "0A-1B-2C" << "1|200||ab12||router|0||dom.example" << 0;
    }

    void fieldsToRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, server);
        QFETCH(QString, mac);
        QFETCH(QString, row);
        QFETCH(int, remembered);
        unlock();
        m_page->subnetField()->setText("1");
        m_page->deviceField()->setText("200");
        m_page->macBox()->setEditText(mac);
        m_page->passwordField()->setText("ab12");
        // Ordered so that the index is the stored kind: 0 "Disable", 1 "Server IP", 2 "Domain".
        QList<QtMaterialRadioButton *> kinds{m_page->disableButton(), m_page->serverIpButton(), m_page->domainButton()};
        QTest::mouseClick(kinds.at(kind), Qt::LeftButton);
        // An alias is chosen from the list and an address is typed, the two ways a user can fill
        // this combo.
        if (server.startsWith("alias:"))
            m_page->serverBox()->setCurrentIndex(server.mid(6).toInt());
        else
            m_page->serverBox()->setEditText(server);
        // Set even while the combo is hidden, because the row keeps the domain for every kind.
        m_page->domainBox()->setEditText("dom.example");
        m_page->domainNameField()->setText("router");
        // Called directly, so there is no question, no field check and no exchange: only the way
        // from the fields to the database is tested.
        m_page->saveNetworkSettings();
        // Puts the real address in both places where "ip:0" stands, the server column and the
        // static server column.
        for (int i = 0; i < m_aliases.size(); ++i)
            row.replace(QStringLiteral("ip:%1").arg(i), m_aliases.at(i).ip);
        QCOMPARE(rowText(), row);
        QCOMPARE(rememberedGatewayMacs().size(), remembered);
        // The link's strings follow the row.
        QCOMPARE(g_ipPortMac, remembered ? mac : QString());
        QString password;
        if (remembered) {
            QVERIFY(rememberedGatewayPassword(mac, password));
            QCOMPARE(password, QStringLiteral("ab12"));
        }
    }

    // A remembered MAC fills its password; one without a row leaves the field.
    void rememberedPassword()
    {
        // Stored before the entry, because the page offers the remembered MACs in its combo when
        // it is entered.
        QVERIFY(rememberGateway(kMac, "zz99", "20260101120000"));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        unlock();
        m_page->passwordField()->setText("keep");
        // Added by hand and without a stored password, so choosing it must leave "keep" in the
        // field.
        m_page->macBox()->addItem("11-22-33-44-55-66-77-88");
        m_page->macBox()->setCurrentIndex(m_page->macBox()->count() - 1);
        QCOMPARE(m_page->passwordField()->text(), QStringLiteral("keep"));
        m_page->macBox()->setCurrentIndex(m_page->macBox()->findText(kMac));
        QCOMPARE(m_page->passwordField()->text(), QStringLiteral("zz99"));
    }

    // Cancel in the question saves without any check and returns to the settings menu.
    void saveWithCancel()
    {
        unlock();
        m_page->deviceField()->setText("200");
        // With Ok this page would be refused twice, for the missing subnet and for a
        // three-character password. With Cancel both are stored as they are, the empty subnet as
        // 0.
        m_page->passwordField()->setText("abc");
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        answerBox("cancel");
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(rowText(), QStringLiteral("0|200||abc|||0||"));
        QCOMPARE(information(), QStringList{"Save successfully"});
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(0).toString(), QStringLiteral("Setting"));
        // Cancel is a purely local save: nothing goes to the module.
        QVERIFY(m_bus->received().isEmpty());
    }

    // Each row gets past the checks before its own and fails there, so its message shows which
    // check refused it. An empty password is no error, as writeEmptyPassword() shows; "abc" is
    // refused for having three characters instead of four.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no subnet") << "" << 0 << "" << "Please input subnet id and device id!";
        QTest::newRow("server ip without address") << "1" << 1 << "" << "Please input server ip address!";
        QTest::newRow("domain without name") << "1" << 2 << "" << "Please input domain name!";
        QTest::newRow("3-character password") << "1" << 0 << "abc"
                                              << "The length of password is 4 characters,please input again!";
    }

    // Ok checks the fields; a refused save sends and writes nothing.
    void saveChecks()
    {
        QFETCH(QString, subnet);
        QFETCH(int, kind);
        QFETCH(QString, password);
        QFETCH(QString, message);
        typeModule(subnet);
        QList<QtMaterialRadioButton *> kinds{m_page->disableButton(), m_page->serverIpButton(), m_page->domainButton()};
        QTest::mouseClick(kinds.at(kind), Qt::LeftButton);
        m_page->passwordField()->setText(password);
        saveWithOk();
        QCOMPARE(information(), QStringList{message});
        QVERIFY(!m_page->exchangeRunning());
        // Gives a frame sent by mistake 200 ms to arrive. The constant is only a length of time
        // here, since the exchange's own period is kNoResendMs.
        QTest::qWait(2 * kPeriodMs);
        QVERIFY(m_bus->received().isEmpty());
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
    }

    // Announcements that do not join leave the page as it was and the join armed; the valid one fills the
    // module's address and MAC and reads it at once.
    void join_data()
    {
        // Each refused row spoils one condition: the page not armed, the content cut to 20 bytes,
        // the wrong byte at index 20, or one byte missing at the end. The valid row uses 0xFC,
        // while the other tests join with 0xFB, so both accepted marks are covered.
        QTest::addColumn<bool>("armed");
        QTest::addColumn<int>("contentLength");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("joins");
        QTest::newRow("not armed") << false << 33 << 0xFB << false;
        QTest::newRow("length byte 31") << true << 20 << 0xFB << false;
        QTest::newRow("byte 20 other") << true << 33 << 0xFA << false;
        QTest::newRow("too short for the MAC") << true << 32 << 0xFB << false;
        QTest::newRow("valid, 0xFC") << true << 33 << 0xFC << true;
    }

    void join()
    {
        QFETCH(bool, armed);
        QFETCH(int, contentLength);
        QFETCH(int, mark);
        QFETCH(bool, joins);
        unlock();
        if (armed)
            arm();
        // Made before the delivery, because the first read goes out while deliver() is still
        // running.
        SendTimes sent;
        deliver(announcement(contentLength, mark));
        if (!joins) {
            // An announcement that is turned down must not use up the arming, so that a later,
            // valid one can still join.
            QCOMPARE(m_page->joinArmed(), armed);
            QCOMPARE(m_page->subnetField()->text(), QString());
            QCOMPARE(m_page->macBox()->findText(kMac), -1);
            QVERIFY(sent.frames().isEmpty());
            return;
        }
        // A join ends the arming; the next one needs the search icon again.
        QVERIFY(!m_page->joinArmed());
        QCOMPARE(m_page->subnetField()->text(), QStringLiteral("1"));
        QCOMPARE(m_page->deviceField()->text(), QStringLiteral("200"));
        QCOMPARE(m_page->macBox()->currentText(), kMac);
        // Sent before the announcement's delivery returned.
        QCOMPARE(sent.frames().size(), 1);
        QCOMPARE(decodeFakeCommand(sent.frames().at(0)).toString(), QStringLiteral("readGatewayServer 1/200"));
        // The module's answers fill the page: its server as the alias, its password as dots, its domain.
        QTRY_VERIFY(!m_page->exchangeRunning());
        QCOMPARE(m_page->serverBox()->currentText(), QStringLiteral("10.0.0.9"));
        QVERIFY(m_page->serverIpButton()->isChecked());
        QCOMPARE(m_page->passwordField()->text(), QStringLiteral("pw12"));
        QCOMPARE(m_page->passwordField()->echoMode(), QLineEdit::Password);
        // The page has no field for the port but keeps the value read, here 6010 instead of 6000.
        QCOMPARE(m_page->gatewayPort(), quint16(6010));
        QCOMPARE(m_page->domainBox()->currentText(), QStringLiteral("module.example.net"));
        // The domain is read after the server settings even though the module's kind is 1, "Server
        // IP".
        QCOMPARE(commandNames(*m_bus), (QStringList{"readGatewayServer 1/200", "readGatewayDomain 1/200"}));
        // A read never writes the database, nor says anything on success.
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
        QVERIFY(information().isEmpty());
    }

    // The module's kind: 2 checks "Domain" and shows its combo, 7 checks "Disable"; a known address
    // shows its alias; a domain reply without its mark reads from byte 2.
    void readKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withoutMark");
        QTest::newRow("kind 2") << 2 << false;
        QTest::newRow("kind 7, domain without mark") << 7 << true;
    }

    void readKinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, withoutMark);
        FakeGatewayModule::Settings settings;
        // Gives the module the address of alias entry 1, one byte for each dotted part, so that
        // the page has an alias to find for it.
        const QStringList parts = m_aliases.at(1).ip.split('.');
        for (int i = 0; i < 4; ++i)
            settings.server[i] = quint8(parts.at(i).toInt());
        settings.kind = kind;
        // The password was not set in these settings, so the page's field must end up empty.
        m_module->setSettings(settings);
        m_module->setDomainReplyWithoutMark(withoutMark);
        unlock();
        arm();
        deliver(announcement(33, 0xFB));
        QTRY_VERIFY(!m_page->exchangeRunning());
        // Written as comparisons so that one set of checks serves both rows: kind 7 must leave
        // "Domain" unchecked and its combo hidden, yet the domain is still read and filled in
        // below.
        QCOMPARE(m_page->domainButton()->isChecked(), kind == 2);
        QCOMPARE(m_page->disableButton()->isChecked(), kind == 7);
        QCOMPARE(m_page->domainBox()->isVisible(), kind == 2);
        QCOMPARE(m_page->serverBox()->currentText(), m_aliases.at(1).alias);
        QCOMPARE(m_page->domainBox()->currentText(), QStringLiteral("module.example.net"));
        QCOMPARE(m_page->passwordField()->text(), QString());
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        // Three server reads, two periods apart, then the time-out at the fourth tick.
        QTest::newRow("silent") << "silent server" << repeated("readGatewayServer 1/200", 3)
                                << "Get Server Information (Time Out)!";
        // The server read is answered, which starts the domain read; it then goes out four times
        // in all before the same time-out message.
        QTest::newRow("domain silent") << "silent domain"
                                       << (QStringList{"readGatewayServer 1/200"} + repeated("readGatewayDomain 1/200", 4))
                                       << "Get Server Information (Time Out)!";
        // A refusal is an answer, so it ends the exchange after one request and with a message of
        // its own.
        QTest::newRow("refused") << "refused" << QStringList{"readGatewayServer 1/200"}
                                 << "Failed To Get Server Information!";
    }

    void readFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        if (fault == "silent server")
            m_module->setSilent(FakeGatewayModule::ReadServer, true);
        else if (fault == "silent domain")
            m_module->setSilent(FakeGatewayModule::ReadDomain, true);
        else
            m_module->setRefused(FakeGatewayModule::ReadServer, true);
        // A silent module needs the short period to reach the time-out within the test. A refusal
        // keeps the long one, so that no resend can come before the answer.
        if (fault != "refused")
            PageSettingNetwork::setExchangePeriod(kPeriodMs);
        unlock();
        arm();
        SendTimes times;
        deliver(announcement(33, 0xFB));
        QTRY_COMPARE_WITH_TIMEOUT(information(), QStringList{message}, 30000);
        QVERIFY(!m_page->exchangeRunning());
        // Waits three more periods, so that a resend after the reported failure would show up in
        // the list.
        QTest::qWait(3 * kPeriodMs);
        QStringList got = commandNames(*m_bus);
        // The server read's answer may come after its resend on a loaded machine: read again, not counted.
        while (fault == "silent domain" && got.size() > 1 && got.at(1) == got.at(0))
            got.removeAt(1);
        QCOMPARE(got, sent);
        if (fault == "silent server") {
            // The n-th resend is at least n periods after the first send (a late tick may shorten the next gap).
            for (int i = 1; i < times.times().size(); ++i)
                QVERIFY(times.times().at(i) - times.times().at(0) >= i * minimumPeriodNs(kPeriodMs));
        }
        // A failed read leaves the database as it was, just as a successful one does in join().
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
    }

    // In the expected requests the numbers are the four address bytes, the port and the kind, and
    // the brackets hold text in hex: 61623132 is "ab12". The port is 6000 because nothing was read
    // from the module before the save. The MAC column stays empty, as none is typed.
    void write_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("row");
        // Only the "Domain" kind writes the domain.
        QTest::newRow("server ip") << 1 << QStringList{"writeGatewayServer 1/200 47,91,3,200,6000,1 [61623132]"}
                                   << "1|200||ab12|47.91.3.200||1|47.91.3.200|mod.example";
        QTest::newRow("disable") << 0 << QStringList{"writeGatewayServer 1/200 47,91,3,200,6000,0 [61623132]"}
                                 << "1|200||ab12|||0|47.91.3.200|mod.example";
        QTest::newRow("domain") << 2
                                << QStringList{"writeGatewayServer 1/200 47,91,3,200,6000,2 [61623132]",
                                               "writeGatewayDomain 1/200 [6d6f642e6578616d706c65]"}
                                << "1|200||ab12|mod.example||2|47.91.3.200|mod.example";
    }

    // Save with Ok writes the module, and the page only on its acknowledgement.
    void write()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, sent);
        QFETCH(QString, row);
        // Without a join the page has only the typed address, so the save must work with no
        // earlier read.
        typeModule();
        QList<QtMaterialRadioButton *> kinds{m_page->disableButton(), m_page->serverIpButton(), m_page->domainButton()};
        QTest::mouseClick(kinds.at(kind), Qt::LeftButton);
        m_page->serverBox()->setEditText("47.91.3.200");
        m_page->domainBox()->setEditText("mod.example");
        m_page->passwordField()->setText("ab12");
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        saveWithOk();
        // This message comes only once the last write is acknowledged, so the requests, the row
        // and the page change can be compared directly after it.
        QTRY_COMPARE(information(), QStringList{"Synchronize successfully"});
        QCOMPARE(commandNames(*m_bus), sent);
        QCOMPARE(rowText(), row);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(0).toString(), QStringLiteral("Setting"));
        const FakeGatewayModule::Settings held = m_module->settings();
        // Looks at what the module now holds, not only at what was sent, so a wrongly placed byte
        // would show here.
        QCOMPARE(QStringLiteral("%1.%2.%3.%4 %5 %6 %7")
                     .arg(held.server[0]).arg(held.server[1]).arg(held.server[2]).arg(held.server[3])
                     .arg(held.port).arg(QString::fromLatin1(held.password)).arg(held.kind),
                 QStringLiteral("47.91.3.200 6000 ab12 %1").arg(kind));
        // For the other two kinds the module keeps its old domain, although the page's combo holds
        // a new one.
        QCOMPARE(m_module->domain(), kind == 2 ? QByteArray("mod.example") : QByteArray("module.example.net"));
    }

    // An empty password goes out as four zero bytes.
    void writeEmptyPassword()
    {
        typeModule();
        SendTimes sent;
        saveWithOk();
        QTRY_COMPARE(information(), QStringList{"Synchronize successfully"});
        // The twelve bytes are 09 for the server write, four address bytes of 0, the port 0x1770 =
        // 6000, four password bytes of 0, and the kind 0.
        QCOMPARE(sent.frames().at(0).mid(25, 12).toHex(), QByteArray("090000000017700000000000"));
    }

    // "sends" counts every frame the module gets. Silence costs ten sends of the server write, a
    // refused server write ends it after one, and a refused domain write after two, as the server
    // write before it was accepted.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("message");
        QTest::newRow("silent") << "silent" << 10 << "Save Server Information (Time Out)!";
        QTest::newRow("server refused") << "server refused" << 1 << "Failed To Save Server Information!";
        QTest::newRow("domain refused") << "domain refused" << 2 << "Failed To Save Domain Name!";
    }

    // A write that does not complete leaves the database as it was.
    void writeFailures()
    {
        QFETCH(QString, fault);
        QFETCH(int, sends);
        QFETCH(QString, message);
        if (fault == "silent") {
            m_module->setSilent(FakeGatewayModule::WriteServer, true);
            PageSettingNetwork::setExchangePeriod(kPeriodMs);
        } else if (fault == "server refused")
            m_module->setRefused(FakeGatewayModule::WriteServer, true);
        else
            m_module->setRefused(FakeGatewayModule::WriteDomain, true);
        typeModule();
        // This kind writes both server and domain, so either of the two can be made to fail.
        QTest::mouseClick(m_page->domainButton(), Qt::LeftButton);
        m_page->domainBox()->setEditText("mod.example");
        SendTimes times;
        saveWithOk();
        // Allows 30 * 100 * 10 = 30000 ms, far more than ten sends at 100 ms need, for a slow
        // machine.
        QTRY_COMPARE_WITH_TIMEOUT(information(), QStringList{message}, 30 * kPeriodMs * 10);
        QVERIFY(!m_page->exchangeRunning());
        QTest::qWait(3 * kPeriodMs);
        QCOMPARE(m_bus->received().size(), sends);
        for (int i = 1; fault == "silent" && i < times.times().size(); ++i)
            QVERIFY(times.times().at(i) - times.times().at(0) >= i * minimumPeriodNs(kPeriodMs));
        // Holds even where the domain is refused: the module has then already taken the server
        // settings, but the database waits for the whole write.
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
        QCOMPARE(m_module->domain(), QByteArray("module.example.net"));
    }

    // A reply counts only while its request is outstanding and only from the typed module: an
    // acknowledgement after the time-out, after a refusal, after an entry, or from another device changes
    // nothing.
    void strayReplies_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("after the time-out") << "timeout";
        QTest::newRow("after a refusal") << "refused";
        QTest::newRow("after an entry") << "entry";
        QTest::newRow("from another device") << "other";
    }

    void strayReplies()
    {
        QFETCH(QString, when);
        // In neither case does the fake module itself acknowledge the write, so the
        // acknowledgement delivered below is the only one the page gets.
        if (when == "refused")
            m_module->setRefused(FakeGatewayModule::WriteServer, true);
        else
            m_module->setSilent(FakeGatewayModule::WriteServer, true);
        if (when == "timeout")
            PageSettingNetwork::setExchangePeriod(kPeriodMs);
        typeModule();
        saveWithOk();
        if (when == "timeout")
            QTRY_COMPARE_WITH_TIMEOUT(information(), QStringList{"Save Server Information (Time Out)!"}, 30000);
        else if (when == "refused")
            QTRY_COMPARE(information(), QStringList{"Failed To Save Server Information!"});
        else if (when == "entry")
            emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        // The entry locked the page and emptied the address. With the address typed again, only
        // the missing request can be the reason to ignore the reply.
        if (when == "entry")
            typeModule();
        const int subnet = 1;
        // 201 differs from the typed 200 in the device number alone, so the sender's address is
        // what must turn the reply away.
        const int device = when == "other" ? 201 : 200;
        FakeBusDevice sender(quint8(subnet), quint8(device), 0x0131);
        // Created only now, so it counts page changes caused by the stray reply and none from
        // before.
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        // Has the form of a good acknowledgement of a server write, 0x09 then 0xF8, addressed to
        // the application at 1/254.
        deliver(m_bus->packetFrom(sender, 0x2025, 1, 254, bytes({0x09, 0xF8})));
        QCOMPARE(pages.size(), 0);
        // Asks for this one text, because the list may already hold the failure message of the
        // step before.
        QVERIFY(!information().contains("Synchronize successfully"));
        QCOMPARE(rowText(), QStringLiteral("0|0|||||0||"));
        // The real request is still waiting for device 200, and another device's reply must not
        // end it.
        if (when == "other")
            QVERIFY(m_page->exchangeRunning());
    }

    // A server read's answer that arrives during a write is no answer to it.
    void readReplyDuringWrite()
    {
        // Keeps the write unanswered, so it is still outstanding when the read's answer arrives.
        m_module->setSilent(FakeGatewayModule::WriteServer, true);
        typeModule();
        saveWithOk();
        FakeBusDevice sender(1, 200, 0x0131);
        deliver(m_bus->packetFrom(sender, 0x2025, 1, 254,
                                  bytes({0x08, 0xF8, 9, 9, 9, 9, 0x17, 0x70, 'x', 'y', 'z', 'w', 2})));
        QCOMPARE(m_page->passwordField()->text(), QString());
        QVERIFY(m_page->disableButton()->isChecked());
        QVERIFY(m_page->exchangeRunning());
    }

    // A project chosen in the combo becomes current through the switch: announced in order, its row shown,
    // the page locked again and any exchange dropped.
    void projectSwitch()
    {
        // Adds the project only if it is not there yet, so the test can run on an installation
        // that already has it.
        QVERIFY(projectExists(QStringLiteral("Office")) || addProject(QStringLiteral("Office")));
        // Entered again so that the project combo also offers a project added just now.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(m_page->projectBox()->currentText(), QStringLiteral("Home"));
        typeModule();
        // An unanswered write keeps an exchange running, so that there is one for the switch to
        // drop.
        m_module->setSilent(FakeGatewayModule::WriteServer, true);
        saveWithOk();
        QVERIFY(m_page->exchangeRunning());
        QStringList announced;
        // The three handlers write to a local list, so their connections are kept in order to be
        // cut before the function returns. No check that could return early stands between here
        // and the disconnects.
        const auto a = connect(&g_broadcastSocket, &BroadcastSocket::signalsProjectStateChanged,
                               [&announced](const QString &name) { announced << "project " + name; });
        const auto b = connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged,
                               [&announced](bool up) { announced << QStringLiteral("state %1").arg(up); });
        const auto c = connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen,
                               [&announced] { announced << "open"; });
        // The new project's database is made, with a notice.
        answerBox("ok");
        // The change of index starts the switch, which has made all its announcements by the time
        // this call returns.
        m_page->projectBox()->setCurrentIndex(m_page->projectBox()->findText("Office"));
        disconnect(a);
        disconnect(b);
        disconnect(c);
        // "state 0" is the bool false as arg() prints it: the link is reported down before it is
        // asked to open again.
        QCOMPARE(announced, (QStringList{"project Office", "state 0", "open"}));
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
        QVERIFY(!m_page->unlocked());
        QVERIFY(!m_page->exchangeRunning());
        // The typed "1" is gone, because the page now shows the row of the new project.
        QCOMPARE(m_page->subnetField()->text(), QString());
        // The current project is shared by the whole run, so later tests need Home back.
        QVERIFY(switchProject(QStringLiteral("Home"), {}));
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        // Home's own kind is the local network; the link of these tests stays on its gateway.
        g_networkType = 2;
    }

    // The module's password is in no developer line.
    void passwordNotLogged()
    {
        // Started before the read, so that lines written during both the read and the later save
        // are captured.
        MessageCapture capture;
        unlock();
        arm();
        deliver(announcement(33, 0xFB));
        QTRY_VERIFY(!m_page->exchangeRunning());
        QCOMPARE(m_page->passwordField()->text(), QStringLiteral("pw12"));
        m_page->subnetField()->setText("1");
        // Sends the password just read back to the module, so the write is covered as well as the
        // read.
        saveWithOk();
        QTRY_COMPARE(information(), QStringList{"Synchronize successfully"});
        for (const QString &line : MessageCapture::lines())
            QVERIFY2(!line.contains("pw12"), qPrintable(line));
    }
};

// Widgets are created and shown in this process, so the test needs a full application object.
QTEST_MAIN(TestNetworkSetting)
#include "tst_networksetting.moc"
