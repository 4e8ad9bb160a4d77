// Start-up with projects whose names the name rule refuses (a C1 control,
// only blanks, only invisible characters): kept by an earlier release or
// written by hand, they are renamed with their folders and told about, never
// dropped from the list.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "tests/support/damageddatabase.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/testenvironment.h"
#include "tests/support/unusablenames.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

class TestUnusableProjects : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_templateDir;
    QString m_template;  // a sound project database
    std::unique_ptr<QTemporaryDir> m_app;

    QString database() const { return g_appDirPath + QStringLiteral("/database"); }
    QString folderOf(const QString &name) const { return database() + QLatin1Char('/') + name; }
    QString fileOf(const QString &name) const { return folderOf(name) + QLatin1Char('/') + name + ".db3"; }

    // A project folder holding a copy of the sound database with one room of that name.
    void makeProject(const QString &name, const QString &room)
    {
        QVERIFY(QDir().mkpath(folderOf(name)));
        QVERIFY(QFile::copy(m_template, fileOf(name)));
        QVERIFY(sqliteRun(fileOf(name), QStringLiteral("insert into tbl_room(room_name,room_id) values('%1',1);")
                                            .arg(room)));
    }

    // project.xml as an earlier release left it: the names as they are, the bad one with
    // properties of its own.
    void writeList(const QStringList &names, const QString &bad, const QString &current)
    {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("general"));
        doc.appendChild(root);
        const auto add = [&doc](QDomElement &parent, const QString &tag, const QString &text) {
            QDomElement element = doc.createElement(tag);
            element.appendChild(doc.createTextNode(text));
            parent.appendChild(element);
        };
        for (const QString &name : names) {
            QDomElement project = doc.createElement(QStringLiteral("project"));
            add(project, QStringLiteral("name"), name);
            add(project, QStringLiteral("electricity_price"), name == bad ? "0.42" : "0.0");
            add(project, QStringLiteral("electricity_rental"), "0.0");
            add(project, QStringLiteral("indoor_temperature_low"), name == bad ? "18" : "20");
            add(project, QStringLiteral("indoor_temperature_high"), "35");
            add(project, QStringLiteral("network_type"), name == bad ? "2" : "0");
            root.appendChild(project);
        }
        QDomElement currentElement = doc.createElement(QStringLiteral("current"));
        add(currentElement, QStringLiteral("name"), current);
        root.appendChild(currentElement);
        writeFile(database() + QStringLiteral("/project.xml"), doc.toByteArray(4));
    }

    QString roomOf(const QString &name)
    {
        g_cppSQLite3DB.close();
        return sqliteRead(fileOf(name), QStringLiteral("select room_name from tbl_room"));
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        QVERIFY(m_templateDir.isValid());
        g_appDirPath = m_templateDir.path();
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        m_template = m_templateDir.filePath(QStringLiteral("template.db3"));
        QVERIFY(QFile::copy(projectDatabasePath(QStringLiteral("Home")), m_template));
    }

    void init()
    {
        g_cppSQLite3DB.close();
        m_app.reset(new QTemporaryDir);
        QVERIFY(m_app->isValid());
        g_appDirPath = m_app->path();
        QVERIFY(QDir().mkpath(database()));
    }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    void renamedAtStart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("renamed");
        // Among others, a listed "villa" and a stray folder "Project" take the plain names.
        for (const char *situation : {"current", "only", "among others", "rebuilt list"}) {
            for (const UnusableName &bad : unusableNames()) {
                QTest::addRow("%s, %s", situation, bad.tag)
                    << situation << bad.name << bad.shown
                    << (QLatin1String(situation) == QLatin1String("among others") ? bad.renamed + "_1" : bad.renamed);
            }
        }
        // Only a folder can carry a C0 control: project.xml could not hold it.
        QTest::addRow("rebuilt list, C0 control") << "rebuilt list" << "Lab" + QString(QChar(0x01)) << "Lab[U+0001]"
                                                  << "Lab";
    }

    // The project keeps its folder, database and properties under a usable name, stays current
    // when it was, and the person is told once which name became which.
    void renamedAtStart()
    {
        QFETCH(QString, situation);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, renamed);
        makeProject(name, QStringLiteral("Kept room"));
        QStringList expected;
        QString current = QStringLiteral("Home");
        if (situation != QLatin1String("only"))
            makeProject(QStringLiteral("Home"), QStringLiteral("Home room"));
        if (situation == QLatin1String("current")) {
            writeList({"Home", name}, name, name);
            expected = QStringList{"Home", renamed};
            current = renamed;
        } else if (situation == QLatin1String("only")) {
            writeList({name}, name, name);
            expected = QStringList{renamed};
            current = renamed;
        } else if (situation == QLatin1String("among others")) {
            makeProject(QStringLiteral("villa"), QStringLiteral("villa room"));
            QVERIFY(QDir().mkpath(folderOf(QStringLiteral("Project"))));
            writeList({"Home", name, "villa"}, name, QStringLiteral("Home"));
            expected = QStringList{"Home", renamed, "villa"};
        } else {
            writeFile(database() + QStringLiteral("/project.xml"), "<general><project><na");
            expected = QStringList{"Home", renamed};
        }

        const QString told = initDatabase();
        QVERIFY2(told.contains("\"" + shown + "\"") && told.contains("\"" + renamed + "\""), qPrintable(told));
        QCOMPARE(projectNames(), expected);
        QCOMPARE(currentProjectName(), current);
        QCOMPARE(g_cppSQLite3DB.databaseName(), fileOf(current));
        if (situation != QLatin1String("rebuilt list")) {
            QCOMPARE(projectValue(renamed, QStringLiteral("electricity_price")), QStringLiteral("0.42"));
            QCOMPARE(projectValue(renamed, QStringLiteral("indoor_temperature_low")), QStringLiteral("18"));
            QCOMPARE(projectValue(renamed, QStringLiteral("network_type")), QStringLiteral("2"));
        }
        QCOMPARE(roomOf(renamed), QStringLiteral("Kept room"));
        QVERIFY(!QFileInfo::exists(folderOf(name)));
        if (situation == QLatin1String("only")) {
            QVERIFY(!QFileInfo::exists(folderOf(QStringLiteral("Home"))));
            QCOMPARE(QDir(database()).entryList({"project.xml.broken-*"}, QDir::Files), QStringList());
        }
        QVERIFY(initDatabase().isEmpty());
        QCOMPARE(projectNames(), expected);
    }

    void failedRenameLosesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("how");
        // A stray "Villa.db3" stops the database from taking the new name.
        QTest::newRow("current, database cannot move") << "current" << "crowded";
        QTest::newRow("among others, database cannot move") << "among others" << "crowded";
        QTest::newRow("only, database cannot move") << "only" << "crowded";
        // Moving a link to Home's folder would take Home along.
        QTest::newRow("among others, folder is Home's") << "among others" << "link";
    }

    // A project that cannot be renamed stays as it was on disk and in the list (or in the list
    // kept aside), the person is told where it lies, and the next start tries again.
    void failedRenameLosesNothing()
    {
        QFETCH(QString, situation);
        QFETCH(QString, how);
        const QString name = "Villa" + QString(QChar(0x85));
        if (situation != QLatin1String("only"))
            makeProject(QStringLiteral("Home"), QStringLiteral("Home room"));
        if (how == QLatin1String("link")) {
            QVERIFY(QFile::link(folderOf(QStringLiteral("Home")), folderOf(name)));
        } else {
            makeProject(name, QStringLiteral("Kept room"));
            writeFile(folderOf(name) + QStringLiteral("/Villa.db3"), "stray");
        }
        writeList(situation == QLatin1String("only") ? QStringList{name} : QStringList{"Home", name}, name,
                  situation == QLatin1String("among others") ? QStringLiteral("Home") : name);
        const QByteArray before = how == QLatin1String("link") ? QFile::symLinkTarget(folderOf(name)).toUtf8()
                                                                : fingerprint(folderOf(name));

        const QString told = initDatabase();
        QVERIFY2(told.contains(QStringLiteral("\"Villa[U+0085]\"")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("could not be renamed")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(folderOf(name))), qPrintable(told));
        g_cppSQLite3DB.close();
        QCOMPARE(how == QLatin1String("link") ? QFile::symLinkTarget(folderOf(name)).toUtf8()
                                              : fingerprint(folderOf(name)),
                 before);
        QVERIFY(!QFileInfo::exists(folderOf(QStringLiteral("Villa"))));
        if (situation == QLatin1String("only")) {
            // Start-up needs a project to open: the list is kept aside whole, the folder stays.
            const QStringList kept = QDir(database()).entryList({"project.xml.broken-*"}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QFile old(database() + QLatin1Char('/') + kept.first());
            QVERIFY(old.open(QIODevice::ReadOnly));
            QVERIFY(old.readAll().contains(name.toUtf8()));
            QCOMPARE(projectNames(), QStringList{"Home"});
            return;
        }
        QCOMPARE(roomOf(QStringLiteral("Home")), QStringLiteral("Home room"));
        QStringList stored;
        QVERIFY(storedProjectNames(stored));
        QCOMPARE(stored, (QStringList{"Home", name}));
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QVERIFY(initDatabase().contains(QStringLiteral("could not be renamed")));
    }
};

QTEST_GUILESS_MAIN(TestUnusableProjects)
#include "tst_unusableprojects.moc"
