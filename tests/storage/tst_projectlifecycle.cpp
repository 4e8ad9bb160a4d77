// Adding and deleting whole projects: what each may touch, what a failed step
// leaves, and where the database connection ends up.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "storage/sqlvalues.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray projectXml()
{
    QFile file(databaseFolderPath() + QStringLiteral("/project.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestProjectLifecycle : public QObject
{
    Q_OBJECT

private:
    QString m_home;

private slots:
    void init()
    {
        g_cppSQLite3DB.close();
        g_appDirPath = QDir::temp().filePath(QStringLiteral("app"));
        QDir(g_appDirPath).removeRecursively();
        QVERIFY(QDir().mkpath(g_appDirPath));
        QVERIFY(initDatabase().isEmpty());
        m_home = projectDatabasePath(QStringLiteral("Home"));
        QCOMPARE(g_cppSQLite3DB.databaseName(), m_home);
    }

    void refusedDeletes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("current project") << "Home";
        QTest::newRow("not listed") << "Office";
        QTest::newRow("parent folder") << "..";
        QTest::newRow("path") << "Home/../..";
        QTest::newRow("empty") << "";
    }

    // Nothing outside a listed project's own folder, and never the current one, is removed.
    void refusedDeletes()
    {
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(databaseFolderPath() + QStringLiteral("/Office")));
        const QByteArray before = projectXml();
        bool asked = false;
        const auto result = deleteProject(name, [&asked](const QString &) { return asked = true; });
        QCOMPARE(int(result), int(ProjectDeleteResult::Refused));
        QVERIFY(!asked);
        QCOMPARE(projectXml(), before);
        QVERIFY(QFile::exists(m_home));
    }

    // Without a current project it can tell, the delete cannot know which folder is open: nothing goes.
    void deleteWithoutUsableCurrentIsRefused()
    {
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(QDir().mkpath(projectFolderPath(QStringLiteral("Office"))));
        QVERIFY(writeFile(databaseFolderPath() + QStringLiteral("/project.xml"),
                          projectXml().replace("<current>\n        <name>Home</name>",
                                               "<current>\n        <name>../Home</name>")));
        const QByteArray before = projectXml();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unusable current project"));
        QCOMPARE(int(deleteProject(QStringLiteral("Office"))), int(ProjectDeleteResult::Refused));
        QCOMPARE(projectXml(), before);
        QVERIFY(QFileInfo::exists(projectFolderPath(QStringLiteral("Office"))));
    }

    // One project among 5,000 goes with its folder; every other entry and the current project stay.
    void deleteAmongThousands()
    {
        QStringList names;
        for (int i = 1; i < 5000; ++i)
            names << QStringLiteral("Project %1").arg(i);
        QVERIFY(addProjects(names));
        QVERIFY(QDir().mkpath(projectFolderPath(QStringLiteral("Project 2500"))));
        QCOMPARE(int(deleteProject(QStringLiteral("Project 2500"))), int(ProjectDeleteResult::Deleted));
        names.removeOne(QStringLiteral("Project 2500"));
        QCOMPARE(projectNames(), QStringList{"Home"} + names);
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QVERIFY(!QFileInfo::exists(projectFolderPath(QStringLiteral("Project 2500"))));
        QVERIFY(QFile::exists(m_home));
    }

    // A project folder that is a link loses the link only; what it points at stays.
    void linkedFolderIsNotFollowed()
    {
        QVERIFY(addProject(QStringLiteral("Office")));
        const QString elsewhere = QDir::temp().filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(writeFile(elsewhere + QStringLiteral("/keep.txt")));
        QVERIFY(QFile::link(elsewhere, projectFolderPath(QStringLiteral("Office"))));
        QCOMPARE(int(deleteProject(QStringLiteral("Office"))), int(ProjectDeleteResult::Deleted));
        QVERIFY(!QFileInfo(projectFolderPath(QStringLiteral("Office"))).isSymLink());
        QVERIFY(QFile::exists(elsewhere + QStringLiteral("/keep.txt")));
        QVERIFY(!projectExists(QStringLiteral("Office")));
    }

    // A listed project whose folder is the current project's (a link to it) is not deleted.
    void folderSharedWithCurrentIsRefused()
    {
        QVERIFY(addProject(QStringLiteral("Alias")));
        QVERIFY(QFile::link(projectFolderPath(QStringLiteral("Home")), projectFolderPath(QStringLiteral("Alias"))));
        QCOMPARE(int(deleteProject(QStringLiteral("Alias"))), int(ProjectDeleteResult::Refused));
        QVERIFY(QFile::exists(m_home));
    }

    // A new project is a copy without project rows, and the connection stays on the current file.
    void addedProjectIsEmpty()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_1',1,1,1)")));
        QCOMPARE(int(addNewProject(QStringLiteral("Office"))), int(ProjectAddResult::Added));
        QCOMPARE(g_cppSQLite3DB.databaseName(), m_home);
        QVERIFY(!g_cppSQLite3DB.isOpen());
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_room"), {}, QStringLiteral("n")), 1);

        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(projectDatabasePath(QStringLiteral("Office")));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_room"), {}, QStringLiteral("n")), 0);
        QVERIFY(dbValueInt(QStringLiteral("select count(*) as n from tbl_log_type"), {}, QStringLiteral("n")) > 0);
        QVERIFY(dbHasRows(QStringLiteral("select name from tbl_version where name = 'voq'"), {}));
        g_cppSQLite3DB.close();
    }

    // A stale folder of the new name (a delete that stopped half way) is replaced by a fresh one.
    void staleFolderIsReplaced()
    {
        const QString folder = databaseFolderPath() + QStringLiteral("/Office");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/old")));
        QVERIFY(writeFile(folder + QStringLiteral("/photo_Room_1.png")));
        QCOMPARE(int(addNewProject(QStringLiteral("Office"))), int(ProjectAddResult::Added));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Office.db3"});
    }

    // A database whose emptying fails is rolled back and said to have failed.
    void emptyingFailureIsReported()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("copy.db3"));
        // A trigger that refuses the delete stands for any statement that fails half way.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_1',1,1,1)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('North',1)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger keep before delete on tbl_room begin select raise(abort, 'kept'); end")));
        QVERIFY(!createProjectDatabase(path));
        QCOMPARE(g_cppSQLite3DB.databaseName(), path);
        // Rolled back whole: the region deleted before the room is back too.
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_region"), {}, QStringLiteral("n")), 1);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_room"), {}, QStringLiteral("n")), 1);
        g_cppSQLite3DB.close();
    }
};

QTEST_MAIN(TestProjectLifecycle)
#include "tst_projectlifecycle.moc"
