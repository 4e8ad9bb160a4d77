/*
 * Carries an older project database to version 3.11 inside one transaction: two tables are rebuilt
 * when the stored version is below 3.07, the fixed tables are seeded again, and the new version is
 * written last. A rebuild reads the old rows into memory, converts them one by one into a work
 * table, recreates the real table and copies the rows back. Converted values meet their columns by
 * position, so a table and its work table must declare the same columns in the same order.
 */
#include "storage/schemaupgrade.h"

#include "core/decimaltext.h"
#include "storage/commandvocabulary.h"
#include "storage/cppsqlite3db.h"
#include "storage/firmwareversions.h"
#include "storage/schema.h"
#include "storage/schemacolumns.h"
#include "storage/seededcodes.h"
#include "storage/seedtable.h"
#include "storage/sqlvalues.h"

#include <QDate>
#include <QDebug>
#include <QSqlRecord>

#include <cmath>
#include <functional>

namespace {

// Kept as float because the stored text is parsed as float: "3.11" then gives exactly this value
// and does not count as older. Against a double 3.11 it would, since the float is about 3.1099999.
const float kCurrentVersion = 3.11f;
const float kVoqRangesVersion = 3.07f;

using RowConverter = std::function<QVariantList(const QSqlRecord &)>;

// An unknown column gives an invalid QVariant, which converts to 0, 0.0 or empty text, so a
// converter can read rows of a table that has fewer columns.
QVariant fieldValue(const QSqlRecord &row, const QString &column)
{
    const int index = row.indexOf(column);
    return index < 0 ? QVariant() : row.value(index);
}

// A column read in its declared type; a column the old table lacks reads as 0.
QVariant typedValue(const QSqlRecord &row, const ColumnDefinition &column)
{
    const QVariant value = fieldValue(row, column.name);
    if (column.type == QLatin1String("integer"))
        return value.toInt();
    if (column.type == QLatin1String("double"))
        return value.toDouble();
    return value.toString();
}

QStringList columnNames(const QString &table)
{
    QStringList names;
    for (const ColumnDefinition &column : tableColumns(table))
        names.append(column.name);
    return names;
}

int rowCount(const QString &table)
{
    if (!g_cppSQLite3DB.tableExists(table))
        return 0;
    return dbValueInt(QStringLiteral("select count(*) as n from %1").arg(table), {}, QStringLiteral("n"));
}

// The table recreated in its current form with the work table's rows, in order.
bool replaceFromWorkTable(const QString &table, const QString &work)
{
    // The id is not among these columns, so the new table numbers its rows afresh from 1,
    // following the order of the work table's ids.
    const QString columns = columnNames(table).join(QLatin1Char(','));
    // The chain stops at the first failure, so the work table is dropped only once its rows have
    // been copied.
    return g_cppSQLite3DB.execSql(QStringLiteral("drop table if exists %1").arg(table))
        && createTable(table)
        && g_cppSQLite3DB.execSql(
               QStringLiteral("insert into %1(%2) select %2 from %3 order by id").arg(table, columns, work))
        && g_cppSQLite3DB.execSql(QStringLiteral("drop table %1").arg(work));
}

// The query ends with this function, so no statement is still reading the table when it is dropped
// later; SQLite refuses a drop while one is.
bool readAllRows(const QString &table, QList<QSqlRecord> &rows)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select * from %1").arg(table));
    // An inactive query is a failed one. Taken for an empty table, it would let the swap drop rows
    // that were never read.
    if (!query.isActive())
        return false;
    while (query.next())
        rows.append(query.record());
    return true;
}

// Converts every row of the table into the work table, then swaps it in.
bool rebuildTable(const QString &table, const QString &work, const RowConverter &convert)
{
    if (g_cppSQLite3DB.tableExists(work)) {
        // An older release rebuilt without a transaction. When its work table
        // holds at least as many rows as the table, the table was already
        // dropped or being refilled: the work rows are the converted data.
        const int workRows = rowCount(work);
        // With 40 work rows and the table gone (0 rows) or half refilled (25), the work rows win.
        // With 12 work rows against 40, the conversion had not finished, so the work table is
        // dropped and the rebuild starts again.
        if (workRows > 0 && workRows >= rowCount(table)) {
            qWarning().noquote() << "Recovering" << table << "from an interrupted upgrade.";
            return replaceFromWorkTable(table, work);
        }
        if (!g_cppSQLite3DB.execSql(QStringLiteral("drop table %1").arg(work)))
            return false;
    }
    if (!createTable(work))
        return false;

    QList<QSqlRecord> rows;
    if (!readAllRows(table, rows))
        return false;
    const QString insert = insertStatement(work, columnNames(work));
    for (const QSqlRecord &row : qAsConst(rows)) {
        if (!g_cppSQLite3DB.execSql(insert, convert(row)))
            return false;
    }
    return replaceFromWorkTable(table, work);
}

