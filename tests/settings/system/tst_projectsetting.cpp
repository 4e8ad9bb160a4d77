// The project list: its rows, the navigation to a project's properties, the
// delete with its question and its guards, the hand-over to the transfer
// dialogs, and a list of thousands that costs what a screenful does while the
// keyboard and the wheel still reach every row.

#include "core/broadcastsocket.h"
#include "frame/windowedrows.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialiconbutton.h"
#include "settings/system/pagesettingproject.h"
#include "settings/system/projectsettingitem.h"
#include "storage/databasestartup.h"
#include "storage/projectlifecycle.h"
#include "tests/settings/system/projectsfixture.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QStringList rowNames(const PageSettingProject &page)
{
    QStringList names;
    for (ProjectSettingItem *row : page.rows())
        names << row->projectName() + (row->deleteButton() ? QString() : QStringLiteral("*"));
    return names;
}

ProjectSettingItem *rowOf(const PageSettingProject &page, const QString &name)
{
    for (ProjectSettingItem *row : page.rows()) {
        if (row->projectName() == name)
            return row;
    }
    return nullptr;
}

// A project as the add dialog leaves it: entry, folder and a file in it.
bool addListedProject(const QString &name)
{
    const QString folder = projectFolderPath(name);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".db3"));
    return addProject(name) && QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Lists "Project 1" .. "Project <count - 1>" after Home.
bool listProjects(int count)
{
    QStringList names;
    for (int i = 1; i < count; ++i)
        names << QStringLiteral("Project %1").arg(i);
    return addProjects(names);
}

QScrollBar *listBar(const PageSettingProject &page)
{
    return page.findChild<QtMaterialCanvas *>()->verticalScrollBar();
}

// The row widget lies whole inside the list's viewport.
bool wholeInView(const PageSettingProject &page, const QWidget *row)
{
    const QWidget *viewport = page.findChild<QtMaterialCanvas *>()->viewport();
    return row && row->isVisible() && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
}

// The row widgets the page holds, once those it dropped are gone.
int rowWidgets(const PageSettingProject &page)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return page.findChildren<ProjectSettingItem *>().size();
}

// One notch of the mouse wheel over the list, away from its top.
void wheelDown(const PageSettingProject &page)
{
    QWidget *viewport = page.findChild<QtMaterialCanvas *>()->viewport();
    const QPoint at = viewport->rect().center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

} // namespace

