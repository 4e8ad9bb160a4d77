// The project list: its rows, the navigation to a project's properties, the
// delete with its question and its guards, and the hand-over to the transfer
// dialogs.

#include "core/broadcastsocket.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialiconbutton.h"
#include "settings/system/pagesettingproject.h"
#include "settings/system/projectsettingitem.h"
#include "storage/databasestartup.h"
#include "storage/projectlifecycle.h"
#include "tests/settings/system/projectsfixture.h"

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
        m_page->show();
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

    // An accepted add dialog rebuilds the list.
    void addReload()
    {
        QFETCH(bool, accepted);
        m_page->setAddDialog([accepted] { return addProject(QStringLiteral("Lab")) && accepted; });
        m_page->pushButtonAddProject_clicked();
        QCOMPARE(rowNames(*m_page).contains(QStringLiteral("Lab")), accepted);
    }
};

QTEST_MAIN(TestProjectSetting)
#include "tst_projectsetting.moc"
