// The settings menu and the project pages with the real application on an X
// screen: unlocked through the menu bar, a project "Office" is added, its price
// edited, About looked at, and Office deleted again, while the application
// stays on its project "Home" throughout. Then a list of 2,000 projects, walked
// by keyboard and wheel to its middle and its end.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestProjectsLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;

    QByteArray grab(const char *name)
    {
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        return m_run.app.command("grab " + m_run.app.screenshotPath(QLatin1String(name)));
    }

    QString database() const { return m_run.app.applicationDirectory() + QStringLiteral("/database"); }

    QByteArray projectXml() const
    {
        QFile file(database() + QStringLiteral("/project.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void addEditAndDeleteAProject()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString home = m_run.app.databasePath();
        QVERIFY(sqliteRun(home, QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id)"
                                               " values('Hall','room_1',1,1,1);")));
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text MenuBar/QtMaterialLabel:1"), QByteArray("ok Home"));

        // The menu bar's Setting entry asks for the lock password, then shows the menu.
        QCOMPARE(m_run.app.command("click MenuBar/QtMaterialLabel:6"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSetting/SettingItem:6").left(2), QByteArray("ok"));
        QCOMPARE(grab("settings_menu"), QByteArray("ok"));
        // The seven tiles fill one row of the full-screen page, the first as far from the page's left edge
        // as the last from its right edge, and none cut.
        const QRect page = m_run.rectOf("PageSetting");
        const QRect first = m_run.rectOf("PageSetting/SettingItem:0");
        const QRect last = m_run.rectOf("PageSetting/SettingItem:6");
        QCOMPARE(last.top(), first.top());
        const int left = first.left() - page.left();
        const int right = page.right() - last.right();
        const QString ends = QStringLiteral("left %1, right %2 in a page of %3").arg(left).arg(right).arg(page.width());
        QVERIFY2(left > 0 && right > 0 && qAbs(left - right) <= 1, qPrintable(ends));

        // Project Setting: Home alone, without a delete button.
        QCOMPARE(m_run.app.command("click PageSetting/SettingItem:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingProject/ProjectSettingItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageSettingProject/ProjectSettingItem:0/QtMaterialIconButton"),
                 QByteArray("missing"));

        // Add Project "Office".
        QCOMPARE(m_run.app.command("click PageSettingProject/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find ProjectAddDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type ProjectAddDlg/QtMaterialLineEdit Office"), QByteArray("ok"));
        QCOMPARE(grab("project_add"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ProjectAddDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingProject/ProjectSettingItem:1/QtMaterialIconButton").left(2),
                 QByteArray("ok"));
        const QString office = database() + QStringLiteral("/Office/Office.db3");
        QVERIFY(projectXml().contains("<name>Office</name>"));
        QCOMPARE(sqliteRead(office, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("0"));
        QCOMPARE(sqliteRead(home, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("1"));
        QCOMPARE(grab("project_list"), QByteArray("ok"));

        // Its information: the price 0.25, saved, and back on the list.
        QCOMPARE(m_run.app.command("click PageSettingProject/ProjectSettingItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingProjectInformation/QtMaterialLineEdit:4").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageSettingProjectInformation/QtMaterialLineEdit:0"), QByteArray("ok Office"));
        QCOMPARE(m_run.app.command("key PageSettingProjectInformation/QtMaterialLineEdit:1 Ctrl+A"), QByteArray("ok"));
        QTest::qWait(1000);  // a key is answered before it is delivered
        QCOMPARE(m_run.app.command("type PageSettingProjectInformation/QtMaterialLineEdit:1 0.25"), QByteArray("ok"));
        QCOMPARE(grab("project_information"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingProjectInformation/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(projectXml().contains("<electricity_price>0.25</electricity_price>"), 10000);
        QCOMPARE(m_run.app.waitFor("find PageSettingProject/ProjectSettingItem:1").left(2), QByteArray("ok"));

        // About, from the menu.
        QCOMPARE(m_run.app.command("go Setting|Setting||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSetting/SettingItem:6").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSetting/SettingItem:6"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingAbout/QtMaterialLineEdit:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type PageSettingAbout/QtMaterialLineEdit:0 Acme Installations"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("key PageSettingAbout/QtMaterialLineEdit:0 Tab"), QByteArray("ok"));
        QCOMPARE(grab("about"), QByteArray("ok"));
        const auto settings = [this] {
            QFile ini(m_run.app.rootPath() + QStringLiteral("/config/ZEL/VOQ.ini"));
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(settings().contains("about_name=Acme Installations"), 10000);

        // Delete Office after the question: row, entry and folder go; Home stays open.
        QCOMPARE(m_run.app.command("go Project Setting|Project Setting||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageSettingProject/ProjectSettingItem:1/QtMaterialIconButton").left(2),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageSettingProject/ProjectSettingItem:1/QtMaterialIconButton"),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find ZELMessageBox/QtMaterialFlatButton:1").left(2), QByteArray("ok"));
        QCOMPARE(grab("project_delete_question"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(database() + QStringLiteral("/Office")), 10000);
        // The folder goes before the entry, so the entry may still be on its way out.
        QTRY_VERIFY_WITH_TIMEOUT(!projectXml().contains("<name>Office</name>"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find PageSettingProject/ProjectSettingItem:1").left(2),
                                  QByteArray("mi"), 10000);
        QVERIFY(projectXml().contains("<current>\n        <name>Home</name>"));
        QCOMPARE(m_run.app.command("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text MenuBar/QtMaterialLabel:1"), QByteArray("ok Home"));
        // Home's own file was never touched by the new project.
        QCOMPARE(sqliteRead(home, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("1"));
        m_run.app.stop();
    }

    // The page made a widget for each of thousands of projects; now it makes them for the
    // rows in view, and PageDown, the wheel and End on the scroll bar reach the middle
    // and the end, where a row is ticked and opens its project as before.
    void longListOnScreen()
    {
        // Run alone, it makes the installation and the screen itself.
        if (!QFile::exists(m_run.app.databasePath()))
            QVERIFY(m_run.app.createProjectDatabase());
        if (m_display.isEmpty())
            m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
        g_appDirPath = m_run.app.applicationDirectory();
        QStringList names;
        for (int i = 1; i < 2000; ++i)
            names << QStringLiteral("Project %1").arg(i);
        QVERIFY(addProjects(names));
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(m_run.step("go Project Setting|Project Setting||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("UnlockDlg/QtMaterialLineEdit"), QByteArray("ok"));
        QCOMPARE(m_run.step("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(m_run.step("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageSettingProject/ProjectSettingItem:0/QtMaterialLabel:0"),
                 QByteArray("ok Home"));
        // A screenful of rows has widgets, not 2,000.
        QCOMPARE(m_run.app.command("find PageSettingProject/ProjectSettingItem:30"), QByteArray("missing"));
        QCOMPARE(grab("project_list_long_top"), QByteArray("ok"));

        // The last row with a widget lies below the view: the wheel brings it in, and its tick takes a click.
        int last = 0;
        while (m_run.app.command("find PageSettingProject/ProjectSettingItem:" + QByteArray::number(last + 1))
                   .startsWith("ok"))
            ++last;
        const QByteArray below = "PageSettingProject/ProjectSettingItem:" + QByteArray::number(last);
        const QByteArray belowName = m_run.app.command("text " + below + "/QtMaterialLabel:0");
        QCOMPARE(m_run.step("scroll " + below), QByteArray("ok"));
        // A notch moves three rows: those that left the view above took their widgets, and
        // the row brought in is found again by its name.
        QByteArray brought;
        for (int i = 0; brought.isEmpty(); ++i) {
            const QByteArray path = "PageSettingProject/ProjectSettingItem:" + QByteArray::number(i);
            const QByteArray shown = m_run.app.command("text " + path + "/QtMaterialLabel:0");
            if (!shown.startsWith("ok"))
                break;
            if (shown == belowName)
                brought = path;
        }
        QVERIFY2(!brought.isEmpty(), belowName.constData());
        QCOMPARE(m_run.step("click " + brought + "/QtMaterialCheckBox"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text " + brought + "/QtMaterialLabel:0"), belowName);

        // The keyboard pages on to the middle of the list.
        for (int i = 0; i < 95; ++i)
            QCOMPARE(m_run.step("key PageSettingProject/QtMaterialCanvas PgDown"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        const QByteArray middle = m_run.app.command("text PageSettingProject/ProjectSettingItem:1/QtMaterialLabel:0");
        const int shownNumber = middle.mid(int(qstrlen("ok Project "))).toInt();
        QVERIFY2(shownNumber > 900 && shownNumber < 1100, middle.constData());
        QCOMPARE(grab("project_list_long_middle"), QByteArray("ok"));

        // End on the scroll bar shows the last project, whose row opens its information.
        QCOMPARE(m_run.step("key PageSettingProject/QtMaterialScrollBar End"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        last = 0;
        while (m_run.app.command("find PageSettingProject/ProjectSettingItem:" + QByteArray::number(last + 1))
                   .startsWith("ok"))
            ++last;
        const QByteArray end = "PageSettingProject/ProjectSettingItem:" + QByteArray::number(last);
        QCOMPARE(m_run.app.command("text " + end + "/QtMaterialLabel:0"), QByteArray("ok Project 1999"));
        QCOMPARE(m_run.step("click " + end + "/QtMaterialCheckBox"), QByteArray("ok"));
        QCOMPARE(grab("project_list_long_end"), QByteArray("ok"));
        QCOMPARE(m_run.step("click " + end), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageSettingProjectInformation/QtMaterialLineEdit:4"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text PageSettingProjectInformation/QtMaterialLineEdit:0"),
                 QByteArray("ok Project 1999"));

        // Back on the long list, a project deleted after the question: its row goes from the
        // list, the rows below move up, and its entry and folder go too.
        QCOMPARE(m_run.step("go Project Setting|Project Setting||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem:2"), QByteArray("ok"));
        const QByteArray doomed = "PageSettingProject/ProjectSettingItem:2";
        const QByteArray doomedName = m_run.app.command("text " + doomed + "/QtMaterialLabel:0").mid(3);
        QVERIFY(doomedName.startsWith("Project "));
        QCOMPARE(m_run.step("scroll " + doomed + "/QtMaterialIconButton"), QByteArray("ok"));
        QCOMPARE(m_run.step("click " + doomed + "/QtMaterialIconButton"), QByteArray("ok"));
        QCOMPARE(m_run.shown("ZELMessageBox/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!projectXml().contains("<name>" + doomedName + "</name>"), 10000);
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QVERIFY(!QFileInfo::exists(m_run.app.applicationDirectory() + "/database/" + doomedName));
        for (int i = 0;; ++i) {
            const QByteArray shown =
                m_run.app.command("text PageSettingProject/ProjectSettingItem:" + QByteArray::number(i) + "/QtMaterialLabel:0");
            if (!shown.startsWith("ok"))
                break;
            QVERIFY2(shown.mid(3) != doomedName, shown.constData());
        }
        QCOMPARE(grab("project_list_long_deleted"), QByteArray("ok"));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestProjectsLan)
#include "tst_projects_lan.moc"