// Measures became signal ranges: the old measure range moves to min/max value
// and the shown range starts over at 0..10 for the two analogue inputs.
QVariantList convertVoqRow(const QSqlRecord &row)
{
    const int type = fieldValue(row, QStringLiteral("voq_type")).toInt();
    QVariantList values;
    // A type 0 row with measures 4 and 20 becomes measure 0..10 with min 4 and max 20; a type 2
    // row gets measure 0..0 and keeps its old range in min and max the same way.
    for (const ColumnDefinition &column : tableColumns(QStringLiteral("tbl_voq"))) {
        if (column.name == QLatin1String("measure_low"))
            values.append(0.0);
        else if (column.name == QLatin1String("measure_high"))
            values.append((type == 0 || type == 1) ? 10.0 : 0.0);
        else if (column.name == QLatin1String("min_value"))
            values.append(fieldValue(row, QStringLiteral("measure_low")).toDouble());
        else if (column.name == QLatin1String("max_value"))
            values.append(fieldValue(row, QStringLiteral("measure_high")).toDouble());
        else
            values.append(typedValue(row, column));
    }
    return values;
}

// The minimum capacity starts at 0 whatever the old row holds under that name; the other columns
// are carried over by name.
QVariantList convertWaterManagerRow(const QSqlRecord &row)
{
    QVariantList values;
    for (const ColumnDefinition &column : tableColumns(QStringLiteral("tbl_water_manager"))) {
        if (column.name == QLatin1String("water_tank_min_capacity"))
            values.append(0.0);
        else
            values.append(typedValue(row, column));
    }
    return values;
}

bool rebuildForSignalRanges()
{
    return rebuildTable(QStringLiteral("tbl_voq"), QStringLiteral("tbl_voq_temp"), &convertVoqRow)
        && rebuildTable(QStringLiteral("tbl_water_manager"), QStringLiteral("tbl_water_manager_temp"),
                        &convertWaterManagerRow);
}

void seedEverything()
{
    seedLogTypes();
    seedMessageTypes();
    seedMessageStatus();
    seedFunctionTypes();
    seedFunctionParams();
    seedComp2Items();
    seedComp3Items();
    seedServerIps();
    seedDomains();
    seedScheduleVersions();
    seedEnergyVersions();
}

} // namespace

// Must change together with kCurrentVersion: a text that parses below it would make each later
// call upgrade the file again.
QString currentSchemaVersionText()
{
    return decimalText(3.11, 2);
}

QString storedDatabaseVersion()
{
    QString text;
    dbValueString(QStringLiteral("select version from tbl_version"), {}, QStringLiteral("version"), text);
    return text;
}

void upgradeDatabase()
{
    QString text;
    if (!dbValueString(QStringLiteral("select version from tbl_version"), {}, QStringLiteral("version"), text))
        return;
    bool number = false;
    float version = text.toFloat(&number);
    // NaN fails the comparison below and infinity counts as newer, so either would skip the
    // upgrade; as 0 the file takes the full path.
    if (!number || !std::isfinite(version))
        version = 0.0f;
    // Versions compare as plain numbers, so 3.2 counts as newer than 3.11 and is left alone.
    if (!(version < kCurrentVersion))
        return;

    if (!g_cppSQLite3DB.beginTransaction()) {
        qWarning("Error: the database upgrade cannot start.");
        return;
    }
    // The rebuild must not run from 3.07 on, as a second pass would move the new 0..10 range into
    // min and max. A 3.05 file is rebuilt first, a 3.08 file goes straight to seeding.
    bool ok = version >= kVoqRangesVersion || rebuildForSignalRanges();
    if (ok) {
        // A failed seeding statement is logged and the upgrade goes on, as at creation.
        seedEverything();
        // Commits together with the converted rows, so the file cannot claim 3.11 while holding
        // the old tables.
        ok = g_cppSQLite3DB.execSql(QStringLiteral("update tbl_version set version = ?, date = ?"),
                                    {currentSchemaVersionText(),
                                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    }
    if (ok && g_cppSQLite3DB.commitTransaction())
        return;
    g_cppSQLite3DB.rollbackTransaction();
    qWarning("Error: the database upgrade failed; the file is left as it was.");
}
