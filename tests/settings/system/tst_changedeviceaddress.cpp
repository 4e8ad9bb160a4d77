// The own bus address page: its lock, its number fields, what a save writes
// (settings, globals, the link's source address, the lock password, the log
// purge) and the order in which it reopens the link and leaves.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/gatewaycommands.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/unlockdlg.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/pagesettingchangedeviceaddress.h"
#include "storage/sqlvalues.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/modaldialog.h"
#include "tests/support/sendtimes.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The lock password in force at the start of each test: init() stores its hash, answerUnlock()
// types it, and the tests check whether it still opens the lock.
const QString kOld = QStringLiteral("kwn350");

// One list for all the signals connected in initTestCase(), so a test can compare their order
// across signals as well as their content. init() empties it.
QStringList &events()
{
    static QStringList list;
    return list;
}

// Call this before the click that opens the dialog: the modal dialog holds that click until it is
// answered, so the answer has to be waiting already. The flag is captured by value because the
// lambda may run after this function has returned.
void answerUnlock(bool withPassword)
{
    whenModal<UnlockDlg>([withPassword](UnlockDlg *dialog) {
        if (withPassword)
            QTest::keyClicks(dialog->findChild<QtMaterialLineEdit *>(), kOld);
        QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>(withPassword ? "confirm" : "cancel"),
                          Qt::LeftButton);
    });
}

// The result of iniValue() is not looked at, so a key that leaves the value untouched comes back
// as an empty string.
QString setting(const char *key)
{
    QString value;
    iniValue(QStringLiteral("address"), QLatin1String(key), value);
    return value;
}

