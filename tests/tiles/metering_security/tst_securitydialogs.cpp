// The security password dialogs on a project database: which passwords each
// accepts, the password changes with and without the room's row, and how the
// passwords are kept: salted hashes only, rows of older versions hashed when
// the database opens, the defaults as hashed settings, none in any log line.

#include "core/appsettings.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/securitypassworddlg.h"
#include "frame/securityunlockdlg.h"
#include "frame/unlockdlg.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmateriallabel.h"
#include "storage/databasestartup.h"
#include "storage/securityrows.h"
#include "tests/tiles/metering_security/securitybench.h"

#include <QSignalSpy>

#include <memory>
#include <QtTest>

using namespace TileBench;
using namespace SecurityBench;

namespace {

// The build supplies both defaults as macros. The tables below need them to differ from each other
// and the unlock default to differ from 1111 and 4242. A default equal to a password that a case
// sets beside it (4444 beside the unlock default, 5555 beside the security default) would be
// refused as a duplicate.
const QString kDefaultUnlock = QStringLiteral(VOQ_DEFAULT_SECURITY_UNLOCK_PASSWORD);
const QString kDefaultSecurity = QStringLiteral(VOQ_DEFAULT_SECURITY_PASSWORD);

// The room's address and id without passwords; insertSecurityRow() takes those as separate
// arguments, so each case picks its own pair.
SecurityRecord roomRow()
{
    SecurityRecord r;
    r.subnet_id = 1;
    r.device_id = 50;
    r.area_no = 1;
    r.room_id = kRoom;
    return r;
}

// Flattens the table to two entries per row in id order: row n has its unlock password at 2n and
// its security password at 2n + 1. An empty table gives an empty list, which is how the change
// cases state that no row was made.
QStringList storedPasswords()
{
    QStringList values;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select unlock_pwd,security_pwd from tbl_security order by id"), {});
    while (query.next())
        values << query.value(0).toString() << query.value(1).toString();
    return values;
}

// The texts a dialog showed in its snackbar.
QStringList shown(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts << arguments.value(0).toString();
    return texts;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// slot once for each data row. The cases talk to the dialogs through their public fields and
// slots, then read the result from the dialog, the signal spy and the table.
class TestSecurityDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip all the test functions, so no case runs on a half-made
        // setup.
        QVERIFY(setUp());
    }

    // Runs before each data row, not just before each function, so a row inserted by one case is
    // never seen by the next.
    void init()
    {
        QVERIFY(freshDatabase());
        QVERIFY(emptySecurityTables());
        // Left in place, the trigger from changeNotWritten() would abort each later update of
        // tbl_security. With "if exists" the statement also does for the runs that have no
        // trigger.
        g_cppSQLite3DB.execSql(QStringLiteral("drop trigger if exists refuse_update"));
    }

    void unlock_data()
    {
        // With row false nothing is inserted, and the unlock and security columns are not used.
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("unlock");
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("allowSecurityPassword");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("securityUsed");
        QTest::addColumn<QString>("message");
        QTest::newRow("mode change, security password")
            << true << "1111" << "2222" << true << "2222" << true << true << "";
        QTest::newRow("mode change, unlock password") << true << "1111" << "2222" << true << "1111" << true << false
                                                      << "";
        // Both passwords match here, and the security password wins: securityUsed is expected
        // true, although 1111 is the unlock password as well.
        QTest::newRow("mode change, equal passwords") << true << "1111" << "1111" << true << "1111" << true << true
                                                      << "";
        QTest::newRow("mode change, wrong") << true << "1111" << "2222" << true << "1112" << false << false
                                            << "Password error";
        // Before a password change only the unlock password opens.
        QTest::newRow("password change, security password")
            << true << "1111" << "2222" << false << "2222" << false << false << "Password error";
        QTest::newRow("password change, unlock password")
            << true << "1111" << "2222" << false << "1111" << true << false << "";
        // Once a room has a row, its own passwords replace the default. The default is refused
        // here even though the same text opens a room without a row.
        QTest::newRow("password change, default on a room with a row")
            << true << "1111" << "2222" << false << kDefaultUnlock << false << false << "Password error";
        // A room without a row: only the default unlock password, only before a password change.
        QTest::newRow("no row, password change, default unlock")
            << false << "" << "" << false << kDefaultUnlock << true << false << "";
        QTest::newRow("no row, password change, default security")
            << false << "" << "" << false << kDefaultSecurity << false << false << "Password error";
        // The same text as in the accepted case two rows up; only allowSecurityPassword differs. A
        // mode change therefore needs a room that has its own row.
        QTest::newRow("no row, mode change, default unlock")
            << false << "" << "" << true << kDefaultUnlock << false << false << "Password error";
        // An empty field gets its own message, not "Password error", so it is caught before any
        // comparison with the stored passwords.
        QTest::newRow("empty") << true << "1111" << "2222" << true << "" << false << false
                               << "Please input the unlock password!";
    }

