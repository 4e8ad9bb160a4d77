/*
 * Compares the project database's schema with a handwritten list of tables and columns. The same
 * list is held against the code's own table order, against tables created one at a time and read
 * back through the application's connection, and against a whole project file read by the sqlite3
 * command line program. Each reading is turned into the notation of kExpected, so a check is a
 * plain text comparison. The tests share the global connection but prepare their own database
 * files, and the last one needs sqlite3 to be installed where QProcess can find it.
 */
#include "tests/support/projectdatabase.h"
#include "storage/sqlvalues.h"

#include <QProcess>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The project file format, written out independently of the code: per table,
// in creation order, its columns after id as "name:type" ("=0" marks default 0).
const char *const kExpected[][2] = {
    {"tbl_log_type", "log_type:integer log_type_name:nvarchar"},
    {"tbl_log", "log_type:integer log_address:nvarchar log_device:nvarchar log_event:nvarchar log_time:nvarchar"},
    {"tbl_message_type", "message_type:integer message_type_name:nvarchar"},
    {"tbl_message", "message_id:integer message_type:integer message_remark:nvarchar icon_name:nvarchar "
                    "universal_switch_no:integer"},
    {"tbl_message_status", "message_status:integer message_status_name:nvarchar"},
    {"tbl_message_log", "message_id:integer message_type:integer message_status:integer panel_id:integer "
                        "room_id:integer message_log_remark:nvarchar recv_time:nvarchar deal_time:nvarchar"},
    {"tbl_region", "region_name:nvarchar region_id:integer"},
    {"tbl_floor", "floor_name:nvarchar floor_id:integer region_id:integer"},
    {"tbl_room", "room_name:nvarchar icon_name:nvarchar room_id:integer floor_id:integer region_id:integer"},
    {"tbl_3d_view_manager", "icon_name:nvarchar room_id:integer"},
    {"tbl_3d_view_light", "light_id:integer xp1:integer yp1:integer room_id:integer"},
    {"tbl_3d_air_conditioner", "air_conditioner_no:integer xp1:integer yp1:integer room_id:integer"},
    {"tbl_3d_view_sensor", "sensor_id:integer xp1:integer yp1:integer room_id:integer"},
    {"tbl_light", "light_id:integer light_type:integer light_remark:nvarchar subnet_id:integer device_id:integer "
                  "channel:integer icon_name_of_light_on:nvarchar icon_name_of_light_off:nvarchar "
                  "brightness:integer us_id:integer fade:integer rgb:integer original_type:integer "
                  "version:nvarchar room_id:integer"},
    {"tbl_air_conditioner",
     "air_conditioner_no:integer air_conditioner_type:integer remark:nvarchar subnet_id:integer device_id:integer "
     "channel:integer status:integer mode:integer speed:integer current_temperature:integer "
     "current_cool_temperature:integer current_heat_temperature:integer current_auto_temperature:integer "
     "current_dry_temperature:integer temperature_unit:integer function:nvarchar high_limit:nvarchar "
     "low_limit:nvarchar room_temperature:integer room_temperature_type:integer original_type:integer "
     "version:nvarchar room_id:integer"},
    {"tbl_power_meter", "type:integer subnet_id:nvarchar device_id:nvarchar channel:nvarchar degree:nvarchar "
                        "ladder:nvarchar price_unit:nvarchar room_id:integer"},
    {"tbl_mood", "mood_id:integer mood_name:nvarchar mood_icon_name:nvarchar light_bool:integer ac1_bool:integer "
                 "ac2_bool:integer floor_heat1_bool:integer floor_heat2_bool:integer curtain_bool:integer "
                 "audio_bool:integer diy_bool:integer room_id:integer"},
    {"tbl_mood_light_status",
     "mood_id:integer light_id:integer light_type:integer light_remark:nvarchar subnet_id:integer "
     "device_id:integer channel:integer icon_name_of_light_on:nvarchar icon_name_of_light_off:nvarchar "
     "brightness:integer us_id:integer fade:integer rgb:integer original_type:integer room_id:integer"},
    {"tbl_mood_air_conditioner_status",
     "mood_id:integer air_conditioner_no:integer air_conditioner_type:integer remark:nvarchar subnet_id:integer "
     "device_id:integer channel:integer status:integer mode:integer speed:integer current_temperature:integer "
     "current_cool_temperature:integer current_heat_temperature:integer current_auto_temperature:integer "
     "current_dry_temperature:integer temperature_unit:integer original_type:integer room_id:integer"},
    {"tbl_mood_command", "command_id:integer mood_id:integer subnet_id:integer device_id:integer "
                         "command_type:integer prm1:integer prm2:integer prm3:integer prm4:integer room_id:integer"},
    {"tbl_weather", "type:integer subnet_id:integer device_id:integer server_subnet_id:integer "
                    "server_device_id:integer ip_port_mac:nvarchar password:nvarchar server_ip:nvarchar "
                    "room_id:integer"},
    {"tbl_health_sensor", "health_sensor_id:integer health_sensor_remark:nvarchar subnet_id:integer "
                          "device_id:integer room_id:integer"},
    {"tbl_security", "subnet_id:integer device_id:integer area_no:integer unlock_pwd:nvarchar "
                     "security_pwd:nvarchar room_id:integer"},
    {"tbl_sensor", "sensor_id:integer sensor_type:integer sensor_remark:nvarchar icon_name:nvarchar "
                   "subnet_id:integer device_id:integer channel:integer condition:integer room_id:integer"},
    {"tbl_water_manager",
     "water_manager_id:integer water_manager_remark:nvarchar water_meter_subnet_id:integer "
     "water_meter_device_id:integer water_meter_channel:integer water_temp_subnet_id:integer "
     "water_temp_device_id:integer water_temp_channel:integer water_tank_subnet_id:integer "
     "water_tank_device_id:integer water_tank_channel:integer water_tank_type:integer water_tank_unit:nvarchar "
     "water_tank_max_capacity:double water_tank_min_capacity:double water_tank_max_value:double "
     "water_tank_min_value:double water_pump_subnet_id:integer=0 water_pump_device_id:integer=0 "
     "water_pump_channel:integer=0 room_id:integer"},
    {"tbl_panel", "panel_id:integer panel_remark:nvarchar subnet_id:integer device_id:integer room_id:integer"},
    {"tbl_voq", "voq_id:integer voq_type:integer voq_remark:nvarchar icon_name:nvarchar subnet_id:integer "
                "device_id:integer channel:integer unit:nvarchar measure_low:double measure_high:double "
                "min_value:double max_value:double open:nvarchar close:nvarchar room_id:integer"},
    {"tbl_network", "subnet_id:integer device_id:integer ip_port_mac:nvarchar password:nvarchar "
                    "server_ip:nvarchar domain_name:nvarchar host_ip:nvarchar server_type:integer "
                    "static_server_ip:nvarchar static_domain:nvarchar"},
    {"tbl_server_ip", "alias:nvarchar ip:nvarchar"},
    {"tbl_domain", "domain:nvarchar"},
    {"tbl_ip_port_mac", "ip_port_mac:nvarchar password:nvarchar update_time:nvarchar"},
    {"tbl_fnt_type", "index:integer flag:integer value:integer item:nvarchar policy:integer"},
    {"tbl_fnt_prm1", "policy:integer index:integer value:integer item:nvarchar"},
    {"tbl_comp2_item", "policy:integer index:integer value:integer item:nvarchar"},
    {"tbl_comp3_item", "policy:integer index:integer value:integer item:nvarchar"},
    {"tbl_last_update", "last_update_id:nvarchar last_update_time:nvarchar"},
    {"tbl_schedule_version", "schedule_type:integer type:integer model:nvarchar version:nvarchar"},
    {"tbl_energy_version", "type:integer model:nvarchar version:nvarchar"},
    {"tbl_version", "name:nvarchar version:nvarchar date:nvarchar"},
};