class TestProjectSetting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageSettingProject> m_page;
    QStringList m_questions;
    bool m_answer = true;

    void openPage()
    {
        m_page = std::make_unique<PageSettingProject>(QStringLiteral("Project Setting"),
                                                      QStringLiteral("Project Setting"));
        m_page->setDeleteQuestion([this](const QString &text) {
            m_questions << text;
            return m_answer;
        });
        m_page->resize(1000, 700);
        m_page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
    }

    void reenter()
    {
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        QVERIFY(addListedProject(QStringLiteral("Office")));
        QVERIFY(addListedProject(QStringLiteral("Villa")));
        m_questions.clear();
        m_answer = true;
        openPage();
    }

    void cleanup() { m_page.reset(); }

    // One row per project in file order; only the current project's row lacks the delete button.
    void rowsOnEntry()
    {
        QCOMPARE(rowNames(*m_page), (QStringList{"Home*", "Office", "Villa"}));
        // A project added elsewhere shows on the next entry.
        QVERIFY(addProject(QStringLiteral("Lab")));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(rowNames(*m_page), (QStringList{"Home*", "Office", "Villa", "Lab"}));
    }

    // Every row, the current one too, opens its properties with the name as first parameter.
    void rowOpensInformation()
    {
        QSignalSpy go(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        for (const QString &name : {QStringLiteral("Home"), QStringLiteral("Office")}) {
            emit rowOf(*m_page, name)->signalsPressed();
            QCOMPARE(go.takeFirst(), (QVariantList{"Project Information", "Project Information", name, QString()}));
        }
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel keeps all") << false;
        QTest::newRow("ok removes row, entry and folder") << true;
    }

    // A project is a whole database: it goes only after an Ok, and then completely.
    void deleteAnswers()
    {
        QFETCH(bool, ok);
        m_answer = ok;
        const QString folder = projectFolderPath(QStringLiteral("Office"));
        rowOf(*m_page, QStringLiteral("Office"))->deleteButton()->click();
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(m_questions.first().contains(QStringLiteral("Office")));
        QCOMPARE(projectExists(QStringLiteral("Office")), !ok);
        QCOMPARE(QDir(folder).exists(), !ok);
        QCOMPARE(rowNames(*m_page),
                 ok ? (QStringList{"Home*", "Villa"}) : (QStringList{"Home*", "Office", "Villa"}));
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QVERIFY(QFile::exists(projectDatabasePath(QStringLiteral("Home"))));
    }

    // A delete read project.xml four times (two checks, the change, the page's reload): with
    // thousands of projects each read held the window tens of milliseconds. It reads it once.
    void deleteReadsTheListOnce()
    {
        ListReads reads;
        rowOf(*m_page, QStringLiteral("Office"))->deleteButton()->click();
        QCOMPARE(reads.count(), 1);
        QVERIFY(!projectExists(QStringLiteral("Office")));
        QCOMPARE(rowNames(*m_page), (QStringList{"Home*", "Villa"}));
    }

    // The page is not read again after a delete: the rows below the deleted one move up a place,
    // each with its own widget, and the ticks clear as after every change of the list.
    void deleteInALongList()
    {
        QVERIFY(listProjects(2000));
        reenter();
        m_page->rowList()->scrollTo(1000);
        QVERIFY(rowOf(*m_page, QStringLiteral("Project 998")));
        const QPointer<ProjectSettingItem> above = rowOf(*m_page, QStringLiteral("Project 997"));
        const QPointer<ProjectSettingItem> below = rowOf(*m_page, QStringLiteral("Project 999"));
        QVERIFY(above && below);
        below->checkBox()->setChecked(true);
        const int scrolled = listBar(*m_page)->value();

        rowOf(*m_page, QStringLiteral("Project 998"))->deleteButton()->click();
        QVERIFY(!rowOf(*m_page, QStringLiteral("Project 998")));
        QCOMPARE(rowOf(*m_page, QStringLiteral("Project 997")), above.data());
        QCOMPARE(rowOf(*m_page, QStringLiteral("Project 999")), below.data());
        QCOMPARE(m_page->rowList()->indexOf(below), m_page->rowList()->indexOf(above) + 1);
        QVERIFY(!below->isChecked());
        QCOMPARE(listBar(*m_page)->value(), scrolled);
        QCOMPARE(m_page->rowList()->count(), 2002 - 1);
        QStringList listed;
        QVERIFY(projectNames(listed));
        QCOMPARE(listed.size(), 2001);
        QCOMPARE(listed.at(m_page->rowList()->indexOf(below)), QStringLiteral("Project 999"));
    }

    // The project used to vanish from the list with its folder half there; now
    // the entry stays, the user is told, and a second try completes the delete.
    void halfRemovedFolderKeepsEntry()
    {
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        const QString folder = projectFolderPath(QStringLiteral("Office"));
        m_page->setFolderRemover([](const QString &path) {
            QFile::remove(path + QStringLiteral("/Office.db3"));
            return false;
        });
        const QByteArray before = projectXml();
        rowOf(*m_page, QStringLiteral("Office"))->deleteButton()->click();
        QCOMPARE(info.count(), 1);
        QVERIFY(info.first().first().toString().contains(QStringLiteral("could not be removed")));
        QCOMPARE(projectXml(), before);
        QCOMPARE(rowNames(*m_page), (QStringList{"Home*", "Office", "Villa"}));

        m_page->setFolderRemover(nullptr);
        rowOf(*m_page, QStringLiteral("Office"))->deleteButton()->click();
        QVERIFY(!projectExists(QStringLiteral("Office")));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The folder is gone but project.xml cannot be written: said, and the row stays for another try.
    void unwritableListIsReported()
    {
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        {
            const NoFileGrowth full;
            rowOf(*m_page, QStringLiteral("Office"))->deleteButton()->click();
        }
        QCOMPARE(info.count(), 1);
        QVERIFY(info.first().first().toString().contains(QStringLiteral("project list could not be written")));
        QVERIFY(projectExists(QStringLiteral("Office")));
        QCOMPARE(rowNames(*m_page), (QStringList{"Home*", "Office", "Villa"}));
    }

    // Upload hands the checked names in list order; with none checked it only asks for one.
    void uploadHandsCheckedNames()
    {
        QStringList handed;
        int uploads = 0;
        m_page->setUploadDialog([&](const QStringList &names) {
            handed = names;
            ++uploads;
        });
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        m_page->pushButtonUpload_clicked();
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("Please select database!"));
        QCOMPARE(uploads, 0);

        rowOf(*m_page, QStringLiteral("Villa"))->checkBox()->setChecked(true);
        rowOf(*m_page, QStringLiteral("Home"))->checkBox()->setChecked(true);
        m_page->pushButtonUpload_clicked();
        QCOMPARE(uploads, 1);
        QCOMPARE(handed, (QStringList{"Home", "Villa"}));
        // No reload afterwards: the marks stay.
        QVERIFY(rowOf(*m_page, QStringLiteral("Villa"))->isChecked());
    }

    void downloadReload_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::newRow("nothing imported") << false;
        QTest::newRow("projects imported") << true;
    }

    // The list is rebuilt after a download only when it imported projects.
    void downloadReload()
    {
        QFETCH(bool, imported);
        rowOf(*m_page, QStringLiteral("Villa"))->checkBox()->setChecked(true);
        m_page->setDownloadDialog([imported] { return imported && addProject(QStringLiteral("Lab")); });
        m_page->pushButtonDownload_clicked();
        QCOMPARE(rowNames(*m_page).size(), imported ? 4 : 3);
        QCOMPARE(rowOf(*m_page, QStringLiteral("Villa"))->isChecked(), !imported);
    }

    void addReload_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }

    // An accepted add dialog shows the new project last. The page read the whole list again
    // after it: with thousands of projects tens of milliseconds more on the window. Now the
    // dialog's own entry is the one read.
    void addReload()
    {
        QFETCH(bool, accepted);
        m_page->setAddDialog([accepted] {
            return addProject(QStringLiteral("Lab")) && accepted ? QStringLiteral("Lab") : QString();
        });
        ListReads reads;
        m_page->pushButtonAddProject_clicked();
        QCOMPARE(rowNames(*m_page).contains(QStringLiteral("Lab")), accepted);
        QCOMPARE(rowNames(*m_page).last(), accepted ? QStringLiteral("Lab") : QStringLiteral("Villa"));
        QCOMPARE(reads.count(), 1);
    }

    // Entry made a widget, with its own event filters, for every project: 2,000 of them
    // took seconds and 5,000 minutes. Only the rows in view get one, and the bar still
    // reaches the last project.
    void longListMakesRowsInViewOnly()
    {
        QVERIFY(listProjects(1998));
        reenter();
        const QWidget *viewport = m_page->findChild<QtMaterialCanvas *>()->viewport();
        const int inView = viewport->height() / (m_page->rows().first()->height() + 20) + 3;
        QVERIFY2(rowWidgets(*m_page) <= inView, qPrintable(QString::number(rowWidgets(*m_page))));
        QCOMPARE(m_page->rows().first()->projectName(), QStringLiteral("Home"));

        listBar(*m_page)->setValue(listBar(*m_page)->maximum());
        QVERIFY(rowWidgets(*m_page) <= inView);
        ProjectSettingItem *last = m_page->rows().last();
        QCOMPARE(last->projectName(), QStringLiteral("Project 1997"));
        QVERIFY(wholeInView(*m_page, last));
    }

    void refreshKeepsUnchangedRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("one added") << "add Lab" << QStringList{"Home*", "Office", "Villa", "Lab"}
                                   << QStringList{"Home", "Office", "Villa"};
        QTest::newRow("one removed") << "remove Office" << QStringList{"Home*", "Villa"}
                                     << QStringList{"Home", "Villa"};
        // The delete button comes and goes with the current project: those two rows are new.
        QTest::newRow("current switched") << "current Office" << QStringList{"Home", "Office*", "Villa"}
                                          << QStringList{"Villa"};
    }

    // Each entry rebuilt every row; now a row whose project is still listed alike keeps its widget.
    void refreshKeepsUnchangedRows()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, kept);
        QHash<QString, QPointer<ProjectSettingItem>> before;
        for (ProjectSettingItem *row : m_page->rows())
            before.insert(row->projectName(), row);
        rowOf(*m_page, QStringLiteral("Villa"))->checkBox()->setChecked(true);

        const QString verb = change.section(QLatin1Char(' '), 0, 0);
        const QString name = change.section(QLatin1Char(' '), 1);
        QVERIFY(verb == QLatin1String("add")      ? addProject(name)
                : verb == QLatin1String("remove") ? removeProject(name)
                                                  : setCurrentProject(name));
        reenter();
        QCOMPARE(rowNames(*m_page), listed);
        for (const QString &project : before.keys())
            QCOMPARE(rowOf(*m_page, project) == before.value(project).data(), kept.contains(project));
        // Every reload clears the ticks, kept rows too.
        QVERIFY(!rowOf(*m_page, QStringLiteral("Villa"))->isChecked());
    }

    // Rows come and go as the list scrolls: a tick belongs to its project, not to a
    // widget, and Upload still hands every ticked project in list order.
    void ticksOutliveScrolling()
    {
        QVERIFY(listProjects(60));
        reenter();
        QStringList handed;
        m_page->setUploadDialog([&handed](const QStringList &names) { handed = names; });
        rowOf(*m_page, QStringLiteral("Project 1"))->checkBox()->setChecked(true);
        for (int i = 0; i < 1000 && listBar(*m_page)->value() < listBar(*m_page)->maximum(); ++i)
            wheelDown(*m_page);
        QVERIFY(!rowOf(*m_page, QStringLiteral("Project 1")));
        ProjectSettingItem *last = rowOf(*m_page, QStringLiteral("Project 59"));
        QVERIFY(wholeInView(*m_page, last));
        last->checkBox()->setChecked(true);
        listBar(*m_page)->setValue(0);
        QVERIFY(rowOf(*m_page, QStringLiteral("Project 1"))->isChecked());
        QVERIFY(!rowOf(*m_page, QStringLiteral("Project 2"))->isChecked());
        m_page->pushButtonUpload_clicked();
        QCOMPARE(handed, (QStringList{"Project 1", "Project 59"}));
    }

    // Tab walks every row's tick and delete button in list order and Backtab back,
    // each row scrolled into view as it is reached, though most rows have no widget
    // until then.
    void tabReachesEveryRow()
    {
        QVERIFY(listProjects(40));
        reenter();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        rowOf(*m_page, QStringLiteral("Home"))->checkBox()->setFocus(Qt::TabFocusReason);
        const auto walk = [this](Qt::Key key, int steps) {
            QStringList parts;
            for (int i = 0; i < steps; ++i) {
                QWidget *focus = QApplication::focusWidget();
                auto *row = qobject_cast<ProjectSettingItem *>(focus ? focus->parentWidget() : nullptr);
                if (!row || !wholeInView(*m_page, row))
                    return parts << QStringLiteral("lost");
                parts << row->projectName() + (focus == row->checkBox() ? QStringLiteral(" tick") : QStringLiteral(" x"));
                if (i + 1 < steps)
                    QTest::keyClick(focus, key);
            }
            return parts;
        };
        QStringList forward{"Home tick", "Office tick", "Office x", "Villa tick", "Villa x"};
        for (int i = 1; i < 40; ++i)
            forward << QStringLiteral("Project %1 tick").arg(i) << QStringLiteral("Project %1 x").arg(i);
        QCOMPARE(walk(Qt::Key_Tab, forward.size()), forward);
        QCOMPARE(QApplication::focusWidget(), m_page->rows().last()->deleteButton());
        QStringList backward = forward;
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(walk(Qt::Key_Backtab, backward.size()), backward);
        QCOMPARE(QApplication::focusWidget(), rowOf(*m_page, QStringLiteral("Home"))->checkBox());
    }
};

QTEST_MAIN(TestProjectSetting)
#include "tst_projectsetting.moc"