    void unlock()
    {
        QFETCH(bool, row);
        QFETCH(QString, unlock);
        QFETCH(QString, security);
        QFETCH(bool, allowSecurityPassword);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, securityUsed);
        QFETCH(QString, message);
        if (row)
            QVERIFY(insertSecurityRow(roomRow(), unlock, security));
        // The room and the mode have to be set before the click, since the handler decides by
        // them.
        SecurityUnlockDlg dialog;
        dialog.roomId = kRoom;
        dialog.allowSecurityPassword = allowSecurityPassword;
        // The spy has to exist before the click: it records only signals emitted after it was
        // made.
        QSignalSpy messages(&dialog, &MyDialog::signalsInformation);
        dialog.show();
        dialog.passwordField()->setText(typed);
        dialog.pushButtonOk_clicked();
        // A dialog nobody has answered also has the result Rejected, so this line alone can't tell
        // a refusal from a closed dialog. The visibility check below does: after a wrong password
        // the dialog stays open.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialog.securityPasswordUsed, securityUsed);
        // Compares the whole list, so a second message, or a message along with an accepted
        // password, fails too.
        QCOMPARE(shown(messages), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    void returnConfirms_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("security unlock") << "security unlock" << "1111" << "";
        QTest::newRow("security unlock, wrong password") << "security unlock" << "1112" << "Password error";
        QTest::newRow("security password change") << "security password change" << "1111" << "";
        QTest::newRow("security password change, wrong old")
            << "security password change" << "1112" << "The old password error";
        QTest::newRow("settings unlock") << "settings unlock" << "1111" << "";
        QTest::newRow("settings unlock, wrong password") << "settings unlock" << "1112" << "Password error!";
    }

    // Return in a password field confirms what was typed (Cancel comes first in the
    // security dialogs' row and would otherwise take Return, closing without a word).
    void returnConfirms()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QVERIFY(insertSecurityRow(roomRow(), QStringLiteral("1111"), QStringLiteral("2222")));
        // The settings dialog is not tied to a room; its password is kept in this global. With
        // 1111 set here as well as in the row, the same typed text serves all three dialogs.
        g_lockPassword = hashLockPassword(QStringLiteral("1111"));
        // Owns whichever dialog the case makes, so it is deleted even when a failed check returns
        // early from the function.
        std::unique_ptr<MyDialog> shownDialog;
        QLineEdit *last = nullptr;
        if (dialog == QLatin1String("security unlock")) {
            auto *unlock = new SecurityUnlockDlg;
            unlock->roomId = kRoom;
            shownDialog.reset(unlock);
            last = unlock->passwordField();
        } else if (dialog == QLatin1String("security password change")) {
            auto *change = new SecurityPasswordDlg;
            change->roomId = kRoom;
            change->initDlgCtrl();
            shownDialog.reset(change);
            // The case's text goes into the old password field, as that is what the case is about.
            // The variable is then replaced, so the key presses below put 3333 into the confirm
            // field, where Return is pressed. For 1112 the new passwords agree and only the old
            // one is wrong.
            change->oldField()->setText(typed);
            change->newField()->setText(QStringLiteral("3333"));
            typed = QStringLiteral("3333");
            last = change->confirmField();
        } else {
            // UnlockDlg's field is looked up by its object name, "password". If the name changes,
            // the lookup gives null and the check below stops the test before the pointer is used.
            shownDialog.reset(new UnlockDlg);
            last = shownDialog->findChild<QtMaterialLineEdit *>(QStringLiteral("password"));
        }
        QVERIFY(last);
        QSignalSpy messages(shownDialog.get(), &MyDialog::signalsInformation);
        QSignalSpy rejected(shownDialog.get(), &QDialog::rejected);
        shownDialog->show();
        last->setFocus();
        QTest::keyClicks(last, typed);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(shown(messages), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(shownDialog->result() == QDialog::Accepted, message.isEmpty());
        QCOMPARE(shownDialog->isVisible(), !message.isEmpty());
        // Cancel leaves the same Rejected result as a dialog still open, so the signal is counted:
        // had Return pressed Cancel, this would be 1.
        QCOMPARE(rejected.count(), 0);
        // The row keeps its order: Cancel before Confirm in the security dialogs.
        const QList<QtMaterialFlatButton *> buttons = shownDialog->findChildren<QtMaterialFlatButton *>();
        QtMaterialFlatButton *cancel = shownDialog->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel"));
        QtMaterialFlatButton *confirm = shownDialog->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm"));
        // The count makes sure that no third button has joined the row, where it could become the
        // one that Return presses.
        QVERIFY(cancel && confirm && buttons.size() == 2);
        // Expects Cancel to the left in the two security dialogs and Confirm to the left in the
        // settings dialog.
        QCOMPARE(cancel->x() < confirm->x(), dialog != QLatin1String("settings unlock"));
    }

