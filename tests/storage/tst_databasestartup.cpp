#include "core/globals.h"
#include "core/hostaddress.h"
#include "tests/support/damageddatabase.h"
#include "tests/support/sqlitetool.h"
#include "storage/cppsqlite3db.h"
#include "storage/writeaheadlog.h"
#include "storage/databasestartup.h"
#include "storage/projectlist.h"
#include "tests/support/synccount.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Older forms of the two tables the upgrade rebuilds, as releases before 3.07 wrote them.
const char kOldVoq[] =
    "create table tbl_voq(id integer primary key,voq_id integer,voq_type integer,voq_remark nvarchar,"
    "icon_name nvarchar,subnet_id integer,device_id integer,channel integer,unit nvarchar,measure_low double,"
    "measure_high double,open nvarchar,close nvarchar,room_id integer);"
    "insert into tbl_voq values(1,1,1,'Pressure','voq_01',1,20,1,'bar',4,20,'','',3);"
    "insert into tbl_voq values(2,2,3,'Door','voq_02',1,21,2,'',4,20,'Open','Closed',3);"
    "insert into tbl_voq values(3,3,0,'Voltage','voq_03',1,22,3,'V',0.5,9.5,'','',4);";
const char kOldWaterManager[] =
    "create table tbl_water_manager(id integer primary key,water_manager_id integer,water_manager_remark nvarchar,"
    "water_meter_subnet_id integer,water_meter_device_id integer,water_meter_channel integer,"
    "water_temp_subnet_id integer,water_temp_device_id integer,water_temp_channel integer,"
    "water_tank_subnet_id integer,water_tank_device_id integer,water_tank_channel integer,"
    "water_tank_type integer,water_tank_unit nvarchar,water_tank_max_capacity double,"
    "water_tank_min_capacity double,water_tank_max_value double,water_tank_min_value double,room_id integer);"
    "insert into tbl_water_manager values(1,1,'Garden tank',1,30,1,1,31,2,1,32,3,1,'L',5000,200,20,4,3);"
    "insert into tbl_water_manager values(2,2,'Roof tank',1,40,1,1,41,2,1,42,3,0,'m3',8,1,10,0,5);";
// The current form of tbl_voq and its work table, written out here.
const char kVoqColumns[] =
    "(id integer primary key,voq_id integer,voq_type integer,voq_remark nvarchar,icon_name nvarchar,"
    "subnet_id integer,device_id integer,channel integer,unit nvarchar,measure_low double,measure_high double,"
    "min_value double,max_value double,open nvarchar,close nvarchar,room_id integer);";
const char kVersionTable[] = "create table tbl_version(id integer primary key,name nvarchar,version nvarchar,date nvarchar);";
// Seeded tables in a state the upgrade must replace and table completion must keep.
const char kStaleSeeds[] =
    "create table tbl_log_type(id integer primary key,log_type integer,log_type_name nvarchar);"
    "insert into tbl_log_type(log_type,log_type_name) values(0,'stale');"
    "create table tbl_message_status(id integer primary key,message_status integer,message_status_name nvarchar);";

const char kVoqRanges[] = "select voq_id,voq_type,measure_low,measure_high,min_value,max_value,voq_remark,open,close,"
                          "room_id from tbl_voq order by id";
const char kConvertedVoq[] = "1|1|0.0|10.0|4.0|20.0|Pressure|||3\n"
                             "2|3|0.0|0.0|4.0|20.0|Door|Open|Closed|3\n"
                             "3|0|0.0|10.0|0.5|9.5|Voltage|||4";
const char kOldVoqQuery[] = "select voq_id,voq_type,measure_low,measure_high,voq_remark,open,close,room_id from tbl_voq "
                            "order by id";
const char kOldVoqRows[] = "1|1|4.0|20.0|Pressure|||3\n"
                           "2|3|4.0|20.0|Door|Open|Closed|3\n"
                           "3|0|0.5|9.5|Voltage|||4";

