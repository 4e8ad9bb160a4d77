/*
 * Checks the start data that the storage code writes into a fresh project database: lookup lists,
 * servers, domains and the minimum firmware version of each device type. One database is opened
 * and seeded at the start and then shared by the tests, which mostly send SQL through
 * g_cppSQLite3DB and compare the first column of the first row with an expected text. The row
 * count test seeds that same database again, so the tests after it read data that has been seeded
 * many times. The last tests leave SQL aside and call the firmware functions directly, with
 * versions around the stored minimums.
 */
#include "core/conversions.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/sqlitetool.h"
#include "storage/commandvocabulary.h"
#include "storage/firmwareversions.h"
#include "storage/seededcodes.h"
#include "storage/sqlvalues.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// In one transaction, as start-up and the upgrade run them; row by row commits are slow.
void seedAll()
{
    // QVERIFY returns only from the function it stands in: if the transaction cannot begin, none
    // of the seeding below runs, the test is marked as failed and control goes back to the caller.
    QVERIFY(g_cppSQLite3DB.beginTransaction());
    seedLogTypes();
    seedMessageTypes();
    seedMessageStatus();
    seedServerIps();
    seedDomains();
    seedFunctionTypes();
    seedFunctionParams();
    seedComp2Items();
    seedComp3Items();
    seedScheduleVersions();
    seedEnergyVersions();
    QVERIFY(g_cppSQLite3DB.commitTransaction());
}

