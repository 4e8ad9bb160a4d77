// The project add dialog: which names it takes, what an added project is made
// of, and that a failed step is undone while the current project stays open.

#include "material/qtmateriallineedit.h"
#include "settings/system/projectadddlg.h"
#include "storage/projectlifecycle.h"
#include "storage/projectswitch.h"
#include "storage/sqlvalues.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/sqlitetool.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const char kInvalid[] = "The project name cannot be used as a folder name!";

} // namespace

class TestProjectAdd : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    QByteArray m_xml;
    QStringList m_folders;

    // The dialog run as the page runs it, answered by pressing Add.
    struct Run
    {
        QStringList notices;
        int result = -1;
    };

    Run add(const QString &name, ProjectDatabaseBuilder build = ProjectDatabaseBuilder())
    {
        ProjectAddDlg dialog;
        dialog.setDatabaseBuilder(std::move(build));
        QSignalSpy notices(&dialog, &MyDialog::signalsInformation);
        QSignalSpy done(&dialog, &QDialog::finished);
        dialog.show();
        dialog.nameEdit()->setText(name);
        dialog.pushButtonAdd_clicked();
        Run run;
        for (const QList<QVariant> &notice : notices)
            run.notices << notice.first().toString();
        run.result = done.isEmpty() ? -1 : done.first().first().toInt();
        // A refused name leaves the typed text as it was.
        if (run.result == -1 && dialog.nameEdit()->text() != name)
            run.notices << QStringLiteral("<text changed>");
        return run;
    }

    // The list without its declaration line, whose quotes a rewrite may change.
    static QByteArray listBody(const QByteArray &xml) { return xml.mid(xml.indexOf('\n')); }

    // Nothing was added: the list says what it said, no folder came or went.
    void verifyNothingAdded()
    {
        QCOMPARE(listBody(projectXml()), listBody(m_xml));
        QCOMPARE(projectFolders(), m_folders);
    }

    void verifyCurrentStays()
    {
        QCOMPARE(g_cppSQLite3DB.databaseName(), m_home);
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        // The next statement lands in the current project.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('X',9)")));
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(m_home, QStringLiteral("select region_name from tbl_region where region_id = 9")),
                 QStringLiteral("X"));
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_1',1,1,1)")));
        m_home = projectDatabasePath(QStringLiteral("Home"));
        m_xml = projectXml();
        m_folders = projectFolders();
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << "" << "Please enter the complete content";
        QTest::newRow("existing") << "Home" << "The project name has existed";
        // Where case is ignored both would share one folder.
        QTest::newRow("existing in another case") << "home" << "The project name has existed";
        QTest::newRow("slash") << "a/b" << kInvalid;
        QTest::newRow("parent folder") << ".." << kInvalid;
        QTest::newRow("reserved device name") << "CON" << kInvalid;
        // Trailing blanks are dropped from folder names on Windows.
        QTest::newRow("blanks only") << "  " << kInvalid;
        // Nothing visible: the list would show an empty entry.
        QTest::newRow("zero width space only") << QString(QChar(0x200B)) << kInvalid;
        QTest::newRow("byte order mark and word joiner") << QString(QChar(0xFEFF)) + QChar(0x2060) << kInvalid;
        QTest::newRow("new") << "Office" << "";
    }

    // A refused name creates nothing and keeps the dialog; a new one makes entry, folder and database.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        const Run run = add(name);
        if (!notice.isEmpty()) {
            QCOMPARE(run.notices, QStringList{notice});
            QCOMPARE(run.result, -1);
            verifyNothingAdded();
        } else {
            QCOMPARE(run.notices, QStringList());
            QCOMPARE(run.result, int(QDialog::Accepted));
            QCOMPARE(projectNames(), (QStringList{"Home", "Office"}));
            QCOMPARE(projectValue(name, QStringLiteral("indoor_temperature_high")), QStringLiteral("35"));
            const QString path = projectDatabasePath(name);
            QCOMPARE(sqliteRead(path, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("0"));
            QVERIFY(sqliteRead(path, QStringLiteral("select count(*) from tbl_log_type")).toInt() > 0);
        }
        verifyCurrentStays();
    }

    // A name an import is moving a project to is taken, though not listed yet: said as such,
    // not as a project list that could not be written.
    void nameHeldByAnImport()
    {
        holdProjectNames({QStringLiteral("Lab")});
        const Run run = add(QStringLiteral("lab"));
        releaseProjectNames({QStringLiteral("Lab")});
        QCOMPARE(run.notices, QStringList{"The project name has existed"});
        QCOMPARE(run.result, -1);
        verifyNothingAdded();
        verifyCurrentStays();
    }

    // The dialog read the list to find a taken name before the entry did the same: with
    // thousands of projects tens of milliseconds more on the window. A new project reads it
    // for its entry and for the current project, whose database it copies.
    void addReadsTheListTwice()
    {
        ListReads reads;
        QCOMPARE(add(QStringLiteral("Office")).result, int(QDialog::Accepted));
        QCOMPARE(reads.count(), 2);
    }

    // project.xml cannot take the entry: said, nothing made, the dialog stays.
    void entryFailure()
    {
        Run run;
        {
            const NoFileGrowth full;
            run = add(QStringLiteral("Office"));
        }
        QCOMPARE(run.result, -1);
        QCOMPARE(run.notices.size(), 1);
        QVERIFY(run.notices.first().contains(QStringLiteral("project list")));
        verifyNothingAdded();
        verifyCurrentStays();
    }

    // A file where the folder should go: the entry is taken back and the file left alone.
    void folderFailure()
    {
        QFile blocker(databaseFolderPath() + QStringLiteral("/Office"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Run run = add(QStringLiteral("Office"));
        QCOMPARE(run.result, -1);
        QCOMPARE(run.notices.size(), 1);
        QVERIFY(run.notices.first().contains(QStringLiteral("folder")));
        verifyNothingAdded();
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
        verifyCurrentStays();
    }

    // The database step fails after it moved the connection to the new file: the
    // entry and the folder go again and the connection is back on Home.
    void databaseFailure()
    {
        const Run run = add(QStringLiteral("Office"), [](const QString &path) {
            createProjectDatabase(path);
            return false;
        });
        QCOMPARE(run.result, -1);
        QCOMPARE(run.notices.size(), 1);
        QVERIFY(run.notices.first().contains(QStringLiteral("database")));
        verifyNothingAdded();
        verifyCurrentStays();
    }

    // Started on a connection that is not the current project's file (start-up
    // left a damaged project unopened), the dialog puts it back there, not on the file.
    void connectionReturnsWhereItWas()
    {
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(QStringLiteral(":memory:"));
        QCOMPARE(add(QStringLiteral("Office")).result, int(QDialog::Accepted));
        QCOMPARE(g_cppSQLite3DB.databaseName(), QStringLiteral(":memory:"));
    }
};

QTEST_MAIN(TestProjectAdd)
#include "tst_projectadd.moc"