    // The unlock field takes what an integer validator takes.
    void unlockFieldTakesDigits()
    {
        SecurityUnlockDlg dialog;
        dialog.show();
        // The text has to be typed key by key: setText() does not go through a line edit's
        // validator, so the letters would stay. Here "a" and "b" are dropped and 1234 remains.
        QTest::keyClicks(dialog.passwordField(), QStringLiteral("12ab34"));
        QCOMPARE(dialog.passwordField()->text(), QStringLiteral("1234"));
    }

    // The after column lists what storedPasswords() must match, unlock first. With securityKind
    // true the old password is checked against the second entry and only that one changes: 2222
    // becomes 3333 while 1111 stays.
    void change_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("securityKind");
        QTest::addColumn<QStringList>("typed");  // old, new, confirm
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");  // the passwords each stored hash matches: unlock, security
        QTest::newRow("security password") << true << true << QStringList{"2222", "3333", "3333"} << ""
                                           << QStringList{"1111", "3333"};
        // The space and the capital letter must come through hashing unchanged, for the stored
        // hash is checked against exactly "abc D".
        QTest::newRow("unlock password") << true << false << QStringList{"1111", "abc D", "abc D"} << ""
                                         << QStringList{"abc D", "2222"};
        // 1111 is a valid password of this room but of the other kind, so it doesn't count as the
        // old security password.
        QTest::newRow("old password wrong") << true << true << QStringList{"1111", "3333", "3333"}
                                            << "The old password error" << QStringList{"1111", "2222"};
        // Else every mode change with the unlock password would raise a silent panic.
        QTest::newRow("new security password is the unlock password")
            << true << true << QStringList{"2222", "1111", "1111"}
            << "The unlock password and the security password must be different!" << QStringList{"1111", "2222"};
        QTest::newRow("new unlock password is the security password")
            << true << false << QStringList{"1111", "2222", "2222"}
            << "The unlock password and the security password must be different!" << QStringList{"1111", "2222"};
        // All three fields are filled and the old password is right, so only the difference
        // between "abc" and "ABC" can cause the refusal.
        QTest::newRow("confirm differs in case") << true << false << QStringList{"1111", "abc", "ABC"}
                                                 << "The confirm password error!" << QStringList{"1111", "2222"};
        QTest::newRow("old empty") << true << false << QStringList{"", "3", "3"} << "Please input the old password!"
                                   << QStringList{"1111", "2222"};
        // The new password is empty and also differs from the confirmation "3". The expected
        // message shows that empty fields are reported before the two are compared.
        QTest::newRow("new empty") << true << false << QStringList{"1111", "", "3"} << "Please input the new password!"
                                   << QStringList{"1111", "2222"};
        QTest::newRow("confirm empty") << true << false << QStringList{"1111", "3", ""}
                                       << "Please input the confirm password!" << QStringList{"1111", "2222"};
        // Without a row: the default of the kind opens, and a row is made with the other default.
        QTest::newRow("no row, security password") << false << true << QStringList{kDefaultSecurity, "4444", "4444"}
                                                   << "" << QStringList{kDefaultUnlock, "4444"};
        QTest::newRow("no row, unlock password") << false << false << QStringList{kDefaultUnlock, "5555", "5555"}
                                                 << "" << QStringList{"5555", kDefaultSecurity};
        // The refusal must also leave the table empty: no row may be made before the old password
        // has been accepted.
        QTest::newRow("no row, other kind's default") << false << true
                                                      << QStringList{kDefaultUnlock, "4444", "4444"}
                                                      << "The old password error" << QStringList{};
        // The new password is compared with the default that would fill the other column, so the
        // rule that the two must differ holds for a row not yet made.
        QTest::newRow("no row, new security password is the default unlock")
            << false << true << QStringList{kDefaultSecurity, kDefaultUnlock, kDefaultUnlock}
            << "The unlock password and the security password must be different!" << QStringList{};
    }

    // What each entry does to the room's row, and that the row holds hashes only.
    void change()
    {
        QFETCH(bool, row);
        QFETCH(bool, securityKind);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        if (row)
            QVERIFY(insertSecurityRow(roomRow(), QStringLiteral("1111"), QStringLiteral("2222")));
        SecurityPasswordDlg dialog;
        dialog.roomId = kRoom;
        dialog.securityKind = securityKind;
        // Called after securityKind is set, because the dialog takes its hint from the kind here.
        dialog.initDlgCtrl();
        QSignalSpy messages(&dialog, &MyDialog::signalsInformation);
        dialog.show();
        dialog.oldField()->setText(typed.at(0));
        dialog.newField()->setText(typed.at(1));
        dialog.confirmField()->setText(typed.at(2));
        dialog.pushButtonOk_clicked();
        QCOMPARE(shown(messages), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
        const QStringList stored = storedPasswords();
        // Must come before the loop, which indexes both lists with the same i. On a mismatch
        // QCOMPARE leaves the function, so after.at(i) stays in range.
        QCOMPARE(stored.size(), after.size());
        for (int i = 0; i < stored.size(); ++i) {
            // The hashes are salted, so they can't be compared with a fixed text. One check makes
            // sure that the value is a hash at all, the next that it belongs to the expected
            // password.
            QVERIFY2(isLockPasswordHash(stored.at(i)), qPrintable(stored.at(i)));
            QVERIFY2(checkLockPassword(after.at(i), stored.at(i)), qPrintable(after.at(i)));
        }
        // A row made by the dialog knows only its room, so its subnet, device and area are 0. The
        // sum tests all three at once; the address in roomRow() would give 1 + 50 + 1 = 52.
        if (!row && message.isEmpty())
            QCOMPARE(dbValueInt(QStringLiteral("select subnet_id+device_id+area_no as s from tbl_security"), {},
                                QStringLiteral("s")),
                     0);
    }

    // The hint follows the kind.
    void hint()
    {
        SecurityPasswordDlg dialog;
        // Read before anything is set: a new dialog is of the unlock kind.
        QCOMPARE(dialog.hintLabel()->text(),
                 QStringLiteral("Please input the old unlock password and new unlock password"));
        dialog.securityKind = true;
        dialog.initDlgCtrl();
        QCOMPARE(dialog.hintLabel()->text(),
                 QStringLiteral("Please input the old security password and new security password"));
    }

    // A change the database refuses is not reported as done.
    void changeNotWritten()
    {
        QVERIFY(insertSecurityRow(roomRow(), QStringLiteral("1111"), QStringLiteral("2222")));
        // Only updates are refused. The old password can still be read and accepted, so the case
        // reaches the write and fails there.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse_update before update on tbl_security begin select raise(abort,'refused'); end")));
        SecurityPasswordDlg dialog;
        dialog.roomId = kRoom;
        dialog.securityKind = true;
        QSignalSpy messages(&dialog, &MyDialog::signalsInformation);
        dialog.show();
        dialog.oldField()->setText(QStringLiteral("2222"));
        dialog.newField()->setText(QStringLiteral("3333"));
        dialog.confirmField()->setText(QStringLiteral("3333"));
        dialog.pushButtonOk_clicked();
        QCOMPARE(shown(messages), QStringList{"Fail to save the new password!"});
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(dialog.isVisible());
        // The security password is at index 1 and must still be the old one. value() gives an
        // empty string for a missing row, so the check then fails instead of reading past the
        // list.
        QVERIFY(checkLockPassword(QStringLiteral("2222"), storedPasswords().value(1)));
    }

    // Rows of older versions hold their passwords in the clear; opening the
    // database hashes them, and they still open the room.
    void clearRowsHashedOnOpen()
    {
        // Written with plain SQL, because insertSecurityRow() stores hashes. The first row has
        // both passwords in the clear; the second has an empty unlock password and the
        // one-character security password 9.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
            "values(1,50,1,'1234','5678',1),(1,51,1,'','9',2)")));
        // Has to be in place before the database is completed, so that the lines logged during the
        // hashing are among those searched below.
        DebugLines debug;
        completeProjectDatabase();
        const QStringList stored = storedPasswords();
        // Two rows of two passwords: indexes 0 and 1 belong to the first row, 2 and 3 to the
        // second.
        QCOMPARE(stored.size(), 4);
        QVERIFY(isLockPasswordHash(stored.at(0)));
        QVERIFY(isLockPasswordHash(stored.at(1)));
        QCOMPARE(stored.at(2), QString());  // nothing to hash: it never opened anything
        QVERIFY(isLockPasswordHash(stored.at(3)));
        QCOMPARE(matchRoomSecurityPassword(kRoom, QStringLiteral("1234")).unlock, true);
        QCOMPARE(matchRoomSecurityPassword(kRoom, QStringLiteral("5678")).security, true);
        // The 9 of the second row is not searched for, as a single digit can turn up in any line.
        for (const QString &line : DebugLines::lines()) {
            QVERIFY2(!line.contains(QLatin1String("1234")) && !line.contains(QLatin1String("5678")),
                     qPrintable(line));
        }
        // A second opening leaves the hashes as they are.
        completeProjectDatabase();
        // Hashing again would use a new salt and change the text, so equal lists show that values
        // already hashed are skipped and the empty one stays empty.
        QCOMPARE(storedPasswords(), stored);
    }

    // The defaults live in the settings as hashes; one written there in the
    // clear is hashed in place and becomes the default.
    void defaultsAreHashedSettings()
    {
        setIniValue(QStringLiteral("security"), QStringLiteral("default_unlock_pwd"), QString());
        // With the setting empty, this call hashes the built-in default and writes it to the
        // settings. The setting must therefore be read after it, and must hold the very text
        // returned, as a second hashing would give another salt.
        const QString hash = defaultSecurityUnlockPasswordHash();
        QString stored;
        iniValue(QStringLiteral("security"), QStringLiteral("default_unlock_pwd"), stored);
        QCOMPARE(stored, hash);
        QVERIFY(isLockPasswordHash(stored));
        QVERIFY(checkLockPassword(kDefaultUnlock, stored));

        setIniValue(QStringLiteral("security"), QStringLiteral("default_unlock_pwd"), QStringLiteral("4242"));
        // This match is what makes the clear 4242 get hashed in the settings, so it has to run
        // before the setting is read back.
        QVERIFY(matchDefaultSecurityPassword(QStringLiteral("4242")).unlock);
        QVERIFY(!matchDefaultSecurityPassword(kDefaultUnlock).unlock);
        iniValue(QStringLiteral("security"), QStringLiteral("default_unlock_pwd"), stored);
        QVERIFY(isLockPasswordHash(stored));
        // Emptied again so that the built-in default applies to whatever runs next; with 4242 left
        // here, a room without a row would no longer open with kDefaultUnlock.
        setIniValue(QStringLiteral("security"), QStringLiteral("default_unlock_pwd"), QString());
    }

    // No typed password reaches a log line, whatever the dialogs are given.
    void noPasswordInLogs()
    {
        QVERIFY(insertSecurityRow(roomRow(), QStringLiteral("1111"), QStringLiteral("2222")));
        DebugLines debug;
        // The three entries take the three ways through the dialog: the unlock password, the
        // security password and one that matches neither.
        for (const QString &typed : {QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("9876")}) {
            SecurityUnlockDlg unlock;
            unlock.roomId = kRoom;
            unlock.allowSecurityPassword = true;
            unlock.passwordField()->setText(typed);
            unlock.pushButtonOk_clicked();
        }
        // A new dialog changes the unlock password, so 1111 is the right old one and the run goes
        // on to store 8765. That way the lines logged while saving are searched too.
        SecurityPasswordDlg change;
        change.roomId = kRoom;
        change.oldField()->setText(QStringLiteral("1111"));
        change.newField()->setText(QStringLiteral("8765"));
        change.confirmField()->setText(QStringLiteral("8765"));
        change.pushButtonOk_clicked();
        for (const QString &line : DebugLines::lines()) {
            for (const char *secret : {"1111", "2222", "9876", "8765"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }
};

// Supplies main() with the application object that the dialogs need. The moc file is included
// after it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(TestSecurityDialogs)
#include "tst_securitydialogs.moc"