// One text answer of a query through the connection under test.
QString answer(const QString &sql)
{
    // A query without rows gives "<no row>", so it cannot be confused with a row holding NULL or
    // empty text, which both come back as an empty string. A failed query has no row to step to
    // and ends the same way.
    QSqlQuery query = g_cppSQLite3DB.querySql(sql);
    return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

// These tables share the columns policy, index, value and item, which lets listsAreWellFormed
// check them with one query text. Here a policy is the number of a separate list within the table.
const char *const kListTables[] = {"tbl_fnt_type", "tbl_fnt_prm1", "tbl_comp2_item", "tbl_comp3_item"};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// of its own: it supplies the rows for the slot of the same name, which then runs once per row.
class TestSeedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The connection has to be open before anything is seeded. If this check fails, Qt Test
        // skips the test functions altogether.
        QVERIFY(openFreshProjectDatabase());
        seedAll();
    }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    void rowCounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("log types") << "tbl_log_type" << 2;
        QTest::newRow("message types") << "tbl_message_type" << 2;
        QTest::newRow("message status") << "tbl_message_status" << 5;
        QTest::newRow("servers") << "tbl_server_ip" << 4;
        QTest::newRow("domains") << "tbl_domain" << 4;
        QTest::newRow("command types") << "tbl_fnt_type" << 51;
        QTest::newRow("first parameters") << "tbl_fnt_prm1" << 48;
        QTest::newRow("second parameters") << "tbl_comp2_item" << 127;
        QTest::newRow("third parameters") << "tbl_comp3_item" << 124;
        QTest::newRow("schedule versions") << "tbl_schedule_version" << 54;
        QTest::newRow("energy versions") << "tbl_energy_version" << 65;
    }

    // Seeding again (as every upgrade does) must leave each row once, ids from 1 in order.
    void rowCounts()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        // Count, lowest and highest id are joined into one text, such as "51 1 51" for 51 rows. A
        // count equal to the highest id, with 1 as the lowest, leaves no room for a gap in unique
        // ids. On an empty table min(id) is NULL, which makes the whole text NULL, so the
        // comparison fails.
        const QString stats = QStringLiteral("select count(*) || ' ' || min(id) || ' ' || max(id) from %1").arg(table);
        QCOMPARE(answer(stats), QStringLiteral("%1 1 %1").arg(rows));
        // This runs once per data row and always seeds all the tables, not just the one being
        // counted.
        seedAll();
        QCOMPARE(answer(stats), QStringLiteral("%1 1 %1").arg(rows));
    }

    // The four vocabulary tables hold 350 rows in all.
    void vocabularyTotal()
    {
        // The sum is 51 + 48 + 127 + 124, the counts listed in rowCounts_data, so a change to one
        // of those lists has to be made in both places.
        QCOMPARE(answer(QStringLiteral("select (select count(*) from tbl_fnt_type) + (select count(*) from "
                                       "tbl_fnt_prm1) + (select count(*) from tbl_comp2_item) + (select count(*) "
                                       "from tbl_comp3_item)")),
                 QStringLiteral("350"));
    }

    void spotValues_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // group_concat joins rows in the order the query delivers them. Without a sorted subquery,
        // as here, the expected text also depends on the order in which SQLite scans the table.
        QTest::newRow("log type names")
            << "select group_concat(log_type || ':' || log_type_name, ',') from tbl_log_type"
            << "0:device status,1:device alert";
        QTest::newRow("message type names")
            << "select group_concat(message_type || ':' || message_type_name, ',') from tbl_message_type"
            << "0:service message,1:alarm message";
        // The sorting is done in a subquery so that the names reach group_concat by status code,
        // whatever order they were inserted in.
        QTest::newRow("status list in code order")
            << "select group_concat(message_status_name, ',') from (select * from tbl_message_status order by "
               "message_status)"
            << "suspend,user cancel,processing,processed,secured";
        QTest::newRow("processed is 3")
            << "select message_status from tbl_message_status where message_status_name = 'processed'" << "3";
        // A value can occur twice within policy 1, so ordering by id with a limit of 1 settles
        // which row a lookup gets: the one inserted first. The brackets are needed because index
        // is an SQL keyword.
        QTest::newRow("85 finds the plain scene switch first")
            << "select [index] || ' ' || item from tbl_fnt_type where policy = 1 and value = 85 order by id limit 1"
            << "1 Scene Switch";
        QTest::newRow("89 finds single channel lighting first")
            << "select [index] || ' ' || item from tbl_fnt_type where policy = 1 and value = 89 order by id limit 1"
            << "4 Single Channel Lighting";
        QTest::newRow("broadcast rows carry the flag")
            << "select group_concat(item, ',') from tbl_fnt_type where flag = 1"
            << "Broadcast Scene,Broadcast Channel";
        // The two highest positions are taken in descending order, so the last entry of the list
        // comes first in the expected text.
        QTest::newRow("editor's command types end with modbus register and zigbee channel")
            << "select count(*) || ' ' || group_concat(item, ',') from (select item from tbl_fnt_type where "
               "policy = 1 and value not in (117, 118) order by [index] desc limit 2)"
            << "2 Zigbee Channel,Modbus Register";
        QTest::newRow("editor offers 17 command types")
            << "select count(*) from tbl_fnt_type where policy = 1 and value not in (117, 118)" << "17";
        QTest::newRow("policy 3 broadcast curtain")
            << "select value || ' ' || item from tbl_fnt_type where policy = 3 and [index] = 8"
            << "11 Broadcast Curtain";
        // Position and value are different things in these lists. At position 36 both are 36, but
        // 37 holds 45 and 38 holds 46, so reading the position as the value would be off by 8.
        QTest::newRow("panel ac x keeps 45")
            << "select value || ' ' || item from tbl_fnt_prm1 where policy = 2 and [index] = 37" << "45 Panel AC x";
        QTest::newRow("panel fh x keeps 46")
            << "select value || ' ' || item from tbl_fnt_prm1 where policy = 2 and [index] = 38" << "46 Panel FH x";
        QTest::newRow("panel heat all at 36")
            << "select value || ' ' || item from tbl_fnt_prm1 where policy = 2 and [index] = 36"
            << "36 Panel Heat All";
        QTest::newRow("audio functions count from 1")
            << "select value || ' ' || item from tbl_fnt_prm1 where policy = 3 and [index] = 5"
            << "6 Play Specify Song";
        QTest::newRow("on is 255") << "select value from tbl_comp2_item where policy = 1 and item = 'On'" << "255";
        QTest::newRow("temperature with degree sign")
            << "select value || ' ' || item from tbl_comp2_item where policy = 3 and [index] = 25"
            << QString::fromUtf8("25 25\u00B0C");
        QTest::newRow("security mode spelling")
            << "select value || ' ' || item from tbl_comp2_item where policy = 7 and [index] = 9"
            << "10 Slient Panic";
        // Values 5 and 6 are left out while the positions run on: position 3 holds value 4 and
        // position 4 holds value 7.
        QTest::newRow("audio source gap")
            << "select group_concat(value, ',') from tbl_comp2_item where policy = 8" << "1,2,3,4,7,8,9,10";
        QTest::newRow("floor heating panel items")
            << "select group_concat(value || ':' || item, ',') from tbl_comp2_item where policy = 14"
            << "20:Floor Heater Power,24:Set Temperature";
        QTest::newRow("zone 4 raise")
            << "select value || ' ' || item from tbl_comp3_item where policy = 3 and [index] = 13"
            << "32 Zone4 Raise VOL";
        // The three volume rows fit one pattern: the value is 79 minus the position, and the
        // percentage is position * 100 / 79, rounded. Position 2 gives 77 and 2.53, shown as 3%;
        // position 40 gives 39 and 50.63, shown as 51%; position 79 gives 0 and 100%. Cutting off
        // the fraction would give 2% and 50% instead.
        QTest::newRow("volume step 2") << "select value || ' ' || item from tbl_comp3_item where policy = 4 and [index] = 2"
                                       << "77 VOL:3%";
        QTest::newRow("volume step 40") << "select value || ' ' || item from tbl_comp3_item where policy = 4 and [index] = 40"
                                        << "39 VOL:51%";
        QTest::newRow("volume step 79") << "select value || ' ' || item from tbl_comp3_item where policy = 4 and [index] = 79"
                                        << "0 VOL:100%";
        // The value belongs to muting, so it runs against the usual sense of on and off.
        QTest::newRow("mute off is 1, on is 0")
            << "select group_concat(item || ':' || value, ',') from tbl_comp3_item where policy = 5"
            << "OFF:1,ON:0";
        QTest::newRow("curtain open is 187")
            << "select value || ' ' || item from tbl_comp3_item where policy = 6 and [index] = 21" << "187 Open";
    }

    // Readers look entries up by these exact texts and numbers.
    void spotValues()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(answer(query), expected);
    }

    // Every list runs 0, 1, 2 ... in insertion order with unique items, and
    // unique values except the two broadcast command types.
    void listsAreWellFormed()
    {
        for (const char *table : kListTables) {
            QSqlQuery query = g_cppSQLite3DB.querySql(
                QStringLiteral("select policy, [index], value, item from %1 order by id").arg(QLatin1String(table)));
            // QHash creates a missing entry with a default value, so the counter of each policy
            // starts at 0 and its sets start empty. Keeping them per policy means the lists need
            // not be stored one after the other.
            QHash<int, int> nextIndex;
            QHash<int, QSet<QString>> items;
            QHash<int, QSet<int>> values;
            int duplicateValues = 0;
            while (query.next()) {
                const int policy = query.value(0).toInt();
                const QString where = QStringLiteral("%1 policy %2").arg(QLatin1String(table)).arg(policy);
                // The counter is compared first and then raised: the first row of a policy must
                // have position 0, the next one 1. A gap, a repeat or a swapped pair fails at that
                // row.
                QVERIFY2(query.value(1).toInt() == nextIndex[policy]++, qPrintable(where));
                QVERIFY2(!items[policy].contains(query.value(3).toString()), qPrintable(where));
                items[policy].insert(query.value(3).toString());
                // Repeated values are counted rather than refused at once, because one table is
                // expected to have some. Each row whose value was already seen in its policy adds
                // one.
                if (values[policy].contains(query.value(2).toInt()))
                    ++duplicateValues;
                values[policy].insert(query.value(2).toInt());
            }
            // The number must match exactly, so losing one of the two expected repeats fails just
            // as a third one would.
            QCOMPARE(duplicateValues, qstrcmp(table, "tbl_fnt_type") == 0 ? 2 : 0);
        }
    }

    // The degree sign is stored as UTF-8, as another reader of the file sees it.
    void degreeSignIsUtf8()
    {
        // The bytes are 30 for the digit 0, C2B0 for the degree sign in UTF-8 and 43 for C, which
        // together read 0°C. The read goes to the database file by its path, not through
        // g_cppSQLite3DB, and finds the rows because seedAll has committed them.
        QCOMPARE(sqliteRead(testDatabasePath(QStringLiteral("project")),
                            QStringLiteral("select hex(item) from tbl_comp2_item where policy = 3 and [index] = 0")),
                 QStringLiteral("30C2B043"));
    }

    // The regional servers are the installation's values, with their fixed names.
    void serversAreTheConfiguredOnes()
    {
        // Both settings are comma separated string literals fixed at build time. The address list
        // needs at least four entries, since positions 0 to 3 are read below and their order
        // decides which name each address belongs to.
        const QStringList ips = QStringLiteral(VOQ_SERVER_IPS).split(QLatin1Char(','));
        const QStringList domains = QStringLiteral(VOQ_SERVER_DOMAINS).split(QLatin1Char(','));
        QCOMPARE(answer(QStringLiteral("select group_concat(alias || '=' || ip, ',') from tbl_server_ip")),
                 QStringLiteral("ZEL Server AUS=%1,ZEL Server ASIA=%2,ZEL Server USA=%3,ZEL Server Europe=%4")
                     .arg(ips.at(0), ips.at(1), ips.at(2), ips.at(3)));
        QCOMPARE(answer(QStringLiteral("select group_concat(domain, ',') from tbl_domain")), domains.join(QLatin1Char(',')));
    }

    void firmwareData_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The counts add up to 18 + 29 + 7 = 54, the size of the whole table. A kind without rows
        // would be missing from the text rather than show as 0.
        QTest::newRow("schedule rows per kind")
            << "select group_concat(n, ',') from (select count(*) as n from tbl_schedule_version group by "
               "schedule_type order by schedule_type)"
            << "18,29,7";
        // Each row is joined to the one with the next id, and the places where the kind goes down
        // are counted. None means the kinds are stored in rising blocks. The join relies on ids
        // without gaps, which rowCounts checks.
        QTest::newRow("schedule rows grouped by kind in order")
            << "select count(*) from tbl_schedule_version a join tbl_schedule_version b on b.id = a.id + 1 "
               "where b.schedule_type < a.schedule_type"
            << "0";
        QTest::newRow("schedule minimum 1.00")
            << "select count(*) from tbl_schedule_version where version = '1.00'" << "32";
        // Versions are stored as text and converted here so that the lowest and highest are found
        // by number; as text, "10.00" would sort below "2.00".
        QTest::newRow("schedule other minimums")
            << "select min(cast(version as real)) || ' ' || max(cast(version as real)) from tbl_schedule_version "
               "where version <> '1.00'"
            << "1.02 4.03";
        QTest::newRow("schedule type range")
            << "select min(type) || ' ' || max(type) from tbl_schedule_version" << "119 32918";
        // As many distinct pairs as rows means no pair is repeated. The type alone may repeat: 457
        // appears under kinds 0 and 1 in versionGate_data.
        QTest::newRow("schedule kind and type unique")
            << "select count(*) from (select distinct schedule_type, type from tbl_schedule_version)" << "54";
        QTest::newRow("energy minimum 1.00") << "select count(*) from tbl_energy_version where version = '1.00'"
                                             << "49";
        QTest::newRow("energy other minimums")
            << "select min(cast(version as real)) || ' ' || max(cast(version as real)) from tbl_energy_version "
               "where version <> '1.00'"
            << "1.01 4.03";
        QTest::newRow("energy type range") << "select min(type) || ' ' || max(type) from tbl_energy_version"
                                           << "119 32918";
        QTest::newRow("energy type unique") << "select count(distinct type) from tbl_energy_version" << "65";
        // The star in the first pattern also matches points, so "1.2.03" would get past it; the
        // second pattern catches texts with more than one point.
        QTest::newRow("versions are digits point two digits")
            << "select count(*) from (select version from tbl_schedule_version union all select version from "
               "tbl_energy_version) where version not glob '[0-9]*.[0-9][0-9]' or version glob '*.*.*'"
            << "0";
    }

    // The supplied product data has exactly the shape the screens were built for.
    void firmwareData()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(answer(query), expected);
    }

    // Every line of the data file is used: a malformed one would silently drop a device.
    void firmwareFileHasNoBadLine()
    {
        // These are the same two counts that rowCounts expects for the schedule and energy tables,
        // so adding a device to the data means changing both tests.
        QCOMPARE(firmwareMinimums().size(), 54 + 65);
    }

    void versionGate_data()
    {
        // The kind matters for schedules only. The energy rows carry 0 there, and versionGate does
        // not pass it on for them.
        QTest::addColumn<bool>("energy");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<bool>("supported");
        QTest::newRow("light schedule at its minimum") << false << 0 << 457 << "V1.00" << true;
        QTest::newRow("same type, air conditioner minimum higher") << false << 1 << 457 << "V1.00" << false;
        // Being equal to the minimum is enough, so rounding while the text is turned into a float
        // must not push the version below the stored minimum.
        QTest::newRow("equal to 4.02 passes") << false << 1 << 457 << "V4.02" << true;
        // The part after the point is a decimal fraction: 4.1 means 4.10 and beats 4.02. Comparing
        // the parts as whole numbers, 1 against 2, would refuse it.
        QTest::newRow("4.1 passes 4.02") << false << 1 << 457 << "V4.1" << true;
        QTest::newRow("4.01 fails 4.02") << false << 1 << 457 << "V4.01" << false;
        // A type without a stored minimum is refused however high its version is; a missing row
        // does not mean there is no limit.
        QTest::newRow("type without a row fails") << false << 0 << 9999 << "V99.99" << false;
        // Type 119 does occur in the schedule table, but not under kind 2, so kind and type must
        // match together.
        QTest::newRow("kind without the type fails") << false << 2 << 119 << "V9.00" << false;
        QTest::newRow("energy at 4.03") << true << 0 << 32918 << "V4.03" << true;
        QTest::newRow("energy below 4.03") << true << 0 << 32918 << "V4.02" << false;
        QTest::newRow("energy 1.01 against 1.00 minimum") << true << 0 << 119 << "V1.01" << true;
        // 118 lies just below 119, the lowest type in the energy table.
        QTest::newRow("energy unknown type") << true << 0 << 118 << "V9.00" << false;
    }

    // The gate compares numbers, never texts ("4.1" is above "4.02").
    void versionGate()
    {
        QFETCH(bool, energy);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, deviceVersion);
        QFETCH(bool, supported);
        const float version = parseFirmwareVersion(deviceVersion);
        QCOMPARE(energy ? energyVersionSupported(type, version) : scheduleVersionSupported(kind, type, version),
                 supported);
    }
};

// The guiless main sets up a core application only, so the test runs without a display. The moc
// include after it is needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestSeedData)
#include "tst_seeddata.moc"
