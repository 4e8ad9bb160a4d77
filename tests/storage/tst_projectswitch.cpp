/*
 * Checks how a project database is made from the current one and what happens when the program
 * switches to another project, whether that project's file is good, missing, foreign or damaged.
 * Before each test a Home project is built on disk and opened on the one global connection. The
 * tests then prepare an Office project beside it, usually by writing its file with a separate
 * SQLite tool while the global connection is closed or back on Home. A switch is judged by the
 * file left on disk, the globals it sets, the notices it gives and the order of the signals it
 * sends.
 */
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "tests/support/damageddatabase.h"
#include "tests/support/nofilegrowth.h"
#include "tests/support/sqlitetool.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "storage/sqlvalues.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// This is the whole notice when there was no old file worth keeping. When one was kept, the notice
// only starts with it and goes on with the name of the backup.
const char kReformat[] = "Illegally formatted databases,the database will be formatted!";

// Every table holding project data, for "is anything left" checks.
const char kDataRows[] =
    "select (select count(*) from tbl_log) + (select count(*) from tbl_region) + (select count(*) from tbl_floor)"
    " + (select count(*) from tbl_room) + (select count(*) from tbl_3d_view_manager) + (select count(*) from "
    "tbl_3d_view_light) + (select count(*) from tbl_3d_air_conditioner) + (select count(*) from tbl_3d_view_sensor)"
    " + (select count(*) from tbl_light) + (select count(*) from tbl_air_conditioner) + (select count(*) from "
    "tbl_power_meter) + (select count(*) from tbl_mood) + (select count(*) from tbl_mood_light_status) + (select "
    "count(*) from tbl_mood_air_conditioner_status) + (select count(*) from tbl_mood_command) + (select count(*) "
    "from tbl_weather) + (select count(*) from tbl_health_sensor) + (select count(*) from tbl_security) + (select "
    "count(*) from tbl_sensor) + (select count(*) from tbl_water_manager) + (select count(*) from tbl_panel) + "
    "(select count(*) from tbl_voq) + (select count(*) from tbl_message) + (select count(*) from tbl_message_log)"
    " + (select count(*) from tbl_last_update)";

// What must be equal between a project and a new one made from it.
const char kSharedContent[] =
    "select (select group_concat(name) from (select name from sqlite_master where type = 'table' order by name))"
    " || ';' || (select group_concat(log_type_name) from tbl_log_type) || ';' || (select group_concat(item) from "
    "tbl_comp3_item) || ';' || (select group_concat(type || version) from tbl_schedule_version) || ';' || (select "
    "group_concat(alias || ip) from tbl_server_ip) || ';' || (select group_concat(ip_port_mac || password || "
    "update_time) from tbl_ip_port_mac)";

// These rows make Home differ from a new project in its data tables, its remembered module and its
// network row. The log row is dated 2999, so it is never older than the 30 days init() puts in
// g_retainDays. The last statement is an update and relies on tbl_network already holding its row.
const char kProjectRows[] =
    "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Lounge','room_1',1,1,1);"
    "insert into tbl_region(region_name,region_id) values('North',1);"
    "insert into tbl_log(log_type,log_event,log_time) values(0,'on','2999-01-01 00:00:00');"
    "insert into tbl_last_update(last_update_id,last_update_time) values('Home','now');"
    "insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values('01-02-03-04-05-06-07-08','1234',"
    "'20240101000000');"
    "update tbl_network set ip_port_mac = '01-02-03-04-05-06-07-08', password = '1234';";

// Only builds the path, so a test that puts a file in the folder makes the folder first. It
// depends on g_appDirPath, set in initTestCase().
QString folderOf(const QString &name)
{
    return g_appDirPath + QStringLiteral("/database/") + name;
}

} // namespace

class TestProjectSwitch : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    // Signals in order of arrival, as short words, so that one comparison checks both which were
    // sent and their order. A switch to Office gives "project Office", "down", "open".
    QStringList m_events;
    QStringList m_notices;
    // The receiver of the signal connections. The sender is a global that outlives each test, so
    // deleting this object is what ends the connections.
    QObject *m_listener = nullptr;

    // The callback handed to switchProject(). It holds this object's pointer and stores the text
    // instead of showing it, so a test can count the notices and compare their wording.
    ReformatNotice notice()
    {
        return [this](const QString &text) { m_notices.append(text); };
    }

    // Closes the global connection before the tool reads, because closing the last connection lets
    // SQLite bring the write-ahead log into the file. As a side effect no project is open
    // afterwards, so a test that needs the open connection must use it before calling this.
    QString read(const QString &path, const QString &sql)
    {
        g_cppSQLite3DB.close();
        return sqliteRead(path, sql);
    }