QString versionRow(const QString &version)
{
    return QStringLiteral("insert into tbl_version(name,version,date) values('voq','%1','2019-05-01');").arg(version);
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class TestDatabaseStartup : public QObject
{
    Q_OBJECT

private:
    QString m_path;

    // A fixture written by the sqlite3 tool, then opened by start-up.
    void startWith(const QString &sql)
    {
        QVERIFY(sqliteRun(m_path, sql));
        createTables(m_path);
        g_cppSQLite3DB.close();
    }

    QString read(const QString &sql) { return sqliteRead(m_path, sql); }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        g_appDirPath = QCoreApplication::applicationDirPath();
        m_path = QDir::temp().filePath(QStringLiteral("fixture.db3"));
    }

    void init()
    {
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        QDir(g_appDirPath + QStringLiteral("/database")).removeRecursively();
        g_retainDays = QStringLiteral("30");
        g_hostIp = QStringLiteral("192.0.2.50");
        g_ipPortMac = g_networkPassword = g_serverIp = g_domainName = QStringLiteral("stale");
        setHostIpStore(nullptr);
    }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    // A newcomer gets the project "Home" with every table, seeded, and the rows a project starts with.
    void newInstallation()
    {
        g_hostIp.clear();
        initDatabase();
        QString current;
        QVERIFY(currentProjectName(current));
        QCOMPARE(current, QStringLiteral("Home"));
        const QString home = g_appDirPath + QStringLiteral("/database/Home/Home.db3");
        QCOMPARE(g_cppSQLite3DB.isOpen(), true);
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(home, QStringLiteral("select count(*) from sqlite_master where type = 'table'")),
                 QStringLiteral("39"));
        QCOMPARE(sqliteRead(home, QStringLiteral("select (select count(*) from tbl_log_type) || ' ' || (select count(*) "
                                                 "from tbl_fnt_type) || ' ' || (select count(*) from tbl_energy_version)")),
                 QStringLiteral("2 51 65"));
        QCOMPARE(sqliteRead(home, QStringLiteral("select * from tbl_network")), QStringLiteral("1|0|0||||||0||"));
        QCOMPARE(sqliteRead(home, QStringLiteral("select name, version, date from tbl_version")),
                 QStringLiteral("voq|3.11|") + today());
        QCOMPARE(g_ipPortMac, QString());
        QCOMPARE(g_serverIp, QString());
    }

    // A new file is created and seeded by one commit: each commit costs several syncs to
    // disk, which made one per table the bulk of a first start. SQLite counts the commits
    // in the file's header (the file change counter, bytes 24 to 27): the build's, then
    // the file's turn to a write-ahead log, the first write into it, which starts the
    // log over, and the turn back at the close.
    void newFileWrittenByOneCommit()
    {
        createTables(m_path);
        g_cppSQLite3DB.close();
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(28);
        QCOMPARE(header.size(), 28);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 24), quint32(4));
        QCOMPARE(read(QStringLiteral("select count(*) from tbl_server_ip")), QStringLiteral("4"));
        QCOMPARE(read(QStringLiteral("select version from tbl_version")), QStringLiteral("3.11"));
    }

    // A reply's commit on the GUI thread waits for no sync to disk, also once the log has
    // grown and was written into the file by the thread of its own (whose sync of the
    // new log's header the next commit would otherwise take); closed, the file alone
    // holds every row, with no log or index left beside it.
    void commitsWaitForNoSync()
    {
        SyncCount syncs;
        createTables(m_path);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(20).mid(18), QByteArray("\x02\x02"));
        file.close();
        syncs.reset();
        const int checkpointed = WriteAheadLog::checkpoints();
        // Rows of 2 KB: the log passes the checkpoint's mark in about 1,000 commits.
        const auto commit = [](int n) {
            return g_cppSQLite3DB.beginTransaction()
                   && g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,"
                                                            "log_event,log_time) values(0,'a','b',?,?)"),
                                             {QString(2000, QLatin1Char('x')), n})
                   && g_cppSQLite3DB.commitTransaction();
        };
        int commits = 0;
        for (; commits < 2 * WriteAheadLog::kLogPages; ++commits)
            QVERIFY(commit(commits));
        QTRY_VERIFY_WITH_TIMEOUT(WriteAheadLog::checkpoints() > checkpointed, 60000);
        for (const int end = commits + 10; commits < end; ++commits)
            QVERIFY(commit(commits));
        QCOMPARE(syncs.here(), 0);
        QVERIFY(syncs.elsewhere() > 0);
        g_cppSQLite3DB.close();
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-shm")));
        // At rest in the plain journal mode, as every file was: it reads alone, from a
        // folder that cannot be written too.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(20).mid(18), QByteArray("\x01\x01"));
        file.close();
        QCOMPARE(read(QStringLiteral("select count(*) from tbl_log where log_address = 'a'")), QString::number(commits));
    }

    // A power cut may lose the last moment's commits, not those of the minutes a quiet
    // installation takes to fill the log: a lone commit is synced to disk soon, off the
    // committing thread.
    void aLoneCommitReachesTheDisk()
    {
        createTables(m_path);
        // What the opening itself wrote is synced first, so the count moves for this commit alone.
        g_cppSQLite3DB.writeAheadLog()->settle();
        const int synced = WriteAheadLog::syncs();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values('a',1)")));
        QTRY_VERIFY_WITH_TIMEOUT(WriteAheadLog::syncs() > synced, 60000);
    }

    // The main window's host-address refresh lands in the open project's network row.
    void hostAddressIsStored()
    {
        initDatabase();
        refreshHostIp({QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("192.0.2.7"))});
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(g_appDirPath + QStringLiteral("/database/Home/Home.db3"),
                            QStringLiteral("select host_ip from tbl_network")),
                 QStringLiteral("192.0.2.7"));
    }

    void projectListCases_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("opened");
        QTest::newRow("current project without a folder")
            << "<general><project><name>Home</name><electricity_rental>0.0</electricity_rental></project>"
               "<project><name>Office</name><electricity_rental>0.0</electricity_rental></project>"
               "<current><name>Office</name></current></general>"
            << "Office";
        QTest::newRow("unusable current name opens the first project")
            << "<general><project><name>Villa</name><electricity_rental>0.0</electricity_rental></project>"
               "<current><name>../escape</name></current></general>"
            << "Villa";
        QTest::newRow("no project at all gets the default list")
            << "<general><current><name>Home</name></current></general>" << "Home";
    }

    // Whatever the list holds, start-up opens one listed project and names it current.
    void projectListCases()
    {
        QFETCH(QString, xml);
        QFETCH(QString, opened);
        QDir().mkpath(g_appDirPath + QStringLiteral("/database"));
        QFile file(g_appDirPath + QStringLiteral("/database/project.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();
        initDatabase();
        QCOMPARE(currentProjectName(), opened);
        const QString path = projectDatabasePath(opened);
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(path, QStringLiteral("select version from tbl_version")), QStringLiteral("3.11"));
        QVERIFY(!QFileInfo::exists(g_appDirPath + QStringLiteral("/database/escape")));
    }

    void upgradeByVersion_data()
    {
        QTest::addColumn<QString>("versionSql");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("reseeded");
        QTest::addColumn<QString>("version");
        QTest::newRow("3.11 is left alone") << versionRow("3.11") << false << false << "3.11|2019-05-01";
        QTest::newRow("3.10 reseeds only") << versionRow("3.10") << false << true << "3.11|" + today();
        QTest::newRow("3.07 reseeds only") << versionRow("3.07") << false << true << "3.11|" + today();
        QTest::newRow("3.06 rebuilds too") << versionRow("3.06") << true << true << "3.11|" + today();
        QTest::newRow("3.00 rebuilds too") << versionRow("3.00") << true << true << "3.11|" + today();
        QTest::newRow("not a number counts as 0") << versionRow("abc") << true << true << "3.11|" + today();
        QTest::newRow("no version row, no upgrade, no row added") << QString() << false << false << "";
    }

    // The stored version decides what the upgrade does, compared as a number.
    void upgradeByVersion()
    {
        QFETCH(QString, versionSql);
        QFETCH(bool, rebuilt);
        QFETCH(bool, reseeded);
        QFETCH(QString, version);
        startWith(QLatin1String(kVersionTable) + versionSql + QLatin1String(kOldVoq) + QLatin1String(kStaleSeeds));
        QCOMPARE(read(QStringLiteral("select count(*) from pragma_table_info('tbl_voq') where name = 'min_value'")),
                 rebuilt ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(read(QStringLiteral("select count(*) from tbl_log_type")), reseeded ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(read(QStringLiteral("select count(*) from tbl_message_status")),
                 reseeded ? QStringLiteral("5") : QStringLiteral("0"));
        QCOMPARE(read(QStringLiteral("select version, date from tbl_version")), version);
    }

    // Measures become signal ranges; the water tank's lower capacity restarts at 0 and the pump is added.
    void rebuildConvertsRows()
    {
        startWith(QLatin1String(kVersionTable) + versionRow(QStringLiteral("3.00")) + QLatin1String(kOldVoq)
                  + QLatin1String(kOldWaterManager));
        QCOMPARE(read(QLatin1String(kVoqRanges)), QLatin1String(kConvertedVoq));
        QCOMPARE(read(QStringLiteral("select water_manager_id,water_manager_remark,water_meter_device_id,water_temp_channel,"
                                     "water_tank_type,water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,"
                                     "water_tank_max_value,water_tank_min_value,water_pump_subnet_id,"
                                     "water_pump_device_id,water_pump_channel,room_id from tbl_water_manager order by id")),
                 QStringLiteral("1|Garden tank|30|2|1|L|5000.0|0.0|20.0|4.0|0|0|0|3\n"
                                "2|Roof tank|40|2|0|m3|8.0|0.0|10.0|0.0|0|0|0|5"));
        QCOMPARE(read(QStringLiteral("select count(*) from sqlite_master where name like '%_temp'")), QStringLiteral("0"));
        QVERIFY(read(QStringLiteral("select sql from sqlite_master where name = 'tbl_water_manager'"))
                    .contains(QStringLiteral("water_pump_channel integer default 0,room_id integer)")));
    }

    // A failing step rolls the whole upgrade back: no VOQ point or water manager is lost,
    // nothing is converted twice once the cause is gone.
    void failedUpgradeLosesNothing()
    {
        const QString old = QLatin1String(kVersionTable) + versionRow(QStringLiteral("3.00")) + QLatin1String(kOldVoq)
            + QLatin1String(kOldWaterManager) + QLatin1String(kStaleSeeds);
        // The work table's name is taken, so creating it fails after tbl_voq was rebuilt.
        startWith(old + QStringLiteral("create view tbl_water_manager_temp as select 1 as x;"));
        QCOMPARE(read(QLatin1String(kOldVoqQuery)), QLatin1String(kOldVoqRows));
        QCOMPARE(read(QStringLiteral("select count(*), sum(water_tank_min_capacity) from tbl_water_manager")),
                 QStringLiteral("2|201.0"));
        QCOMPARE(read(QStringLiteral("select version from tbl_version")), QStringLiteral("3.00"));
        QCOMPARE(read(QStringLiteral("select log_type_name from tbl_log_type")), QStringLiteral("stale"));
        QCOMPARE(read(QStringLiteral("select count(*) from sqlite_master where name = 'tbl_voq_temp'")),
                 QStringLiteral("0"));

        QVERIFY(sqliteRun(m_path, QStringLiteral("drop view tbl_water_manager_temp;")));
        createTables(m_path);
        g_cppSQLite3DB.close();
        QCOMPARE(read(QLatin1String(kVoqRanges)), QLatin1String(kConvertedVoq));
        QCOMPARE(read(QStringLiteral("select version from tbl_version")), QStringLiteral("3.11"));
    }

    void leftOverWorkTable_data()
    {
        const QString converted = QStringLiteral(
            "insert into %1 values(1,1,1,'Pressure','voq_01',1,20,1,'bar',0,10,4,20,'','',3);"
            "insert into %1 values(2,2,3,'Door','voq_02',1,21,2,'',0,0,4,20,'Open','Closed',3);"
            "insert into %1 values(3,3,0,'Voltage','voq_03',1,22,3,'V',0,10,0.5,9.5,'','',4);");
        const QString work = QStringLiteral("create table tbl_voq_temp") + QLatin1String(kVoqColumns);
        const QString current = QStringLiteral("create table tbl_voq") + QLatin1String(kVoqColumns);
        QTest::addColumn<QString>("fixture");
        QTest::newRow("table dropped and partly refilled")
            << work + converted.arg(QStringLiteral("tbl_voq_temp")) + current
                + converted.arg(QStringLiteral("tbl_voq")).section(QLatin1Char(';'), 0, 0) + QLatin1Char(';');
        QTest::newRow("table dropped") << work + converted.arg(QStringLiteral("tbl_voq_temp"));
        QTest::newRow("table copied back, work table not yet dropped")
            << work + converted.arg(QStringLiteral("tbl_voq_temp")) + current + converted.arg(QStringLiteral("tbl_voq"));
        QTest::newRow("work table partly filled")
            << QLatin1String(kOldVoq) + work + converted.arg(QStringLiteral("tbl_voq_temp")).section(QLatin1Char(';'), 0, 0)
                + QLatin1Char(';');
        QTest::newRow("empty work table") << QLatin1String(kOldVoq) + work;
    }

    // An interrupted rebuild of an older release is finished from whichever table holds the data,
    // converting every point exactly once.
    void leftOverWorkTable()
    {
        QFETCH(QString, fixture);
        startWith(QLatin1String(kVersionTable) + versionRow(QStringLiteral("3.00")) + fixture);
        QCOMPARE(read(QLatin1String(kVoqRanges)), QLatin1String(kConvertedVoq));
        QCOMPARE(read(QStringLiteral("select count(*) from sqlite_master where name = 'tbl_voq_temp'")),
                 QStringLiteral("0"));
    }

    void networkRepair_data()
    {
        const QString full = QStringLiteral(
            "create table tbl_network(id integer primary key,subnet_id integer,device_id integer,ip_port_mac nvarchar,"
            "password nvarchar,server_ip nvarchar,domain_name nvarchar,host_ip nvarchar,server_type integer,"
            "static_server_ip nvarchar,static_domain nvarchar);");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("missing table gets the default row")
            << QString() << "0|0|||||192.0.2.50|0||" << "||||192.0.2.50";
        QTest::newRow("older table without static_domain keeps its settings")
            << "create table tbl_network(id integer primary key,subnet_id integer,device_id integer,ip_port_mac nvarchar,"
               "password nvarchar,server_ip nvarchar,domain_name nvarchar,host_ip nvarchar,server_type integer,"
               "static_server_ip nvarchar);"
               "insert into tbl_network values(1,1,100,'01-02-03-04-05-06-07-08','1234','198.51.100.11',"
               "'gw.example.invalid','192.0.2.60',1,'ZEL Server AUS');"
            << "1|100|01-02-03-04-05-06-07-08|1234|198.51.100.11|gw.example.invalid|192.0.2.60|1|ZEL Server AUS|"
            << "01-02-03-04-05-06-07-08|1234|198.51.100.11|gw.example.invalid|192.0.2.60";
        QTest::newRow("oldest table gets server columns and this PC's address")
            << "create table tbl_network(id integer primary key,subnet_id integer,device_id integer,ip_port_mac nvarchar,"
               "password nvarchar,server_ip nvarchar,domain_name nvarchar);"
               "insert into tbl_network values(1,2,200,'11-12-13-14-15-16-17-18','abcd','','');"
            << "2|200|11-12-13-14-15-16-17-18|abcd|||192.0.2.50|0||"
            << "11-12-13-14-15-16-17-18|abcd|||192.0.2.50";
        QTest::newRow("table without its row gets the default row")
            << full << "0|0|||||192.0.2.50|0||" << "||||192.0.2.50";
        QTest::newRow("complete row stays as it is")
            << full + "insert into tbl_network values(1,3,30,'','','','','192.0.2.61',2,'','gw2.example.invalid');"
            << "3|30|||||192.0.2.61|2||gw2.example.invalid" << "||||192.0.2.61";
    }

    // Repairs add what is missing and keep the stored settings, which then become the five strings.
    void networkRepair()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, row);
        QFETCH(QString, loaded);
        startWith(fixture.isEmpty() ? QStringLiteral("create table tbl_other(id integer primary key);") : fixture);
        QCOMPARE(read(QStringLiteral("select subnet_id,device_id,ip_port_mac,password,server_ip,domain_name,host_ip,"
                                     "server_type,static_server_ip,static_domain from tbl_network")),
                 row);
        QCOMPARE(QStringList({g_ipPortMac, g_networkPassword, g_serverIp, g_domainName, g_hostIp}).join(QLatin1Char('|')),
                 loaded);
    }

    void rememberedModules_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("kept");
        QString distinct = QStringLiteral(
            "create table tbl_ip_port_mac(id integer primary key,ip_port_mac nvarchar,password nvarchar,update_time nvarchar);");
        QString tied = distinct;
        for (int day = 1; day <= 12; ++day) {
            distinct += QStringLiteral("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values('m%1','p','202401%2000000');")
                            .arg(day, 2, 10, QLatin1Char('0'))
                            .arg(day, 2, 10, QLatin1Char('0'));
            // m02 and m03 share the tenth newest time; m01 is older than all.
            const int time = day == 2 ? 3 : day;
            tied += QStringLiteral("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values('m%1','p','202401%2000000');")
                        .arg(day, 2, 10, QLatin1Char('0'))
                        .arg(time, 2, 10, QLatin1Char('0'));
        }
        QTest::newRow("twelve modules keep the ten newest") << distinct << "m03,m04,m05,m06,m07,m08,m09,m10,m11,m12";
        QTest::newRow("a tie with the tenth newest stays") << tied << "m02,m03,m04,m05,m06,m07,m08,m09,m10,m11,m12";
        QTest::newRow("table without update_time keeps its modules")
            << "create table tbl_ip_port_mac(id integer primary key,ip_port_mac nvarchar,password nvarchar);"
               "insert into tbl_ip_port_mac(ip_port_mac,password) values('m01','p1');"
               "insert into tbl_ip_port_mac(ip_port_mac,password) values('m02','p2');"
            << "m01,m02";
    }

    // Only the modules of the ten newest update times are remembered; repairs keep the rest.
    void rememberedModules()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, kept);
        startWith(fixture);
        QCOMPARE(read(QStringLiteral("select group_concat(ip_port_mac, ',') from (select ip_port_mac from tbl_ip_port_mac "
                                     "order by ip_port_mac)")),
                 kept);
        QCOMPARE(read(QStringLiteral("select count(*) from tbl_ip_port_mac where update_time is null")), QStringLiteral("0"));
    }

    void purgeCutOff_data()
    {
        QTest::addColumn<QString>("retainDays");
        QTest::addColumn<QString>("kept");
        QTest::newRow("30 days") << "30" << "at+1s,newest";
        QTest::newRow("7 days") << "7" << "newest";
        QTest::newRow("31 days") << "31" << "at,at+1s,newest";
    }

    // A row written exactly the retention days ago goes; one a second younger stays. Both logs alike.
    void purgeCutOff()
    {
        QFETCH(QString, retainDays);
        QFETCH(QString, kept);
        const QDateTime now(QDate(2024, 3, 31), QTime(12, 0, 0));
        const QDateTime at = now.addDays(-30);
        QString fixture = QStringLiteral(
            "create table tbl_log(id integer primary key,log_type integer,log_address nvarchar,log_device nvarchar,"
            "log_event nvarchar,log_time nvarchar);"
            "create table tbl_message_log(id integer primary key,message_id integer,message_type integer,"
            "message_status integer,panel_id integer,room_id integer,message_log_remark nvarchar,recv_time nvarchar,"
            "deal_time nvarchar);");
        const QList<QPair<QString, QDateTime>> rows = {
            {QStringLiteral("old"), at.addSecs(-86400)},
            {QStringLiteral("at"), at},
            {QStringLiteral("at+1s"), at.addSecs(1)},
            {QStringLiteral("newest"), now.addSecs(-60)},
        };
        for (const auto &row : rows) {
            fixture += QStringLiteral("insert into tbl_log(log_event,log_time) values('%1','%2');"
                                      "insert into tbl_message_log(message_log_remark,recv_time) values('%1','%2');")
                           .arg(row.first, stamp(row.second));
        }
        QVERIFY(sqliteRun(m_path, fixture));
        g_retainDays = retainDays;
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(m_path);
        purgeLogs(now);
        g_cppSQLite3DB.close();
        QCOMPARE(read(QStringLiteral("select group_concat(log_event, ',') from tbl_log")), kept);
        QCOMPARE(read(QStringLiteral("select group_concat(message_log_remark, ',') from tbl_message_log")), kept);
    }

    // Opening a project purges both logs by the retention days and keeps younger rows.
    void openingPurgesLogs()
    {
        const QDateTime now = QDateTime::currentDateTime();
        startWith(QStringLiteral(
                      "create table tbl_log(id integer primary key,log_type integer,log_address nvarchar,"
                      "log_device nvarchar,log_event nvarchar,log_time nvarchar);"
                      "insert into tbl_log(log_event,log_time) values('old','%1');"
                      "insert into tbl_log(log_event,log_time) values('young','%2');"
                      "create table tbl_message_log(id integer primary key,message_id integer,message_type integer,"
                      "message_status integer,panel_id integer,room_id integer,message_log_remark nvarchar,"
                      "recv_time nvarchar,deal_time nvarchar);"
                      "insert into tbl_message_log(message_log_remark,recv_time) values('old','%1');"
                      "insert into tbl_message_log(message_log_remark,recv_time) values('young','%2');")
                      .arg(stamp(now.addDays(-31)), stamp(now.addDays(-29))));
        QCOMPARE(read(QStringLiteral("select group_concat(log_event) from tbl_log")), QStringLiteral("young"));
        QCOMPARE(read(QStringLiteral("select group_concat(message_log_remark) from tbl_message_log")), QStringLiteral("young"));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("valid");
        QTest::newRow("project database") << QLatin1String(kVersionTable) + versionRow("3.11") << true;
        QTest::newRow("name compared case-sensitively")
            << QLatin1String(kVersionTable) + "insert into tbl_version(name,version) values('VOQ','3.11');" << false;
        QTest::newRow("first row decides")
            << QLatin1String(kVersionTable) + "insert into tbl_version(name) values('other');" + versionRow("3.11")
            << false;
        QTest::newRow("version table without rows") << QString(kVersionTable) << false;
        QTest::newRow("version table without name column")
            << "create table tbl_version(id integer primary key,title nvarchar,version nvarchar);"
               "insert into tbl_version(title,version) values('voq','3.11');"
            << false;
        QTest::newRow("another database") << "create table notes(id integer primary key,name nvarchar);" << false;
        QTest::newRow("missing file") << "<missing>" << false;
        QTest::newRow("not a database") << "<text>" << false;
    }

    // Only a file that names itself "voq" is opened as a project; the connection stays on it.
    void validation()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, valid);
        if (fixture == QLatin1String("<text>")) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("these are not the bytes of a database\n");
        } else if (fixture != QLatin1String("<missing>")) {
            QVERIFY(sqliteRun(m_path, fixture));
        }
        QCOMPARE(isProjectDatabase(m_path), valid);
        if (valid)
            QVERIFY(g_cppSQLite3DB.isOpen());
        if (fixture == QLatin1String("<missing>"))
            QCOMPARE(QFileInfo(m_path).size(), qint64(0));
    }

    void damagedDatabase_data()
    {
        addDamageRows();
    }

    // A damaged database of the current project comes back as a text naming the project, what is
    // wrong and where the file lies; neither start-up nor the statements after it touch the file.
    void damagedDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        const QString home = projectDatabasePath(QStringLiteral("Home"));
        QVERIFY(sqliteRun(home, QStringLiteral("insert into tbl_room(room_name) values('Lounge');")));
        QVERIFY(damageDatabase(home, kind));
        const QByteArray before = fingerprint(home);

        const QString told = initDatabase();
        QVERIFY2(told.contains(QStringLiteral("\"Home\"")), qPrintable(told));
        QVERIFY2(told.contains(what), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(home)), qPrintable(told));
        g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_log(log_type,log_event,log_time) values(0,'on','2999-01-01 00:00:00')"));
        g_cppSQLite3DB.close();
        QCOMPARE(fingerprint(home), before);
    }

    // A list that no longer parses must not hide the projects on disk: every folder that holds
    // a database file of its own name is listed again, and the broken file is kept.
    void brokenListRebuiltFromFolders()
    {
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        const QString database = g_appDirPath + QStringLiteral("/database");
        const QString home = projectDatabasePath(QStringLiteral("Home"));
        for (const QString &name : {QStringLiteral("Office"), QStringLiteral("büro"), QStringLiteral("Lab")}) {
            QVERIFY(addProject(name));
            QVERIFY(QDir().mkpath(database + QLatin1Char('/') + name));
            QVERIFY(QFile::copy(home, projectDatabasePath(name)));
        }
        // Not projects: pictures only, an empty database, a database of another name. A file of
        // its own name that holds something else is listed: opening it says what is wrong.
        QVERIFY(QDir().mkpath(database + QStringLiteral("/Pictures")));
        QVERIFY(QDir().mkpath(database + QStringLiteral("/Empty")));
        QVERIFY(QFile(database + QStringLiteral("/Empty/Empty.db3")).open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkpath(database + QStringLiteral("/Junk")));
        QVERIFY(sqliteRun(database + QStringLiteral("/Junk/Junk.db3"), QStringLiteral("create table t(x);")));
        QVERIFY(QDir().mkpath(database + QStringLiteral("/Moved")));
        QVERIFY(QFile::copy(home, database + QStringLiteral("/Moved/Other.db3")));
        QVERIFY(setCurrentProject(QStringLiteral("Office")));

        QFile xml(database + QStringLiteral("/project.xml"));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QByteArray broken = xml.readAll().left(150) + QByteArray("\xef\xbf\xbe</name>");
        xml.close();
        QVERIFY(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xml.write(broken);
        xml.close();

        QVERIFY(initDatabase().isEmpty());
        QCOMPARE(projectNames(), (QStringList{"büro", "Home", "Junk", "Lab", "Office"}));
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        const QStringList kept = QDir(database).entryList({"project.xml.broken-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile old(database + QLatin1Char('/') + kept.first());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), broken);
    }

    void importLeftoversTakenBack_data()
    {
        QTest::addColumn<bool>("listReadable");
        QTest::newRow("list readable") << true;
        // Nothing tells a listed project from one that is not: what was moved out stays.
        QTest::newRow("list unreadable") << false;
    }

    // A start after an import was cut short (a kill, a power cut, two stop signals) takes back
    // what that import moved out but never listed, and removes its folder and the received
    // archive; it touches nothing else, however much it looks like the import's.
    void importLeftoversTakenBack()
    {
        QFETCH(bool, listReadable);
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        const QString database = g_appDirPath + QStringLiteral("/database");
        const QString home = projectDatabasePath(QStringLiteral("Home"));
        const auto project = [&](const QString &folder, const QString &name) {
            return QDir().mkpath(folder) && QFile::copy(home, folder + QLatin1Char('/') + name + QStringLiteral(".db3"));
        };
        const auto file = [](const QString &path) {
            QFile out(path);
            return QDir().mkpath(QFileInfo(path).path()) && out.open(QIODevice::WriteOnly) && out.write("x") == 1;
        };
        // The import's folder: its unpacked archive, one project still staged, and the record of its
        // moves: "Listed" got listed, "Moved" did not, and the third project first tried "Office"
        // (a folder someone else made, so the move failed) and then went to "Office_1".
        const QString workspace = database + QStringLiteral("/.import-0123456789abcdef");
        QVERIFY(file(workspace + QStringLiteral("/unpacked/Lab/photo_Room_1.png")));
        QVERIFY(project(workspace + QStringLiteral("/3"), QStringLiteral("Waiting")));
        QVERIFY(file(workspace + QStringLiteral("/placing")));
        QFile record(workspace + QStringLiteral("/placing"));
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("0/Listed\n1/Moved\n2/Office\n3/Waiting\n2/Office_1\n");
        record.close();
        QVERIFY(addProject(QStringLiteral("Listed")));
        QVERIFY(project(database + QStringLiteral("/Listed"), QStringLiteral("Listed")));
        QVERIFY(project(database + QStringLiteral("/Moved"), QStringLiteral("Moved")));
        QVERIFY(project(database + QStringLiteral("/Office_1"), QStringLiteral("Office_1")));
        QVERIFY(file(database + QStringLiteral("/Office/mine.txt")));
        // Named by the record, but still staged: the folder of that name is someone else's.
        QVERIFY(file(database + QStringLiteral("/Waiting/mine.txt")));
        // Received archives, and what is not this system's own.
        QVERIFY(file(database + QStringLiteral("/.transfer-0123456789abcdef.zip")));
        QVERIFY(file(database + QStringLiteral("/.transfer-fedcba9876543210/Lab/Lab.db3")));
        const QStringList foreign{".git", ".import-notes", ".import-0123", ".transfer-old.zip", ".import-fedcba987654321z"};
        for (const QString &name : foreign)
            QVERIFY(file(database + QLatin1Char('/') + name + QStringLiteral("/kept")));
        QTemporaryDir outside;
        QVERIFY(file(outside.filePath(QStringLiteral("kept"))));
        QVERIFY(QFile::link(outside.path(), database + QStringLiteral("/.import-00000000000000ff")));
        if (!listReadable) {
            QFile xml(database + QStringLiteral("/project.xml"));
            QVERIFY(xml.open(QIODevice::WriteOnly | QIODevice::Truncate) && xml.write("<general><project>") > 0);
        }

        initDatabase();
        g_cppSQLite3DB.close();

        QStringList expected{"Home", "Listed", "Office", "Waiting", "project.xml", ".import-00000000000000ff"};
        expected += foreign;
        if (!listReadable)
            expected << "Moved" << "Office_1";
        const QStringList left = QDir(database).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot);
        QStringList kept;
        for (const QString &name : left) {
            if (!name.startsWith(QStringLiteral("project.xml.broken-")))
                kept << name;
        }
        std::sort(kept.begin(), kept.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(kept, expected);
        for (const QString &name : foreign)
            QVERIFY(QFile::exists(database + QLatin1Char('/') + name + QStringLiteral("/kept")));
        QVERIFY(QFile::exists(outside.filePath(QStringLiteral("kept"))));
        QCOMPARE(QDir(database + QStringLiteral("/Office")).entryList(QDir::Files), QStringList{"mine.txt"});
        QCOMPARE(QDir(database + QStringLiteral("/Waiting")).entryList(QDir::Files), QStringList{"mine.txt"});
        QVERIFY(QFileInfo(projectDatabasePath(QStringLiteral("Listed"))).size() > 0);
        if (listReadable)
            QCOMPARE(projectNames(), (QStringList{"Home", "Listed"}));
    }

    void damagedProjectListedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("cut short") << "truncated" << "damaged";
        QTest::newRow("not a database") << "not a database" << "not a database";
        QTest::newRow("corrupted page") << "corrupted page" << "damaged";
    }

    // A list rebuilt from the folders keeps a project whose database is damaged: it is listed,
    // and opening it tells what is wrong instead of an empty Home taking its place.
    void damagedProjectListedAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        const QString database = g_appDirPath + QStringLiteral("/database");
        QVERIFY(QDir().mkpath(database + QStringLiteral("/Lab")));
        const QString lab = projectDatabasePath(QStringLiteral("Lab"));
        QVERIFY(QFile::copy(projectDatabasePath(QStringLiteral("Home")), lab));
        QVERIFY(sqliteRun(lab, QStringLiteral("insert into tbl_room(room_name) values('Lounge');")));
        QVERIFY(damageDatabase(lab, kind));
        QVERIFY(QDir(database + QStringLiteral("/Home")).removeRecursively());
        QFile xml(database + QStringLiteral("/project.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xml.write("<general><project><name>Lab</na");
        xml.close();
        const QByteArray before = fingerprint(lab);

        const QString told = initDatabase();
        QCOMPARE(projectNames(), QStringList{"Lab"});
        QCOMPARE(currentProjectName(), QStringLiteral("Lab"));
        QVERIFY2(told.contains(QStringLiteral("\"Lab\"")) && told.contains(what), qPrintable(told));
        g_cppSQLite3DB.close();
        QCOMPARE(fingerprint(lab), before);
    }

    void lostDatabaseTold_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("deleted") << "deleted" << QStringList();
        QTest::newRow("emptied") << "emptied" << QStringList{"Home.db3.broken-"};
        // A journal left beside a new file would be played into it.
        QTest::newRow("deleted, journal left") << "journal" << QStringList{"Home.db3-journal.broken-"};
        QTest::newRow("folder deleted") << "folder" << QStringList();
    }

    // A database lost while the application ran is made anew at the next start, but the
    // person is told which project and where, and what was left stays aside.
    void lostDatabaseTold()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, kept);
        QVERIFY(initDatabase().isEmpty());
        g_cppSQLite3DB.close();
        const QString home = projectDatabasePath(QStringLiteral("Home"));
        const QString folder = QFileInfo(home).path();
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (how == QLatin1String("emptied")) {
            QVERIFY(QFile(home).resize(0));
        } else {
            QVERIFY(QFile::remove(home));
            if (how == QLatin1String("journal")) {
                QFile journal(home + QStringLiteral("-journal"));
                QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(512, 'j')) == 512);
            }
        }

        const QString told = initDatabase();
        QVERIFY2(told.contains(QStringLiteral("\"Home\"")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(home)), qPrintable(told));
        g_cppSQLite3DB.close();
        QCOMPARE(sqliteRead(home, QStringLiteral("select name from tbl_version")), QStringLiteral("voq"));
        QStringList left = QDir(folder).entryList({"*.broken-*"}, QDir::Files);
        for (QString &name : left)
            name = name.left(name.indexOf(QStringLiteral(".broken-")) + 8);
        QCOMPARE(left, kept);
        for (const QString &name : kept)
            QVERIFY2(told.contains(name), qPrintable(told));
        // Told once: the next start opens the new database quietly.
        QVERIFY(initDatabase().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseStartup)
#include "tst_databasestartup.moc"
