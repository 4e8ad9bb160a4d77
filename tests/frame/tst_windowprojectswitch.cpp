// Switching the project from the menu bar: the project picker, a database file
// that is no project database (kept aside, the user told), and the link that
// reopens for the new project.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/mainwindow.h"
#include "frame/menubar.h"
#include "frame/projectselectdlg.h"
#include "frame/projectselectitem.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "tests/support/modaldialog.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "storage/sqlvalues.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray kJunk = QByteArrayLiteral("not a database, but the user's only copy of something");

} // namespace

class TestWindowProjectSwitch : public QObject
{
    Q_OBJECT

private:
    MainWindow *m_window = nullptr;
    QStringList m_events;
    QObject *m_listener = nullptr;

    QtMaterialLabel *label(const char *name) const
    {
        return m_window->navigationBar()->findChild<QtMaterialLabel *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        g_appDirPath = QCoreApplication::applicationDirPath();
        MainWindow::setLoginInterval(20);
        g_hostIp = QStringLiteral("127.0.0.1");
        g_retainDays = QStringLiteral("30");
    }

    void init()
    {
        g_cppSQLite3DB.close();
        QDir(databaseFolderPath()).removeRecursively();
        initDatabase();

        // A broken file where a project's database should be, and a sound project.
        QVERIFY(addProject(QStringLiteral("Broken")));
        QVERIFY(QDir().mkpath(projectFolderPath(QStringLiteral("Broken"))));
        QFile broken(projectDatabasePath(QStringLiteral("Broken")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(kJunk);
        broken.close();
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(QDir().mkpath(projectFolderPath(QStringLiteral("Office"))));
        createProjectDatabase(projectDatabasePath(QStringLiteral("Office")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_room(room_name) values('Desk')")));
        createTables(projectDatabasePath(QStringLiteral("Home")));

        m_events.clear();
        m_listener = new QObject;
        connect(&g_broadcastSocket, &BroadcastSocket::signalsProjectStateChanged, m_listener,
                [this](const QString &name) { m_events << QStringLiteral("project ") + name; });
        connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged, m_listener,
                [this](bool up) { m_events << (up ? QStringLiteral("up") : QStringLiteral("down")); });
        connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen, m_listener,
                [this] { m_events << QStringLiteral("open"); });
        m_window = new MainWindow;
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Started, and logged in on the local network.
        QTRY_COMPARE(m_events.last(), QStringLiteral("up"));
        m_events.clear();
    }

    void cleanup()
    {
        delete m_listener;
        delete m_window;
        m_window = nullptr;
    }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    void choice_data()
    {
        QTest::addColumn<QString>("press"); // empty: the close icon; "key ...": keys on the focused row
        QTest::addColumn<QString>("current");
        QTest::newRow("another project") << "Office" << "Office";
        QTest::newRow("the current project") << "Home" << "Home";
        QTest::newRow("closed") << "" << "Home";
        QTest::newRow("the keyboard: End and Enter") << "key End Return" << "Office";
        QTest::newRow("the keyboard: Enter alone") << "key Return" << "Home";
    }

    // Another project is opened and announced, and the link reopens for it; the current one or a
    // closed picker changes nothing and reopens nothing. The keyboard chooses as a press does.
    void choice()
    {
        QFETCH(QString, press);
        QFETCH(QString, current);
        whenModal<ProjectSelectDlg>([press](ProjectSelectDlg *shown) {
            if (press.isEmpty()) {
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
                return;
            }
            if (press.startsWith(QLatin1String("key "))) {
                // The keyboard starts on the current project's row.
                const bool onRow = QTest::qWaitFor(
                    [] { return qobject_cast<ProjectSelectItem *>(QApplication::focusWidget()) != nullptr; });
                for (const QString &key : press.mid(4).split(QLatin1Char(' '))) {
                    if (onRow && shown->isVisible())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key(QKeySequence::fromString(key)[0]));
                }
                if (shown->isVisible())
                    shown->reject();
                QVERIFY(onRow);
                return;
            }
            for (ProjectSelectItem *row : shown->findChildren<ProjectSelectItem *>()) {
                if (row->projectName() == press)
                    QTest::mouseClick(row, Qt::LeftButton);
            }
        });
        QTest::mouseClick(label("projectName"), Qt::LeftButton);

        QCOMPARE(currentProjectName(), current);
        QCOMPARE(label("projectName")->text(), current);
        if (current == QLatin1String("Home")) {
            QVERIFY(m_events.isEmpty());
            return;
        }
        QCOMPARE(m_events, QStringList({"project Office", "down", "open"}));
        QString room;
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room"), {}, QStringLiteral("room_name"), room));
        QCOMPARE(room, QStringLiteral("Desk"));
        // The new project's link logs in again.
        QTRY_COMPARE(m_events.last(), QStringLiteral("up"));
    }

    // A file that is no project database is kept aside under a new name, the user is told which
    // project, what is wrong and where the file went, and the project opens with a fresh database.
    void brokenDatabase()
    {
        QString told;
        whenModal<ProjectSelectDlg>([](ProjectSelectDlg *shown) {
            for (ProjectSelectItem *row : shown->findChildren<ProjectSelectItem *>()) {
                if (row->projectName() == QLatin1String("Broken"))
                    QTest::mouseClick(row, Qt::LeftButton);
            }
        });
        whenModal<ZELMessageBox>([&told](ZELMessageBox *box) {
            told = box->findChild<QtMaterialLabel *>(QStringLiteral("text"))->text();
            // Room for the cause and the kept file's name.
            QCOMPARE(box->size(), QSize(600, 260));
            QTest::mouseClick(box->findChild<QtMaterialFlatButton *>(QStringLiteral("ok")), Qt::LeftButton);
        });
        QTest::mouseClick(label("projectName"), Qt::LeftButton);

        const QStringList kept = QDir(projectFolderPath(QStringLiteral("Broken")))
                                     .entryList({QStringLiteral("Broken.db3.broken-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile backup(projectFolderPath(QStringLiteral("Broken")) + QLatin1Char('/') + kept.first());
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), kJunk);
        QVERIFY(told.startsWith(QStringLiteral("Illegally formatted databases,the database will be formatted!")));
        QVERIFY(told.contains(kept.first()));
        QVERIFY2(told.contains(QStringLiteral("\"Broken\" could not be opened: the file is not a database")),
                 qPrintable(told));

        QVERIFY(isProjectDatabase(projectDatabasePath(QStringLiteral("Broken"))));
        QCOMPARE(currentProjectName(), QStringLiteral("Broken"));
        QCOMPARE(label("projectName")->text(), QStringLiteral("Broken"));
        QCOMPARE(m_events.mid(0, 3), QStringList({"project Broken", "down", "open"}));
        QTRY_COMPARE(m_events.last(), QStringLiteral("up"));
    }
};

QTEST_MAIN(TestWindowProjectSwitch)
#include "tst_windowprojectswitch.moc"