QStringList expectedTables()
{
    // The array's order is kept, because the callers compare whole lists and so check the creation
    // order too.
    QStringList names;
    for (const auto &table : kExpected)
        names.append(QLatin1String(table[0]));
    return names;
}

QString expectedColumns(const QString &table)
{
    // kExpected leaves out the id column that every table begins with, so it is put in front here.
    // For tbl_domain the result is "id:integer:pk domain:nvarchar".
    for (const auto &entry : kExpected) {
        if (table == QLatin1String(entry[0]))
            return QStringLiteral("id:integer:pk ") + QLatin1String(entry[1]);
    }
    // A name outside kExpected gives an empty text. The upgrade's work tables are such names,
    // which is why their test rows ask for the original's columns instead.
    return {};
}

// One table as the database describes it, in the notation of kExpected.
// SQLite reports the standard type names in capitals; declared types ignore case.
QString actualColumns(const QString &table)
{
    QStringList columns;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select name,type,pk,dflt_value from pragma_table_info(?) order by cid"), {table});
    while (query.next()) {
        QString column = query.value(0).toString() + QLatin1Char(':') + query.value(1).toString().toLower();
        // pk is 0 for a column outside the primary key and otherwise its place within the key, so
        // any other value marks a key column.
        if (query.value(2).toInt())
            column += QStringLiteral(":pk");
        // A column without a default reports null, which differs from a default of 0. A pump
        // column therefore reads "water_pump_channel:integer=0", while water_tank_type has nothing
        // after its type.
        if (!query.value(3).isNull())
            column += QLatin1Char('=') + query.value(3).toString();
        columns.append(column);
    }
    // The single blank matches the one between the columns in kExpected. A table that does not
    // exist has no rows here and gives an empty text.
    return columns.join(QLatin1Char(' '));
}

} // namespace