// Whole seconds only. The same text is inserted into the log tables and compared after the purge,
// so both sides must go through this format.
QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class TestChangeDeviceAddress : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageSettingChangeDeviceAddress> m_page;

    // Leaves the page unlocked for the tests that type into it. A QVERIFY that fails in here
    // returns from this helper only; the calling test is marked as failed but runs on.
    void unlock()
    {
        answerUnlock(true);
        QTest::mouseClick(m_page->subnetField(), Qt::LeftButton);
        QVERIFY(m_page->unlocked());
    }

    // Types key by key, so the fields' own limits apply as they do for a user. The page must be
    // unlocked first, since a disabled field ignores keys. Each field is cleared beforehand,
    // because it already shows a value that the typed text would otherwise join; an empty argument
    // therefore leaves its field empty.
    void fill(const QString &subnet, const QString &device, const QString &password, const QString &days)
    {
        m_page->subnetField()->clear();
        QTest::keyClicks(m_page->subnetField(), subnet);
        m_page->deviceField()->clear();
        QTest::keyClicks(m_page->deviceField(), device);
        m_page->lockPasswordField()->clear();
        QTest::keyClicks(m_page->lockPasswordField(), password);
        m_page->retainDaysField()->clear();
        QTest::keyClicks(m_page->retainDaysField(), days);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(freshInstallation());
        // The connections are made once because the socket is global and outlives each page. Made
        // in init(), they would add one more copy of each event with every test.
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation,
                         [](const QString &text) { events() << "info " + text; });
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged,
                         [](bool up) { events() << QStringLiteral("state %1").arg(up); });
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen, [] { events() << "open"; });
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged,
                         [](const QString &id) { events() << "go " + id; });
    }

    // Puts the globals, the socket's address and the lock password back to known values and builds
    // a new, locked page, so a save in one test does not change the starting values of the next.
    void init()
    {
        events().clear();
        g_subId = QStringLiteral("1");
        g_devId = QStringLiteral("254");
        g_retainDays = QStringLiteral("30");
        g_lockPassword = hashLockPassword(kOld);
        // The socket holds its own copy of the address, apart from g_subId and g_devId, so it is
        // reset separately.
        g_broadcastSocket.setLocalAddress(1, 254);
        m_page = std::make_unique<PageSettingChangeDeviceAddress>(QStringLiteral("Change Device Address"),
                                                                  QStringLiteral("Change Device Address"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Stands for entering the page. It comes after the globals are set and the page exists,
        // since entry is what shows the values.
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
    }

    void cleanup() { m_page.reset(); }

    // Entry shows the values, never the stored hash, with every control disabled; a cancelled unlock keeps
    // them so, and Save on a locked page writes nothing.
    void entryAndLock()
    {
        QCOMPARE(m_page->subnetField()->text(), QStringLiteral("1"));
        QCOMPARE(m_page->deviceField()->text(), QStringLiteral("254"));
        QCOMPARE(m_page->lockPasswordField()->text(), QString());
        QCOMPARE(m_page->retainDaysField()->text(), QStringLiteral("30"));
        QList<QWidget *> controls{m_page->subnetField(), m_page->deviceField(), m_page->lockPasswordField(),
                                  m_page->retainDaysField(), m_page->saveButton()};
        for (QWidget *control : controls) {
            QVERIFY(!control->isEnabled());
            // Armed anew for each control, as each click brings up its own unlock dialog.
            answerUnlock(false);
            QTest::mouseClick(control, Qt::LeftButton);
            QVERIFY(!m_page->unlocked());
        }
        QVERIFY(events().isEmpty());
        answerUnlock(true);
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        for (QWidget *control : controls)
            QVERIFY(control->isEnabled());
        // The press that unlocked is not a save.
        QVERIFY(events().isEmpty());
    }

    // The field column is an index into the array in numberFields(): 0 subnet, 1 device, 2 lock
    // password, 3 days. Values above the limit end at the limit (300 becomes 255, 400 becomes
    // 365), 365 itself stays, and a minus is dropped while its digits remain.
    void numberFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("device 300") << 1 << "300" << "255";
        QTest::newRow("days 400") << 3 << "400" << "365";
        QTest::newRow("days 365") << 3 << "365" << "365";
        // -1 days would purge every log row; -1 as an address would go out as 255.
        QTest::newRow("days minus") << 3 << "-1" << "1";
        QTest::newRow("subnet minus") << 0 << "-5" << "5";
    }

    void numberFields()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        unlock();
        QtMaterialLineEdit *fields[] = {m_page->subnetField(), m_page->deviceField(), m_page->lockPasswordField(),
                                        m_page->retainDaysField()};
        fields[field]->clear();
        QTest::keyClicks(fields[field], typed);
        QCOMPARE(fields[field]->text(), shown);
    }

    void incomplete_data()
    {
        QTest::addColumn<int>("empty");
        // Index 2, the lock password, has no row here: it may be left empty, as
        // zeroDaysEmptyPassword() shows.
        QTest::newRow("subnet") << 0;
        QTest::newRow("device") << 1;
        QTest::newRow("days") << 3;
    }

    // Any empty number field refuses the save and changes nothing, not even the own address.
    void incomplete()
    {
        QFETCH(int, empty);
        unlock();
        // Each value differs from what init() set, so anything applied in spite of the refusal
        // would show in the checks below.
        fill("2", "100", "newpw", "10");
        QtMaterialLineEdit *fields[] = {m_page->subnetField(), m_page->deviceField(), m_page->lockPasswordField(),
                                        m_page->retainDaysField()};
        fields[empty]->clear();
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        // The message is the only event: the link is not reopened and the page is not left.
        QCOMPARE(events(), QStringList{"info Please input the complete content"});
        QCOMPARE(g_subId + "/" + g_devId + "/" + g_retainDays, QStringLiteral("1/254/30"));
        QCOMPARE(int(g_broadcastSocket.localSubnet()), 1);
        QCOMPARE(int(g_broadcastSocket.localDevice()), 254);
        QVERIFY(checkLockPassword(kOld));
    }

    // A save applies everything at once: settings and globals, the next packet's source, the new lock
    // password (the old one no longer opens), the logs purged; then the link is reopened before the
    // settings menu is asked for.
    void save()
    {
        // Taken once, so the inserted rows and the expected ones share the same base. The row 60
        // seconds inside the ten days survives as long as the save comes less than a minute after
        // this line.
        const QDateTime now = QDateTime::currentDateTime();
        // Both tables start empty, so the lists read back after the save can be compared whole.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_log")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message_log")));
        for (const QDateTime &time : {now.addDays(-10), now.addDays(-10).addSecs(60), now.addDays(-11)}) {
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_log(log_event,log_time) values(?,?)"),
                                           {stamp(time), stamp(time)}));
            QVERIFY(g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_message_log(message_log_remark,recv_time) values(?,?)"),
                {stamp(time), stamp(time)}));
        }
        unlock();
        fill("2", "100", "newpw", "10");
        SendTimes sent;
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        // The outer parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(events(), (QStringList{"info Change successfully", "state 0", "open", "go Setting"}));
        QCOMPARE(g_subId + "/" + g_devId + "/" + g_retainDays, QStringLiteral("2/100/10"));
        QCOMPARE(setting("subId") + "/" + setting("devId") + "/" + setting("retain_days"), QStringLiteral("2/100/10"));
        QVERIFY(checkLockPassword(QStringLiteral("newpw")));
        QVERIFY(!checkLockPassword(kOld));
        // The settings hold the same hash as the global, and the next check makes sure the typed
        // text is not in it.
        QCOMPARE(setting("lock_password"), g_lockPassword);
        QVERIFY(!setting("lock_password").contains("newpw"));
        // Rows at or before the cut-off go; the newer one stays.
        QStringList logs;
        dbColumnStrings(QStringLiteral("select log_time from tbl_log"), {}, QStringLiteral("log_time"), logs);
        QCOMPARE(logs, QStringList{stamp(now.addDays(-10).addSecs(60))});
        QStringList messages;
        dbColumnStrings(QStringLiteral("select recv_time from tbl_message_log"), {}, QStringLiteral("recv_time"),
                        messages);
        QCOMPARE(messages, QStringList{stamp(now.addDays(-10).addSecs(60))});

        // Sends one packet after the save to see which source address it carries: byte 17 must
        // hold the new subnet, 2, and byte 18 the new device, 100.
        readGatewayServer(1, 200);
        QCOMPARE(sent.frames().size(), 1);
        // The quint8 step matters for addresses above 127: as a signed char, 254 would compare as
        // -2.
        QCOMPARE(int(quint8(sent.frames().at(0).at(17))), 2);
        QCOMPARE(int(quint8(sent.frames().at(0).at(18))), 100);
    }

    // 0 days are kept as 7; an empty lock password keeps the old one.
    void zeroDaysEmptyPassword()
    {
        unlock();
        // Keeps the address that init() set, so only the days and the empty password are at stake.
        fill("1", "254", "", "0");
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        // The field itself is corrected too, not just the stored value.
        QCOMPARE(m_page->retainDaysField()->text(), QStringLiteral("7"));
        QCOMPARE(g_retainDays, QStringLiteral("7"));
        QCOMPARE(setting("retain_days"), QStringLiteral("7"));
        // The empty text must not be hashed and kept as a new password.
        QVERIFY(checkLockPassword(kOld));
    }
};

QTEST_MAIN(TestChangeDeviceAddress)
#include "tst_changedeviceaddress.moc"