private slots:
    // Runs once before the first init(), which already needs the application folder and the path
    // of Home's file set here.
    void initTestCase()
    {
        useApplicationNames();
        g_appDirPath = QCoreApplication::applicationDirPath();
        m_home = g_appDirPath + QStringLiteral("/database/Home/Home.db3");
    }

    // Gives each test the same Home project, built from nothing. The connection is closed before
    // the folder is removed, so no database is deleted while open, and the globals are set before
    // initDatabase() runs. The host address chosen here is the one later expected in a new
    // project's tbl_network.
    void init()
    {
        g_cppSQLite3DB.close();
        QDir(g_appDirPath + QStringLiteral("/database")).removeRecursively();
        g_retainDays = QStringLiteral("30");
        g_hostIp = QStringLiteral("192.0.2.50");
        g_networkType = 0;
        initDatabase();
        // Closed so that the tool can write the rows from outside. createTables() then opens Home
        // again with those rows in it, and that open connection is where each test starts.
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(m_home, QLatin1String(kProjectRows)));
        createTables(m_home);

        // Emptied and connected only after Home is set up, so signals sent during the setup do not
        // count among a test's events.
        m_events.clear();
        m_notices.clear();
        m_listener = new QObject;
        connect(&g_broadcastSocket, &BroadcastSocket::signalsProjectStateChanged, m_listener,
                [this](const QString &name) { m_events.append(QStringLiteral("project ") + name); });
        connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged, m_listener,
                [this](bool up) { m_events.append(up ? QStringLiteral("up") : QStringLiteral("down")); });
        connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen, m_listener,
                [this] { m_events.append(QStringLiteral("open")); });
    }

    // Qt Test calls this after a failed test too, so the connections of one test never record
    // events into the next.
    void cleanup()
    {
        delete m_listener;
        m_listener = nullptr;
    }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    // A new project has the current one's schema, seeded lists and remembered modules,
    // no project rows, the default network row and a fresh version row.
    void newProjectDatabase()
    {
        // SQLite creates a missing database file but not a missing folder.
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        // createProjectDatabase() leaves the new database open. This has to be checked before the
        // first read(), which closes the connection.
        QVERIFY(g_cppSQLite3DB.isOpen());
        QCOMPARE(read(office, QLatin1String(kSharedContent)), read(m_home, QLatin1String(kSharedContent)));
        QCOMPARE(read(office, QLatin1String(kDataRows)), QStringLiteral("0"));
        // Ten columns joined by bars: subnet and device 0, four empty ones, the host address,
        // server type 0, two empty ones. Home's row has a module address and password by now, so
        // the empty columns show that the row was reset and not carried over with the copy.
        QCOMPARE(read(office, QStringLiteral("select subnet_id,device_id,ip_port_mac,password,server_ip,domain_name,"
                                             "host_ip,server_type,static_server_ip,static_domain from tbl_network")),
                 QStringLiteral("0|0|||||192.0.2.50|0||"));
        QCOMPARE(read(office, QStringLiteral("select name,version,date from tbl_version")),
                 QStringLiteral("voq|3.11|") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Row ids start from 1 again in the emptied tables.
        QVERIFY(sqliteRun(office, QStringLiteral("insert into tbl_room(room_name) values('First');")));
        QCOMPARE(read(office, QStringLiteral("select id from tbl_room")), QStringLiteral("1"));
        // The current project is untouched.
        QCOMPARE(read(m_home, QStringLiteral("select room_name from tbl_room")), QStringLiteral("Lounge"));
    }

    // A gateway module remembered a moment ago is in the current project's write-ahead log,
    // not yet in its file: the new project, a copy of that file, remembers it too.
    void newProjectDatabaseTakesRowsOfTheLog()
    {
        // Written through the open connection, not with the tool, and the connection is left open.
        // Closing it here would move the row into the file and take away the case under test.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) "
                                                      "values('0A-0B-0C-0D-0E-0F-10-11','5678','20250101000000')")));
        // Makes sure the log really holds something. With an empty log, a plain copy of the file
        // would pass as well.
        QVERIFY(QFileInfo(m_home + QStringLiteral("-wal")).size() > 0);
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        // Ordered by time, so the module from Home's setup (2024) comes before the one just added
        // (2025). The tool gives one line per row, each an address directly followed by its
        // password.
        QCOMPARE(read(office, QStringLiteral("select ip_port_mac || password from tbl_ip_port_mac order by update_time")),
                 QStringLiteral("01-02-03-04-05-06-07-081234\n0A-0B-0C-0D-0E-0F-10-115678"));
    }

    // A file already at the target path is replaced, not merged.
    void newProjectDatabaseReplacesFile()
    {
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        // The old file has one row in a table every project has and one table no project has. A
        // merge would show up as a count of 1 in the first check or in the second.
        QVERIFY(sqliteRun(office, QStringLiteral("create table tbl_room(id integer primary key,room_name nvarchar);"
                                                 "insert into tbl_room(room_name) values('Old');"
                                                 "create table leftover(id integer primary key);")));
        createProjectDatabase(office);
        QCOMPARE(read(office, QStringLiteral("select count(*) from tbl_room")), QStringLiteral("0"));
        QCOMPARE(read(office, QStringLiteral("select count(*) from sqlite_master where name = 'leftover'")),
                 QStringLiteral("0"));
    }

    // Without a current project file to copy, the new file is still a complete project database.
    void newProjectDatabaseWithoutCurrentFile()
    {
        // Closed first, because on Unix an open connection would go on using the deleted file.
        g_cppSQLite3DB.close();
        QVERIFY(QFile::remove(m_home));
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        // The four values are the number of tables, the rows seeded in tbl_fnt_prm1, the version
        // and the host address. sqlite_master also lists SQLite's own tables, such as
        // sqlite_sequence, when they exist. Adding a table to the schema, or a seeded row to
        // tbl_fnt_prm1, changes the expected text.
        QCOMPARE(read(office, QStringLiteral("select (select count(*) from sqlite_master where type = 'table') || ' ' || "
                                             "(select count(*) from tbl_fnt_prm1) || ' ' || (select version from "
                                             "tbl_version) || ' ' || (select host_ip from tbl_network)")),
                 QStringLiteral("39 48 3.11 192.0.2.50"));
    }

    // Switching opens the other project's database, makes it current and announces it.
    void switchToValidProject()
    {
        QVERIFY(addProject(QStringLiteral("Office")));
        // init() set g_networkType to 0, so the 2 checked after the switch can only come from this
        // entry of the project list.
        QVERIFY(setProjectValue(QStringLiteral("Office"), QStringLiteral("network_type"), QStringLiteral("2")));
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(office, QStringLiteral("insert into tbl_room(room_name) values('Desk');"
                                                 "update tbl_network set ip_port_mac = '0A-0B-0C-0D-0E-0F-10-11';")));
        // Puts the global connection back on Home, so that the switch starts from another open
        // project, as it would in use.
        createTables(m_home);

        QVERIFY(switchProject(QStringLiteral("Office"), notice()));
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
        QCOMPARE(g_networkType, 2);
        QCOMPARE(g_ipPortMac, QStringLiteral("0A-0B-0C-0D-0E-0F-10-11"));
        QString room;
        // Read through the global connection, not with read(), so it shows which database is open
        // now: Office holds Desk, Home holds Lounge.
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room"), {}, QStringLiteral("room_name"), room));
        QCOMPARE(room, QStringLiteral("Desk"));
        QCOMPARE(m_events, QStringList({QStringLiteral("project Office"), QStringLiteral("down"), QStringLiteral("open")}));
    }

    // A project.xml that cannot be written leaves the switch standing for this run, and the
    // person is told that the next start opens the old project.
    void unwritableListIsTold()
    {
        QVERIFY(addProject(QStringLiteral("Office")));
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        createProjectDatabase(projectDatabasePath(QStringLiteral("Office")));
        createTables(m_home);
        QStringList told;
        connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation, m_listener,
                [&told](const QString &text) { told << text; });
        {
            // Covers the switch alone. The switch must still return true, because failing to store
            // the list does not undo it.
            const NoFileGrowth full;
            QVERIFY(switchProject(QStringLiteral("Office"), notice()));
        }
        QCOMPARE(told, QStringList{"The project list could not be written: Office will not be the current project "
                                   "at the next start!"});
        // The two checks differ on purpose: the list still names Home, while the signals are those
        // of a complete switch to Office.
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QCOMPARE(m_events, QStringList({QStringLiteral("project Office"), QStringLiteral("down"), QStringLiteral("open")}));
    }

    // The fixture column is either SQL that builds the file or a marker for a missing or empty
    // one. The kept column says whether a backup is expected.
    void switchReplacesInvalidFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("kept");
        // This database has a version row with a project's version number but lacks the other
        // project tables, so the version row alone must not make it pass as a project.
        QTest::newRow("another application's database")
            << "create table tbl_version(id integer primary key,name nvarchar,version nvarchar);"
               "insert into tbl_version(name,version) values('VOQ','3.11');"
               "create table notes(id integer primary key,text nvarchar);"
               "insert into notes(text) values('keep me');"
            << true;
        QTest::newRow("no folder, no file") << "<missing>" << false;
        QTest::newRow("empty file") << "<empty>" << false;
    }

    // A file that is no project database is kept beside the new one, and the user is told where.
    void switchReplacesInvalidFile()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, kept);
        QVERIFY(addProject(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        if (fixture == QLatin1String("<empty>")) {
            QDir().mkpath(folderOf(QStringLiteral("Office")));
            QFile file(office);
            // Opening for writing creates the file with no bytes. It is closed at the end of this
            // branch, before the switch looks at it.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (fixture != QLatin1String("<missing>")) {
            QDir().mkpath(folderOf(QStringLiteral("Office")));
            QVERIFY(sqliteRun(office, fixture));
        }

        QVERIFY(switchProject(QStringLiteral("Office"), notice()));
        QCOMPARE(m_notices.size(), 1);
        // The end of the backup's name is not fixed, so it is found by its pattern and then
        // compared with the name given in the notice.
        const QStringList backups =
            QDir(folderOf(QStringLiteral("Office"))).entryList({QStringLiteral("Office.db3.broken-*")}, QDir::Files);
        if (kept) {
            QCOMPARE(backups.size(), 1);
            QCOMPARE(m_notices.first(),
                     QLatin1String(kReformat) + QStringLiteral(" The old file is kept in the project folder as %1.")
                                                    .arg(backups.first()));
            QCOMPARE(read(folderOf(QStringLiteral("Office")) + QLatin1Char('/') + backups.first(),
                          QStringLiteral("select text from notes")),
                     QStringLiteral("keep me"));
        } else {
            // A missing or empty file has nothing to save, so no backup is made and the notice
            // names none.
            QVERIFY(backups.isEmpty());
            QCOMPARE(m_notices.first(), QLatin1String(kReformat));
        }
        QVERIFY(isProjectDatabase(office));
        QCOMPARE(read(office, QLatin1String(kDataRows)), QStringLiteral("0"));
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
        // Home's module address was in use before the switch. The fresh network row has none, so
        // the global must end up empty instead of keeping the old value.
        QCOMPARE(g_ipPortMac, QString());
        QCOMPARE(g_hostIp, QStringLiteral("192.0.2.50"));
        QCOMPARE(m_events, QStringList({QStringLiteral("project Office"), QStringLiteral("down"), QStringLiteral("open")}));
    }

    // The shared helper supplies the two columns fetched below: kind selects the damage, and what
    // is the text the notice must contain for it.
    void switchSetsDamagedFileAside_data()
    {
        addDamageRows();
    }

    // A damaged database, even one whose version row still reads, is never opened: it is kept as it
    // was under a new name, the user told which project, what is wrong and where, and the project
    // gets a fresh database.
    void switchSetsDamagedFileAside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QVERIFY(addProject(QStringLiteral("Office")));
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(office, QStringLiteral("insert into tbl_room(room_name) values('Desk');")));
        QVERIFY(damageDatabase(office, kind));
        // Taken after the damage and before the switch, with nothing opening the file in between.
        // An equal fingerprint of the backup then shows that the switch renamed the file without
        // changing its content.
        const QByteArray before = fingerprint(office);
        createTables(m_home);

        QVERIFY(switchProject(QStringLiteral("Office"), notice()));
        // Folders are listed along with files, so a backup that is a folder is counted too.
        const QStringList backups = QDir(folderOf(QStringLiteral("Office")))
                                        .entryList({QStringLiteral("Office.db3.broken-*")}, QDir::Files | QDir::Dirs);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(fingerprint(folderOf(QStringLiteral("Office")) + QLatin1Char('/') + backups.first()), before);
        QCOMPARE(m_notices.size(), 1);
        // The wording depends on the damage, so the notice is checked in parts: its beginning, the
        // project in quotes, the damage and the name of the backup.
        QVERIFY2(m_notices.first().startsWith(QLatin1String(kReformat)), qPrintable(m_notices.first()));
        QVERIFY2(m_notices.first().contains(QStringLiteral("\"Office\"")), qPrintable(m_notices.first()));
        QVERIFY2(m_notices.first().contains(what), qPrintable(m_notices.first()));
        QVERIFY2(m_notices.first().contains(backups.first()), qPrintable(m_notices.first()));
        QVERIFY(isProjectDatabase(office));
        QCOMPARE(read(office, QLatin1String(kDataRows)), QStringLiteral("0"));
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
    }

    // A CHECK constraint that reached a stored project before received files were judged by their
    // schema is not evaluated when the project opens, at a switch or at start: evaluated on a
    // filled log it held every opening for minutes. This one cannot be evaluated at all.
    void storedCheckConstraintNotEvaluated()
    {
        QVERIFY(addProject(QStringLiteral("Office")));
        QDir().mkpath(folderOf(QStringLiteral("Office")));
        const QString office = projectDatabasePath(QStringLiteral("Office"));
        createProjectDatabase(office);
        g_cppSQLite3DB.close();
        // The 100 log rows go in first, while the table has no constraint. Then the stored text of
        // tbl_log is edited directly: its closing "log_time nvarchar)" becomes the same column
        // followed by a check that calls a function which does not exist.
        QVERIFY(sqliteRun(office, QStringLiteral(
                                      "insert into tbl_room(room_name) values('Desk');"
                                      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 100) "
                                      "insert into tbl_log(log_type,log_event,log_time) "
                                      "select 0,'on','2999-01-01 00:00:00' from c;"
                                      "pragma writable_schema = on; update sqlite_master set sql = replace(sql, "
                                      "'log_time nvarchar)', 'log_time nvarchar,check(voq_no_such_probe(log_event)))') "
                                      "where name = 'tbl_log';")));
        // quick_check evaluates CHECK constraints, so its failure proves that the edit took
        // effect. Had the text to replace not been found, the schema would be unchanged and the
        // rest of the test would prove nothing.
        QVERIFY(!sqliteRun(office, QStringLiteral("pragma quick_check;")));
        createTables(m_home);

        QVERIFY(switchProject(QStringLiteral("Office"), notice()));
        QCOMPARE(m_notices, QStringList());
        QString room;
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room"), {}, QStringLiteral("room_name"), room));
        QCOMPARE(room, QStringLiteral("Desk"));

        // The second half repeats the opening as a program start: the switch made Office current,
        // so initDatabase() opens it, and its empty result means it had nothing to report.
        g_cppSQLite3DB.close();
        QCOMPARE(initDatabase(), QString());
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
        // Emptied so that the value read after the switch cannot satisfy the check after the
        // start.
        room.clear();
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room"), {}, QStringLiteral("room_name"), room));
        QCOMPARE(room, QStringLiteral("Desk"));
        // Exactly the 100 rows added above: Home's own log row was not carried into Office, and
        // neither opening lost any.
        QCOMPARE(read(office, QStringLiteral("select count(*) from tbl_log")), QStringLiteral("100"));
        QCOMPARE(QDir(folderOf(QStringLiteral("Office"))).entryList({QStringLiteral("*.broken-*")}), QStringList());
    }

    // A name that cannot be a project folder changes nothing and announces nothing.
    void refusedName()
    {
        // Taken as a path, this name would lead out of the database folder.
        QVERIFY(!switchProject(QStringLiteral("../Office"), notice()));
        QVERIFY(m_events.isEmpty());
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QString room;
        // Still answered by the connection init() opened, so the refusal came without closing
        // Home.
        QVERIFY(dbValueString(QStringLiteral("select room_name from tbl_room"), {}, QStringLiteral("room_name"), room));
        QCOMPARE(room, QStringLiteral("Lounge"));
    }
};

// Runs the tests under a QCoreApplication, which initTestCase() needs for the application's
// folder. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestProjectSwitch)
#include "tst_projectswitch.moc"
