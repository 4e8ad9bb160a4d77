// Importing a received archive: which folders become projects, under which
// names, and that nothing of a refused folder or archive stays behind.

#include "storage/projectimport.h"
#include "storage/projectlist.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/smalldisk.h"
#include "tests/support/unusablenames.h"

#include <QtTest>

using Folders = QList<QPair<QString, FolderKind>>;

class TestProjectImport : public QObject
{
    Q_OBJECT

private:
    QString archive() const { return databaseFolderPath() + QStringLiteral("/.transfer-test.zip"); }

private slots:
    void init() { QVERIFY(freshInstallation()); }

    void importsTheArchivesProjects_data()
    {
        QTest::addColumn<QStringList>("listed");     // projects besides Home, with their folders
        QTest::addColumn<QStringList>("stale");      // folders without a list entry
        QTest::addColumn<int>("archiveKind");        // 0 zip of `folders`, 1 none, 2 text, 3 zip without entries
        QTest::addColumn<Folders>("folders");
        QTest::addColumn<bool>("unpacked");
        QTest::addColumn<QStringList>("imported");   // new name, then the room it holds: "<name>=<room>"
        QTest::addColumn<QStringList>("skipped");    // folder names left out

        // Clashes count the projects here and the names given earlier; the database follows the folder.
        QTest::newRow("Office and Lab into Office, Office_1")
            << QStringList{"Office", "Office_1"} << QStringList() << 0
            << Folders{{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}} << true
            << QStringList{"Lab=Lab room", "Office_2=Office room"} << QStringList();
        // A name that differs only in case would share a folder where case is ignored.
        QTest::newRow("office into Office")
            << QStringList{"Office"} << QStringList() << 0 << Folders{{"office", FolderKind::Project}} << true
            << QStringList{"office_1=office room"} << QStringList();
        // The archive's own Office_1 must not meet the folder renamed to Office_1.
        QTest::newRow("Office and Office_1 into Office")
            << QStringList{"Office"} << QStringList() << 0
            << Folders{{"Office", FolderKind::Project}, {"Office_1", FolderKind::Project}} << true
            << QStringList{"Office_1=Office room", "Office_1_1=Office_1 room"} << QStringList();
        // A folder left on disk by an earlier project is taken too: its files are not merged into.
        QTest::newRow("stale folder") << QStringList() << QStringList{"Lab"} << 0
                                      << Folders{{"Lab", FolderKind::Project}} << true
                                      << QStringList{"Lab_1=Lab room"} << QStringList();
        // Only a folder with a sound project database of its own name comes in.
        QTest::newRow("folders without a valid database")
            << QStringList() << QStringList() << 0
            << Folders{{"Bare", FolderKind::NoDatabase}, {"Good", FolderKind::Project}, {"Junk", FolderKind::Garbage}}
            << true << QStringList{"Good=Good room"} << QStringList{"Bare", "Junk"};
        // A folder whose database cannot take its new name is not listed half made.
        QTest::newRow("rename fails") << QStringList{"Office"} << QStringList() << 0
                                      << Folders{{"Office", FolderKind::Crowded}, {"Lab", FolderKind::Project}}
                                      << true << QStringList{"Lab=Lab room"} << QStringList{"Office"};
        // A folder whose name the rule refuses is left out and named; the project beside it comes in.
        for (const UnusableName &bad : unusableNames()) {
            QTest::addRow("unusable name, %s", bad.tag)
                << QStringList() << QStringList() << 0
                << Folders{{bad.name, FolderKind::Project}, {"Good", FolderKind::Project}} << true
                << QStringList{"Good=Good room"} << QStringList{bad.shown};
        }
        QTest::newRow("no zip") << QStringList() << QStringList() << 1 << Folders() << false << QStringList()
                                << QStringList();
        QTest::newRow("not a zip") << QStringList() << QStringList() << 2 << Folders() << false << QStringList()
                                   << QStringList();
        // The zip library reads no archive without entries: refused like any unreadable one.
        QTest::newRow("empty archive") << QStringList() << QStringList() << 3 << Folders() << false << QStringList()
                                       << QStringList();
    }

