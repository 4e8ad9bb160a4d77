/*
 * Turns a comma-separated list of minimum firmware versions, built in as a Qt resource, into
 * database rows, and tells whether a device's version reaches its minimum. Each of the two seeders
 * parses the whole list afresh and keeps the rows its energy flag selects. The support checks do
 * not read the list but query the seeded tables, so they answer from what the open database holds.
 */
#include "storage/firmwareversions.h"

#include "storage/seedtable.h"
#include "storage/sqlvalues.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

// Pulls the data file into whatever links this library (it lives in a static library).
// Static rather than in the anonymous namespace: Q_INIT_RESOURCE inside a namespace
// declares the resource's initialiser there, and the link then misses it.
static void initFirmwareVersionsResource()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(firmwareversions);
        done = true;
    }
}

namespace {

// Takes five fields: table, schedule kind, type, model, version. "energy,,5,X,1.20" gives an
// energy row of type 5 with kind 0. The row may be partly filled when false is returned, so the
// caller must drop it.
bool parseLine(const QString &line, FirmwareMinimum &row)
{
    // Exactly two decimals, because versions are compared as numbers: "1.05" passes, "1.5" is
    // refused.
    static const QRegularExpression versionPattern(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
    const QStringList fields = line.split(QLatin1Char(','));
    // There is no quoting, so a comma inside a model name makes a sixth field and the line is
    // refused.
    if (fields.size() != 5)
        return false;
    const QString table = fields.at(0).trimmed();
    bool typeOk = false;
    bool kindOk = true;
    row.type = fields.at(2).trimmed().toInt(&typeOk);
    row.model = fields.at(3).trimmed();
    row.version = fields.at(4).trimmed();
    if (table == QLatin1String("energy")) {
        row.energy = true;
        row.scheduleKind = 0;
        kindOk = fields.at(1).trimmed().isEmpty();
    } else if (table == QLatin1String("schedule")) {
        row.energy = false;
        row.scheduleKind = fields.at(1).trimmed().toInt(&kindOk);
        // A schedule kind numbered outside these two bounds is refused until they are moved.
        kindOk = kindOk && row.scheduleKind >= LightSchedule && row.scheduleKind <= FloorHeatingSchedule;
    } else {
        return false;
    }
    return typeOk && kindOk && versionPattern.match(row.version).hasMatch();
}

bool versionSupported(const QString &sql, const QVariantList &values, float version)
{
    QString minimum;
    if (!dbValueString(sql, values, QStringLiteral("version"), minimum))
        return false;
    // A version equal to the minimum is supported; a type without a row never gets this far and
    // counts as unsupported.
    return version >= minimum.toFloat();
}

} // namespace

QList<FirmwareMinimum> firmwareMinimums()
{
    // Has to run before the open below, which needs the resource registered.
    initFirmwareVersionsResource();
    QList<FirmwareMinimum> rows;
    QFile file(QStringLiteral(":/storage/firmwareversions.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("Error: the firmware version list is missing.");
        return rows;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    int lineNumber = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Counted before the skip, so the warning gives the line's real place in the file, blank
        // and comment lines included.
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        FirmwareMinimum row;
        // A malformed line costs only itself; the rest of the list still loads.
        if (parseLine(line, row))
            rows.append(row);
        else
            qWarning() << "Error: firmware version list, line" << lineNumber << "is malformed.";
    }
    return rows;
}

void seedScheduleVersions()
{
    QList<QVariantList> rows;
    for (const FirmwareMinimum &row : firmwareMinimums()) {
        if (!row.energy)
            rows.append({row.scheduleKind, row.type, row.model, row.version});
    }
    // The column names must stay in the order in which the values were appended above.
    seedTable(QStringLiteral("tbl_schedule_version"),
              {QStringLiteral("schedule_type"), QStringLiteral("type"), QStringLiteral("model"),
               QStringLiteral("version")},
              rows);
}

void seedEnergyVersions()
{
    QList<QVariantList> rows;
    for (const FirmwareMinimum &row : firmwareMinimums()) {
        if (row.energy)
            rows.append({row.type, row.model, row.version});
    }
    seedTable(QStringLiteral("tbl_energy_version"),
              {QStringLiteral("type"), QStringLiteral("model"), QStringLiteral("version")}, rows);
}

bool scheduleVersionSupported(int scheduleKind, int deviceType, float version)
{
    // The values are bound in the order of the question marks, type first, which is the reverse of
    // the parameters.
    return versionSupported(
        QStringLiteral("select version from tbl_schedule_version where type = ? and schedule_type = ?"),
        {deviceType, scheduleKind}, version);
}

bool energyVersionSupported(int deviceType, float version)
{
    return versionSupported(QStringLiteral("select version from tbl_energy_version where type = ?"),
                            {deviceType}, version);
}

bool isACScheduleSupported(int type, float version)
{
    return scheduleVersionSupported(AirConditionerSchedule, type, version);
}

bool isFloorHeatScheduleSupported(int type, float version)
{
    return scheduleVersionSupported(FloorHeatingSchedule, type, version);
}

bool isLightScheduleSupported(int type, float version)
{
    return scheduleVersionSupported(LightSchedule, type, version);
}
