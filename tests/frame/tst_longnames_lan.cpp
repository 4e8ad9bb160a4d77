// Long names with the real application on a 1920 x 1080 X screen: a current project named by
// 200 letters, a room by 400 and one by a long right-to-left name. The main window stays as
// wide as the screen on Home, on each room's page and back on Home, with Home, Exit and the
// rest of the menu bar on it; the names end in an ellipsis. Screenshots for the eye.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString letters(const QString &words, int count)
{
    return words.repeated(count / words.size() + 1).left(count);
}

const QString kProject = letters(QStringLiteral("HarbourStreetOfficeTower"), 200);
const QString kRoom = letters(QStringLiteral("conferenceroomeastwing"), 400);
// "Meeting room of the north wing" in Hebrew, again and again.
const QString kHebrewRoom =
    QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa "
                      "\xd7\x91\xd7\x90\xd7\x92\xd7\xa3 \xd7\x94\xd7\xa6\xd7\xa4\xd7\x95\xd7\xa0\xd7\x99 ")
        .repeated(12)
        .trimmed();

} // namespace

class TestLongNamesLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    // The width of what the path names, or -1.
    int widthOf(const QByteArray &path)
    {
        const QList<QByteArray> found = m_run.app.command("find " + path).split(' ');
        return found.value(0) == "ok" ? found.value(3).toInt() : -1;
    }

    // The main window is the screen's width (in the application's pixels), and the menu bar's icons lie on the screen.
    void keepsToTheScreen(const char *where)
    {
        const QList<QByteArray> screen = m_run.app.command("screen").split(' ');
        QCOMPARE(screen.value(0), QByteArray("ok"));
        const int width = screen.value(1).toInt();
        QVERIFY(width > 0);
        QCOMPARE(widthOf("MainWindow"), width);
        QCOMPARE(widthOf("MenuBar"), width);
        const QList<QByteArray> exit = m_run.app.command("find MenuBar/QtMaterialIconButton").split(' ');
        QVERIFY2(exit.value(0) == "ok", where);
        QVERIFY2(exit.value(1).toInt() + exit.value(3).toInt() <= width, where);
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        g_appDirPath = m_run.app.applicationDirectory();
        QVERIFY(addProject(kProject));
        const QString folder = g_appDirPath + QStringLiteral("/database/") + kProject;
        QVERIFY(QDir().mkpath(folder));
        const QString database = folder + QLatin1Char('/') + kProject + QStringLiteral(".db3");
        QVERIFY(QFile::copy(m_run.app.databasePath(), database));
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'%1','room_1'),"
            "(2,1,1,'%2','room_2');").arg(kRoom, kHebrewRoom)));
        QVERIFY(setCurrentProject(kProject));
        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // A project named by 200 letters made the window 2,465 px wide: Home, Message, Log and Exit
    // lay off a 1,844 px screen. The label still names the whole project.
    void longProjectOnHome()
    {
        QCOMPARE(m_run.app.command("text MenuBar/QtMaterialLabel:1"), "ok " + kProject.toUtf8());
        keepsToTheScreen("Home");
        QCOMPARE(m_run.grab("long_project_home"), QByteArray("ok"));
    }

    void roomPage_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("shot");
        // A room named by 400 letters made the window 4,770 px wide once its page opened.
        QTest::newRow("400 letters") << 0 << "long_room_page";
        // A right-to-left name is cut at its end, its left as drawn.
        QTest::newRow("right to left") << 1 << "long_rtl_room_page";
    }

    // A room's page keeps the window to the screen, and leaves it so: back on Home it is as wide.
    void roomPage()
    {
        QFETCH(int, room);
        QFETCH(QString, shot);
        QCOMPARE(m_run.steps({"click PageHome/HomeManagerRoomsIconItem"}), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageRooms/ManagerItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.grab(qPrintable(QStringLiteral("long_rooms"))), QByteArray("ok"));
        QCOMPARE(m_run.step("click PageRooms/ManagerItem:" + QByteArray::number(room)), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageRoomOperate"), QByteArray("ok"));
        keepsToTheScreen("the room's page");
        QCOMPARE(m_run.grab(qPrintable(shot)), QByteArray("ok"));
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        keepsToTheScreen("Home after the room");
    }
};

QTEST_MAIN(TestLongNamesLan)
#include "tst_longnames_lan.moc"