    void importsTheArchivesProjects()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, stale);
        QFETCH(int, archiveKind);
        QFETCH(Folders, folders);
        QFETCH(bool, unpacked);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, skipped);

        for (const QString &name : listed) {
            QVERIFY(addProject(name));
            QVERIFY(writeProjectFolder(projectFolderPath(name), name, FolderKind::Project));
        }
        for (const QString &name : stale)
            QVERIFY(writeProjectFolder(projectFolderPath(name), name, FolderKind::Project, QStringLiteral("Stale room")));
        switch (archiveKind) {
        case 0:
            QVERIFY(writeArchive(archive(), folders));
            break;
        case 2: {
            QFile file(archive());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<html>not found</html>") > 0);
            break;
        }
        case 3: {
            QFile file(archive());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
            break;
        }
        }
        const QStringList before = projectNames();
        const QString current = projectDatabasePath(QStringLiteral("Home"));
        QCOMPARE(g_cppSQLite3DB.databaseName(), current);

        const ProjectImportResult result = importProjects(archive());

        QCOMPARE(result.unpacked, unpacked);
        QStringList names;
        QStringList got;
        for (const QString &name : result.imported) {
            names << name;
            got << name + QLatin1Char('=') + roomOf(name);
        }
        QCOMPARE(got, imported);
        QStringList skippedNames;
        for (const QString &line : result.skipped)
            skippedNames << line.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(skippedNames, skipped);
        // Entries join after the projects that were there, in the archive's order.
        QCOMPARE(projectNames(), before + names);
        for (const QString &name : names)
            QVERIFY(QFile::exists(projectFolderPath(name) + QStringLiteral("/photo_Room_1.png")));
        for (const QString &name : skipped) {
            if (!listed.contains(name))
                QVERIFY(!QFileInfo::exists(projectFolderPath(name)));
            QVERIFY(!QFileInfo::exists(projectFolderPath(name + QStringLiteral("_1"))));
        }
        for (const QString &name : stale)
            QCOMPARE(roomOf(name), QStringLiteral("Stale room"));
        // The checks read the received files on a connection of their own.
        QCOMPARE(g_cppSQLite3DB.databaseName(), current);
        QCOMPARE(transferLeftovers(), archiveKind == 1 ? QStringList() : QStringList{".transfer-test.zip"});
    }

    // A name no suffix can mend must come back empty at once rather than be counted up forever.
    void freeNameOfABadName()
    {
        const QStringList taken{QStringLiteral("Office")};
        QCOMPARE(freeProjectName(QStringLiteral("Office"), taken), QStringLiteral("Office_1"));
        for (const char *bad : {"a:b", "CON", "x.", ""})
            QCOMPARE(freeProjectName(QLatin1String(bad), taken), QString());
    }

    // A name is not a format: its "%1" stays, and the number goes at the end.
    void freeNameOfANameWithPercentSigns()
    {
        QCOMPARE(freeProjectName(QStringLiteral("Villa %1"), {QStringLiteral("Villa %1")}), QStringLiteral("Villa %1_1"));
    }

    void hostileDatabaseRefused_data()
    {
        QTest::addColumn<QString>("sql");   // run on the received project's database before packing
        // Selecting from it would never end: the check must refuse it from the schema alone.
        QTest::newRow("tbl_version a view over an endless recursion")
            << "drop table tbl_version; create view tbl_version as with recursive c(x) as "
               "(select 1 union all select x + 1 from c) select 'voq' as name, '3.11' as version, '' as date "
               "from c where x < 0;";
        // Would run on the GUI thread when the project is opened and its logs purged.
        QTest::newRow("trigger on the log") << "create trigger spin after delete on tbl_log begin select count(*) "
                                               "from (with recursive c(x) as (select 1 union all select x + 1 "
                                               "from c) select x from c); end;";
        QTest::newRow("name a generated column")
            << "drop table tbl_version; create table tbl_version(id integer primary key, version text, date text, "
               "name text generated always as ('voq') virtual); insert into tbl_version(version) values('3.11');";
        QTest::newRow("tbl_version without a name")
            << "drop table tbl_version; create table tbl_version(id integer primary key, version text); "
               "insert into tbl_version(version) values('3.11');";
        QTest::newRow("another system's database") << "update tbl_version set name = 'other';";
    }

    // A received database is judged without running anything it defines: each of these is
    // left out at import (the test completing shows nothing hung), and nothing of it stays.
    void hostileDatabaseRefused()
    {
        QFETCH(QString, sql);
        QTemporaryDir content;
        const QString folder = content.filePath(QStringLiteral("Evil"));
        QVERIFY(writeProjectFolder(folder, QStringLiteral("Evil"), FolderKind::Project));
        QVERIFY(sqliteRun(folder + QStringLiteral("/Evil.db3"), sql));
        QVERIFY(writeProjectFolder(content.filePath(QStringLiteral("Good")), QStringLiteral("Good"),
                                   FolderKind::Project));
        QVERIFY(JlCompress::compressDir(archive(), content.path(), true));

        const ProjectImportResult result = importProjects(archive());

        QVERIFY(result.unpacked);
        QCOMPARE(result.imported, QStringList{"Good"});
        QCOMPARE(result.skipped.size(), 1);
        QVERIFY2(result.skipped.first().startsWith(QStringLiteral("Evil: ")), qPrintable(result.skipped.first()));
        QCOMPARE(projectNames(), (QStringList{"Home", "Good"}));
        QVERIFY(!QFileInfo::exists(projectFolderPath(QStringLiteral("Evil"))));
    }

    void fullDiskSaysSo_data()
    {
        QTest::addColumn<int>("free");   // 0: a few pages; 1: the unpacked archive and half again; 2: plenty
        QTest::addColumn<bool>("unpacked");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QString>("skipped");
        QTest::newRow("archive does not unpack") << 0 << false << QStringList() << QString();
        QTest::newRow("project does not copy") << 1 << true << QStringList()
                                               << "Lab: there is not enough free disk space";
        // The same disk with room: the mark is not set for every import there.
        QTest::newRow("room enough") << 2 << true << QStringList{"Lab"} << QString();
    }

    // On a full disk the person reads that space ran out, not that the archive is unusable.
    void fullDiskSaysSo()
    {
        QFETCH(int, free);
        QFETCH(bool, unpacked);
        QFETCH(QStringList, imported);
        QFETCH(QString, skipped);
        QTemporaryDir outside;
        const QString zip = outside.filePath(QStringLiteral("received.zip"));
        QVERIFY(writeArchive(zip, {{QStringLiteral("Lab"), FolderKind::Project}}));
        const qint64 content = QFileInfo(projectDatabasePath(QStringLiteral("Home"))).size() + 4096;

        SmallDisk disk(databaseFolderPath(), 64LL * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        QVERIFY(createProjectXml());
        const qint64 left = free == 0 ? 8192 : free == 1 ? content + content / 2 : 32LL * 1024 * 1024;
        QVERIFY(disk.leaveFree(left));

        const ProjectImportResult result = importProjects(zip);

        QCOMPARE(result.unpacked, unpacked);
        QCOMPARE(result.noSpace, free < 2);
        QCOMPARE(result.imported, imported);
        QCOMPARE(result.skipped.join(QLatin1Char(';')), skipped);
        QCOMPARE(projectNames(), QStringList{"Home"} + imported);
        QCOMPARE(QFileInfo::exists(projectFolderPath(QStringLiteral("Lab"))), !imported.isEmpty());
        QCOMPARE(transferLeftovers(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProjectImport)
#include "tst_projectimport.moc"
