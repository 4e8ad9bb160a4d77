#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/networkstyledlg.h"
#include "frame/networkstyleitem.h"
#include "frame/projectselectdlg.h"
#include "frame/projectselectitem.h"
#include "frame/unlockdlg.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialsnackbar.h"
#include "tests/support/modaldialog.h"
#include "storage/projectlist.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QDialog::DialogCode)

namespace {

template <class Item>
QList<Item *> rowsOf(QWidget *dialog)
{
    QList<Item *> rows = dialog->findChildren<Item *>();
    std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return rows;
}

} // namespace

class TestChoiceDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_appDir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        g_appDirPath = m_appDir.path();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
    }

    void networkStyleMarks_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("marked");
        QTest::newRow("local network") << 0 << 0;
        QTest::newRow("cloud server") << 1 << 1;
        QTest::newRow("DNS server") << 2 << 2;
        QTest::newRow("unknown value marks none") << 7 << -1;
    }

    // The three styles in their order, the one in use marked.
    void networkStyleMarks()
    {
        QFETCH(int, inUse);
        QFETCH(int, marked);
        NetworkStyleDlg dialog;
        dialog.netStyle = NetStyle(inUse);
        dialog.loadItems();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(400, 240));
        const QList<NetworkStyleItem *> rows = rowsOf<NetworkStyleItem>(&dialog);
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(int(rows[i]->style()), i);
            QCOMPARE(rows[i]->isSelected(), i == marked);
            QCOMPARE(rows[i]->height(), 40);
        }
    }

    void networkStyleChoice_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("press"); // -1: the close icon
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::addColumn<int>("style");
        QTest::newRow("another style") << 0 << 1 << QDialog::Accepted << 1;
        QTest::newRow("the style in use") << 2 << 2 << QDialog::Accepted << 2;
        QTest::newRow("closed") << 1 << -1 << QDialog::Rejected << 1;
    }

    // The first press on a tile accepts with its style, also the one in use; closing leaves the preset.
    void networkStyleChoice()
    {
        QFETCH(int, inUse);
        QFETCH(int, press);
        QFETCH(QDialog::DialogCode, result);
        QFETCH(int, style);
        NetworkStyleDlg dialog;
        dialog.netStyle = NetStyle(inUse);
        dialog.loadItems();
        whenModal<NetworkStyleDlg>([press](NetworkStyleDlg *shown) {
            if (press < 0)
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
            else
                QTest::mouseClick(rowsOf<NetworkStyleItem>(shown).at(press), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(result));
        QCOMPARE(int(dialog.netStyle), style);
    }

    // Every listed project is a row in file order, the current one marked; a press accepts with its name.
    void projectSelect()
    {
        QVERIFY(createProjectXml());
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(addProject(QStringLiteral("Villa")));
        QVERIFY(setCurrentProject(QStringLiteral("Office")));

        ProjectSelectDlg dialog;
        dialog.projectName = QStringLiteral("Office");
        dialog.loadProjects();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<ProjectSelectItem *> rows = rowsOf<ProjectSelectItem>(&dialog);
        QCOMPARE(rows.size(), 3);
        QStringList names;
        for (ProjectSelectItem *row : rows) {
            names << row->projectName();
            QCOMPARE(row->isSelected(), row->projectName() == QStringLiteral("Office"));
        }
        QCOMPARE(names, (QStringList{"Home", "Office", "Villa"}));
        dialog.hide();

        whenModal<ProjectSelectDlg>([](ProjectSelectDlg *shown) {
            QTest::mouseClick(rowsOf<ProjectSelectItem>(shown).at(2), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectName, QStringLiteral("Villa"));
        // The dialog only reports; the current project is still the same.
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
    }

    // Closing reports nothing and changes nothing.
    void projectSelectClosed()
    {
        QVERIFY(createProjectXml());
        ProjectSelectDlg dialog;
        dialog.projectName = QStringLiteral("Home");
        dialog.loadProjects();
        QCOMPARE(rowsOf<ProjectSelectItem>(&dialog).size(), 1);
        QVERIFY(rowsOf<ProjectSelectItem>(&dialog).at(0)->isSelected());
        whenModal<ProjectSelectDlg>([](ProjectSelectDlg *shown) {
            QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.projectName, QStringLiteral("Home"));
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("right password") << "kwn350" << "kwn350" << "";
        QTest::newRow("empty entry") << "kwn350" << "" << "Please input the unlock password!";
        QTest::newRow("letter case differs") << "kwn350" << "KWN350" << "Password error!";
        QTest::newRow("trailing blank") << "kwn350" << "kwn350 " << "Password error!";
        QTest::newRow("changed password opens") << "s3cret" << "s3cret" << "";
        QTest::newRow("old default no longer opens") << "s3cret" << "kwn350" << "Password error!";
    }

    // Only the stored password opens; a wrong try keeps the dialog open with its message.
    void unlock()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        g_lockPassword = hashLockPassword(password);
        UnlockDlg dialog;
        QString shownMessage;
        bool stayedOpen = false;
        whenModal<UnlockDlg>([&](UnlockDlg *shown) {
            auto *field = shown->findChild<QtMaterialLineEdit *>(QStringLiteral("password"));
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, typed);
            QTest::mouseClick(shown->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm")), Qt::LeftButton);
            stayedOpen = shown->isVisible();
            shownMessage = shown->snackbar()->messages().value(0);
            if (stayedOpen)
                QTest::mouseClick(shown->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel")), Qt::LeftButton);
        });
        const int result = dialog.exec();
        QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(shownMessage, message);
    }

    // The close icon refuses like Cancel.
    void unlockClosed()
    {
        g_lockPassword = hashLockPassword(QStringLiteral("kwn350"));
        UnlockDlg dialog;
        whenModal<UnlockDlg>([](UnlockDlg *shown) {
            QTest::keyClicks(shown->findChild<QtMaterialLineEdit *>(), QStringLiteral("kwn350"));
            QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.height(), 210);
    }
};

QTEST_MAIN(TestChoiceDialogs)
#include "tst_choicedialogs.moc"
