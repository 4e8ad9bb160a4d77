#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/manageritem.h"
#include "frame/securitypassworddlg.h"
#include "frame/securityunlockdlg.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanagersecurity.h"
#include "settings/rooms/roomlisttab.h"
#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"
#include "tests/settings/rooms/modalanswers.h"
#include "tests/support/messagecapture.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/testenvironment.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kLeave = QStringLiteral("Edit Room");
const QString kDefaultUnlock = QStringLiteral(VOQ_DEFAULT_SECURITY_UNLOCK_PASSWORD);

// Types the default unlock password, or cancels.
void answerUnlock(QDialog *dialog, bool accept)
{
    auto *unlock = qobject_cast<SecurityUnlockDlg *>(dialog);
    QVERIFY(unlock);
    if (!accept) {
        unlock->reject();
        return;
    }
    unlock->passwordField()->setText(kDefaultUnlock);
    unlock->pushButtonOk_clicked();
}

// Address and whether each password is still its default, per row of room 3.
QStringList rows()
{
    QStringList texts;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral(
        "select subnet_id,device_id,area_no,unlock_pwd,security_pwd from tbl_security where room_id=3 order by id"));
    while (query.next()) {
        const bool unlockDefault = query.value(3).toString() == defaultSecurityUnlockPasswordHash();
        const bool securityDefault = query.value(4).toString() == defaultSecurityPasswordHash();
        texts << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(query.value(0).toInt())
                     .arg(query.value(1).toInt())
                     .arg(query.value(2).toInt())
                     .arg(unlockDefault ? "default" : "chosen")
                     .arg(securityDefault ? "default" : "chosen");
    }
    return texts;
}

void insertRow(int subnet, int device, int zone, bool chosenPassword)
{
    QVERIFY(g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                       "values(?,?,?,?,?,3)"),
        {subnet, device, zone,
         chosenPassword ? hashLockPassword(QStringLiteral("1111")) : defaultSecurityUnlockPasswordHash(),
         defaultSecurityPasswordHash()}));
}

void pressField(QWidget *field)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), field->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
}

// Counts the presses that get past the filters installed after it.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

} // namespace

class TestSecurityTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useApplicationNames();
        g_screenWidth = 1920;
    }

    void init() { QVERIFY(openFreshProjectDatabase()); }

    void pressOnLockedField_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("default unlock password") << true;
    }
    // A press on a disabled field asks for the unlock password; the press is not eaten.
    void pressOnLockedField()
    {
        QFETCH(bool, accept);
        PageSettingRoomManagerSecurity tab;
        tab.show();
        tab.loadRecord(3);
        QVERIFY(!tab.zoneField()->isEnabled());
        // The tab's filter first, then the counter: it sees what the tab's filter lets through.
        PressCounter counter;
        tab.zoneField()->removeEventFilter(&tab);
        tab.zoneField()->installEventFilter(&counter);
        tab.zoneField()->installEventFilter(&tab);
        ModalAnswers answers([accept](QDialog *dialog) { answerUnlock(dialog, accept); });
        pressField(tab.zoneField());
        QCOMPARE(answers.seen(), QStringList{"SecurityUnlockDlg"});
        QCOMPARE(counter.presses, 1);
        QCOMPARE(tab.unlocked(), accept);
        QCOMPARE(tab.subnetField()->isEnabled(), accept);
        QCOMPARE(tab.zoneField()->isEnabled(), accept);
        // Unlocked, a press asks nothing more.
        if (accept) {
            pressField(tab.subnetField());
            QCOMPARE(answers.seen().size(), 1);
        }
    }

    // Locked, "Change Password" only unlocks; unlocked, a click changes the unlock
    // password and a hold the security password, one dialog per hold.
    void changePassword()
    {
        PageSettingRoomManagerSecurity tab;
        tab.setHoldInterval(50);
        tab.show();
        tab.loadRecord(3);
        QList<bool> kinds;
        ModalAnswers answers([&kinds](QDialog *dialog) {
            if (auto *change = qobject_cast<SecurityPasswordDlg *>(dialog)) {
                kinds << change->securityKind;
                QCOMPARE(change->roomId, 3);
                change->reject();
                return;
            }
            answerUnlock(dialog, true);
        });
        QtMaterialFlatButton *button = tab.changePasswordButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answers.seen(), QStringList{"SecurityUnlockDlg"});
        QVERIFY(tab.unlocked());

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(kinds, QList<bool>{false});

        QTest::mousePress(button, Qt::LeftButton);
        QTRY_COMPARE(kinds.size(), 2);
        QCOMPARE(kinds.last(), true);
        QTest::mouseRelease(button, Qt::LeftButton);
        QTest::qWait(150);
        QCOMPARE(kinds.size(), 2);
        QCOMPARE(answers.seen(), (QStringList{"SecurityUnlockDlg", "SecurityPasswordDlg", "SecurityPasswordDlg"}));
    }

    // A new load locks the fields again.
    void loadLocks()
    {
        PageSettingRoomManagerSecurity tab;
        tab.show();
        tab.loadRecord(3);
        ModalAnswers answers([](QDialog *dialog) { answerUnlock(dialog, true); });
        pressField(tab.deviceField());
        QVERIFY(tab.unlocked());
        tab.loadRecord(3);
        QVERIFY(!tab.unlocked());
        QVERIFY(!tab.deviceField()->isEnabled());
    }

    void load_data()
    {
        QTest::addColumn<QList<int>>("row");  // subnet, device, zone, chosen password; empty: none
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("no row") << QList<int>() << QStringList{"", "", ""} << QStringList();
        QTest::newRow("complete") << QList<int>{1, 50, 2, 1} << QStringList{"1", "50", "2"}
                                  << QStringList{"1,50,2,chosen,default"};
        // As the password dialog leaves it for a room without a module, untouched: nothing to keep.
        QTest::newRow("incomplete, default passwords") << QList<int>{0, 0, 0, 0} << QStringList{"", "", ""}
                                                       << QStringList();
        // A password the user chose is not dropped on a load.
        QTest::newRow("incomplete, chosen password") << QList<int>{0, 0, 0, 1} << QStringList{"0", "0", "0"}
                                                     << QStringList{"0,0,0,chosen,default"};
    }
    // Loading shows a complete row and clears away an incomplete one that holds nothing the user chose.
    void load()
    {
        QFETCH(QList<int>, row);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, after);
        if (!row.isEmpty())
            insertRow(row.at(0), row.at(1), row.at(2), row.at(3));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_sensor(sensor_id,sensor_remark,icon_name,room_id) values(2,'Door','sensor_03',3)")));
        PageSettingRoomManagerSecurity tab;
        tab.loadRecord(3);
        QCOMPARE((QStringList{tab.subnetField()->text(), tab.deviceField()->text(), tab.zoneField()->text()}), fields);
        QCOMPARE(rows(), after);
        QVERIFY(!tab.subnetField()->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<ManagerItem *> tiles = tab.sensorList()->findChildren<ManagerItem *>();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles.first()->kind(), int(ManagerItemSecuritySensor));
        QCOMPARE(tiles.first()->id(), 2);
    }

    void leave_data()
    {
        QTest::addColumn<QList<int>>("row");  // subnet, device, zone, chosen password; empty: none
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert with the defaults") << QList<int>() << QStringList{"1", "2", "3"}
                                                  << QStringList{"1,2,3,default,default"} << QString();
        QTest::newRow("update keeps the passwords") << QList<int>{1, 50, 2, 1} << QStringList{"4", "5", "6"}
                                                    << QStringList{"4,5,6,chosen,default"} << QString();
        // The row the password dialog made for a room without a module gets its address.
        QTest::newRow("address for the dialog's row") << QList<int>{0, 0, 0, 1} << QStringList{"7", "8", "9"}
                                                      << QStringList{"7,8,9,chosen,default"} << QString();
        QTest::newRow("zone 0 keeps the row") << QList<int>{1, 50, 2, 0} << QStringList{"1", "50", "0"}
                                              << QStringList{"1,50,2,default,default"} << "not saved";
        QTest::newRow("empty device keeps the row") << QList<int>{1, 50, 2, 0} << QStringList{"1", "", "2"}
                                                    << QStringList{"1,50,2,default,default"} << "not saved";
        QTest::newRow("partial, no row") << QList<int>() << QStringList{"1", "", ""} << QStringList() << "not saved";
        QTest::newRow("emptied removes") << QList<int>{1, 50, 2, 0} << QStringList{"", "", ""} << QStringList()
                                         << QString();
        // Chosen passwords do not go without a word.
        QTest::newRow("emptied, chosen password") << QList<int>{0, 0, 0, 1} << QStringList{"", "", ""}
                                                  << QStringList() << "back to the defaults";
    }
    // Leaving "Edit Room" writes the address, keeps the stored row for a partial one, or removes the module.
    void leave()
    {
        QFETCH(QList<int>, row);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        if (!row.isEmpty())
            insertRow(row.at(0), row.at(1), row.at(2), row.at(3));
        PageSettingRoomManagerSecurity tab;
        tab.loadRecord(3);
        tab.subnetField()->setText(typed.at(0));
        tab.deviceField()->setText(typed.at(1));
        tab.zoneField()->setText(typed.at(2));
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        MessageCapture debug;
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Rooms Manager"));
        QCOMPARE(tab.roomId(), 3);
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(rows(), after);
        QCOMPARE(info.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY(info.first().first().toString().contains(message));
        // No password, clear or hashed, in any line.
        for (const QString &line : MessageCapture::lines())
            QVERIFY(!line.contains(kDefaultUnlock) && !line.contains(QStringLiteral("pbkdf2")));
        // The room is forgotten: a second leave changes nothing.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_security")));
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(rows(), QStringList());
        QCOMPARE(info.size(), message.isEmpty() ? 0 : 1);
    }

    // The room's new row carries the defaults as the dialogs keep them: hashed, and they open it.
    void insertedPasswordsAreHashed()
    {
        PageSettingRoomManagerSecurity tab;
        tab.loadRecord(3);
        tab.subnetField()->setText(QStringLiteral("1"));
        tab.deviceField()->setText(QStringLiteral("2"));
        tab.zoneField()->setText(QStringLiteral("3"));
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QString unlock;
        QVERIFY(dbValueString(QStringLiteral("select unlock_pwd from tbl_security where room_id=3"), {},
                              QStringLiteral("unlock_pwd"), unlock));
        QVERIFY(isLockPasswordHash(unlock));
        QVERIFY(checkLockPassword(kDefaultUnlock, unlock));
    }
};

QTEST_MAIN(TestSecurityTab)
#include "tst_securitytab.moc"
