// The project choice of Home's menu bar with the real application on an X screen and
// 5,000 listed projects: it opens on a screenful of rows, the keyboard goes to the last
// project and chooses it, and a drag over the list brings other rows into view, one of
// which a press chooses; a double tap on a row chooses once; a long name ends in an
// ellipsis, and the keyboard's card stays on its row at the list's ends.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/lanrun.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

constexpr int kListed = 5000;
// The projects at the end of the list get a database of their own, so that choosing one
// opens it without the notice for a missing file.
constexpr int kWithDatabase = 60;
// The second project's name, longer than a row has room for; it has a database too.
const QString kLongName =
    QStringLiteral("Harbour Street Office Tower Floors 12 to 18 East Wing Lighting and Climate Control");

QByteArray rowPath(int visible)
{
    return "ProjectSelectDlg/ProjectSelectItem:" + QByteArray::number(visible);
}

} // namespace

class TestProjectChoiceLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

    // How many rows of the choice have a widget on screen.
    int rowWidgets()
    {
        int shown = 0;
        while (m_run.app.command("find " + rowPath(shown)).startsWith("ok"))
            ++shown;
        return shown;
    }

    QByteArray projectLabel() { return m_run.app.command("text MenuBar/QtMaterialLabel:1"); }

    // A key on the first row from the top whose widget is in view: "ok", or the last answer.
    QByteArray keyOnFirstRowInView(const QByteArray &key)
    {
        QByteArray answer;
        for (int i = 0; i < 20 && answer != "ok"; ++i)
            answer = m_run.step("key " + rowPath(i) + ' ' + key);
        return answer;
    }

    // The press on the project's name in the menu bar, until the choice shows its rows.
    QByteArray openChoice()
    {
        const QByteArray pressed = m_run.step("click MenuBar/QtMaterialLabel:1");
        return pressed == "ok" ? m_run.shown(rowPath(0)) : pressed;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        g_appDirPath = m_run.app.applicationDirectory();
        QStringList names{kLongName};
        for (int i = 2; i < kListed; ++i)
            names << QStringLiteral("Project %1").arg(i);
        QVERIFY(addProjects(names));
        QStringList withDatabase{kLongName};
        for (int i = kListed - kWithDatabase; i < kListed; ++i)
            withDatabase << QStringLiteral("Project %1").arg(i);
        for (const QString &name : qAsConst(withDatabase)) {
            const QString folder = g_appDirPath + QStringLiteral("/database/") + name;
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(m_run.app.databasePath(), folder + QLatin1Char('/') + name + QStringLiteral(".db3")));
        }
        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // The choice made a widget for each of 5,000 projects before it showed; now a screenful.
    // End on the keyboard goes to the last project, and Enter on it switches to it.
    void keyboardReachesTheLast()
    {
        QCOMPARE(projectLabel(), QByteArray("ok Home"));
        QCOMPARE(openChoice(), QByteArray("ok"));
        const int screenful = rowWidgets();
        QVERIFY2(screenful > 3 && screenful < 20, qPrintable(QString::number(screenful)));
        QCOMPARE(m_run.grab("project_choice_top"), QByteArray("ok"));

        QCOMPARE(m_run.step("key " + rowPath(0) + " End"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        // Still a screenful, now the end of the list, the last row holding the keyboard's focus.
        const int atEnd = rowWidgets();
        QVERIFY2(atEnd > 3 && atEnd < 20, qPrintable(QString::number(atEnd)));
        QCOMPARE(m_run.grab("project_choice_end"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(atEnd - 1) + " Return"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(projectLabel(), QByteArray("ok Project 4999"), 20000);
        QCOMPARE(currentProjectName(), QStringLiteral("Project 4999"));
    }

    // Opened on the last project, the list is dragged down as a finger drags it: rows above come
    // into view, and a press on one of them switches to its project.
    void dragAndPress()
    {
        if (projectLabel() != "ok Project 4999")
            QSKIP("needs the switch to the last project of the keyboard case");
        QCOMPARE(openChoice(), QByteArray("ok"));
        const QList<QByteArray> canvas = m_run.app.command("find ProjectSelectDlg/QtMaterialCanvas").split(' ');
        QCOMPARE(canvas.value(0), QByteArray("ok"));
        const int width = canvas.value(3).toInt();
        const int height = canvas.value(4).toInt();
        const QByteArray x = QByteArray::number(width / 2);
        QCOMPARE(m_run.step("press ProjectSelectDlg/QtMaterialCanvas " + x + " 10"), QByteArray("ok"));
        for (int y = 30; y <= height - 10; y += 20)
            QCOMPARE(m_run.step("move ProjectSelectDlg/QtMaterialCanvas " + x + ' ' + QByteArray::number(y)),
                     QByteArray("ok"));
        QTest::qWait(300);  // the finger rests before it lifts: a drag, not a flick
        QCOMPARE(m_run.step("release ProjectSelectDlg/QtMaterialCanvas " + x + ' ' + QByteArray::number(height - 10)),
                 QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.grab("project_choice_dragged"), QByteArray("ok"));

        // The top row in view is one that the drag brought in: a press on it switches to it.
        QByteArray pressed;
        for (int i = 0; i < 20 && pressed != "ok"; ++i)
            pressed = m_run.app.command("click " + rowPath(i));
        QCOMPARE(pressed, QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(projectLabel() != "ok Project 4999", 20000);
        const QByteArray chosen = projectLabel();
        QVERIFY2(chosen.startsWith("ok Project 49"), chosen.constData());
        QCOMPARE(currentProjectName(), QString::fromUtf8(chosen.mid(3)));
    }

    void doubleTap_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("reachesTile");
        // The second press of a double tap landed on Home's tile beneath the closed choice.
        QTest::newRow("second press of a double tap") << 120 << false;
        // A tap after the double-click interval is one of its own: it reaches the tile.
        QTest::newRow("a tap of its own after it") << 1500 << true;
    }

    // A double tap on a row chooses its project and closes the choice; its second press goes
    // nowhere, where it used to open the page of Home's tile under the dialog. A second tap
    // after the double-click interval still reaches that tile.
    void doubleTap()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, reachesTile);
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        const QString before = currentProjectName();
        QCOMPARE(openChoice(), QByteArray("ok"));
        // The first row whose middle is in view, other than the current project's.
        QByteArray tapped;
        for (int i = 0; i < 20 && tapped != "ok"; ++i) {
            tapped = m_run.app.command("double-tap " + rowPath(i) + ' ' + QByteArray::number(gapMs));
        }
        QCOMPARE(tapped, QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(currentProjectName() != before, 20000);
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.grab(reachesTile ? "project_choice_late_tap" : "project_choice_double_tap"), QByteArray("ok"));
        if (!reachesTile) {
            // Home, showing the chosen project.
            QCOMPARE(m_run.app.command("find PageHome").left(2), QByteArray("ok"));
            QCOMPARE(projectLabel(), "ok " + currentProjectName().toUtf8());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find PageHome"), QByteArray("missing"), 20000);
            QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        }
    }

    // The current project's long name ends in an ellipsis before its mark, and the keyboard's
    // card stays on the first row after Shift+Tab there and on the last after Tab (where it
    // left the rows); the screenshots are for a person to look at.
    void longNameAndKeyboard()
    {
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openChoice(), QByteArray("ok"));
        QCOMPARE(keyOnFirstRowInView("Home"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(0) + " Down"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(1) + " Return"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(currentProjectName(), kLongName, 20000);

        // Opened on the long-named current project, the second row.
        QCOMPARE(openChoice(), QByteArray("ok"));
        QCOMPARE(m_run.grab("project_choice_long_name"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(0) + " Shift+Tab"), QByteArray("ok"));
        QCOMPARE(m_run.grab("project_choice_shift_tab_first"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(0) + " End"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        const int atEnd = rowWidgets();
        QCOMPARE(m_run.step("key " + rowPath(atEnd - 1) + " Tab"), QByteArray("ok"));
        QCOMPARE(m_run.grab("project_choice_tab_last"), QByteArray("ok"));
        QCOMPARE(m_run.step("key " + rowPath(atEnd - 1) + " Escape"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find ProjectSelectDlg"), QByteArray("missing"), 20000);
        QCOMPARE(currentProjectName(), kLongName);
    }
};

QTEST_GUILESS_MAIN(TestProjectChoiceLan)
#include "tst_projectchoice_lan.moc"