// The tests point the shared connection at different files and may leave it closed, so one that
// needs a database sets up its own and does not rely on the test before it.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // The creation order is part of the contract with the start-up code.
    void creationOrder()
    {
        QCOMPARE(projectTables(), expectedTables());
        // The fixed number catches a table that was dropped from, or added to, both lists alike,
        // which the comparison above would let pass.
        QCOMPARE(projectTables().size(), 39);
    }

    // Makes one row per project table and two for the work tables, 41 in all, so a wrong column is
    // reported under its table's name and the other tables are still checked.
    void columnsOfEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        for (const QString &table : expectedTables())
            QTest::newRow(qPrintable(table)) << table << expectedColumns(table);
        // The upgrade's work tables copy their originals column for column.
        QTest::newRow("tbl_voq_temp") << "tbl_voq_temp" << expectedColumns(QStringLiteral("tbl_voq"));
        // The expected text is looked up under the original's name, since the work table has no
        // entry of its own in kExpected.
        QTest::newRow("tbl_water_manager_temp")
            << "tbl_water_manager_temp" << expectedColumns(QStringLiteral("tbl_water_manager"));
    }
    // Every column name, declared type, order, key and default as older files have them.
    void columnsOfEveryTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        // The connection is closed before its file is removed and the name set again. Each row
        // thus starts without the table of the row before; on a first run there is no file and the
        // removal does nothing.
        g_cppSQLite3DB.close();
        QFile::remove(testDatabasePath(QStringLiteral("one")));
        g_cppSQLite3DB.setDatabaseName(testDatabasePath(QStringLiteral("one")));
        QVERIFY(createTable(table));
        QCOMPARE(actualColumns(table), expected);
        // Commas without blanks: the column test searches this stored text
        // (SQLite itself writes the leading keywords in capitals).
        QString stored;
        // SQLite keeps the text of the create statement in sqlite_master, so this reads the
        // statement as it was written, including details that the column list above cannot show.
        QVERIFY(dbValueString(QStringLiteral("select sql from sqlite_master where name = ?"), {table},
                              QStringLiteral("sql"), stored));
        // The comparison ignores case because the stored text begins with "CREATE TABLE" whatever
        // the statement used. Closing the pattern with a comma makes sure that nothing follows the
        // key words in the id column.
        QVERIFY2(stored.startsWith(QStringLiteral("create table ") + table + QStringLiteral("(id integer primary key,"),
                                   Qt::CaseInsensitive),
                 qPrintable(stored));
        // One blank after a comma is enough to fail: "key,voq_id integer" passes, "key, voq_id
        // integer" does not.
        QVERIFY2(!stored.contains(QStringLiteral(", ")), qPrintable(stored));
    }

    // Names outside the schema create nothing.
    void unknownTableIsRefused()
    {
        QVERIFY(openFreshProjectDatabase());
        // An unknown name is answered with an empty statement, not with one for a table without
        // columns.
        QVERIFY(createTableSql(QStringLiteral("tbl_nothing")).isEmpty());
        // The warning has to be announced before the call that gives it, and with its exact text;
        // the test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "Error: no such project table.");
        // The name starts with a real table's name and carries a second statement. It must be
        // refused as a whole: a check of the beginning alone would accept it.
        QVERIFY(!createTable(QStringLiteral("tbl_room;drop table tbl_log")));
        // Still 39 tables means that nothing was added and that tbl_log was not dropped.
        QCOMPARE(g_cppSQLite3DB.tables().size(), 39);
    }

    // A reader outside the application must see exactly this schema and nothing besides.
    void outsideReaderSeesTheSameSchema()
    {
        QVERIFY(openFreshProjectDatabase(QStringLiteral("outside")));
        // The application lets go of the file before another process opens it, so the reader sees
        // what is on disk and not the state of this connection.
        g_cppSQLite3DB.close();
        QProcess shell;
        // The arguments go to the program as a list, without a command shell, so the SQL needs no
        // further quoting. The left join keeps objects that have no columns, such as an index, so
        // that they show up in the output. In a fresh file root pages rise as tables are created,
        // which makes rootpage stand for the creation order. The '-' keeps a missing default apart
        // from an empty one.
        shell.start(QStringLiteral("sqlite3"),
                    {QStringLiteral("-batch"), QStringLiteral("-noheader"), testDatabasePath(QStringLiteral("outside")),
                     QStringLiteral("select m.type, m.name, p.name, p.type, p.pk, ifnull(p.dflt_value, '-') "
                                    "from sqlite_master m left join pragma_table_info(m.name) p "
                                    "order by m.rootpage, p.cid;")});
        // This is also false when the program could not be started, so a machine without sqlite3
        // fails here. The exit code below means something only once the process has ended.
        QVERIFY2(shell.waitForFinished(20000), "sqlite3 did not finish");
        QCOMPARE(shell.exitCode(), 0);

        // QMap sorts by table name and would lose the order of the output, so the names are also
        // collected in a list as they first appear.
        QMap<QString, QStringList> seen;
        QStringList order;
        const QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char('|'));
            // Checked before the fields are used, since f[5] must exist. The program separates
            // columns with '|', so a line reads like "table|tbl_domain|id|INTEGER|1|-".
            QCOMPARE(f.size(), 6);
            // An index, trigger or view would carry another type here; this is the check for
            // "nothing besides" the tables.
            QCOMPARE(f[0], QStringLiteral("table"));
            if (!seen.contains(f[1]))
                order.append(f[1]);
            QString column = f[2] + QLatin1Char(':') + f[3].toLower();
            if (f[4] == QLatin1String("1"))
                column += QStringLiteral(":pk");
            if (f[5] != QLatin1String("-"))
                column += QLatin1Char('=') + f[5];
            // The first column of a table creates its empty list through operator[]; the later
            // ones are added in cid order.
            seen[f[1]].append(column);
        }
        // Comparing the whole list finds missing, extra and misplaced tables at once, so the loop
        // below only has to compare columns.
        QCOMPARE(order, expectedTables());
        for (const QString &table : expectedTables())
            QCOMPARE(seen.value(table).join(QLatin1Char(' ')), expectedColumns(table));
    }
};

// The tests need no window system, but this main still creates the QCoreApplication.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
