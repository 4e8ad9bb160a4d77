/*
 * Loads the weather stations, health sensors and VOQ points of one room into records. Each loader
 * runs its select through roomRows, steps through the result and fills one record per row with
 * intValue, doubleValue and copyText. Columns are fetched by name, so their order in the table
 * does not matter to the select *.
 */
#include "storage/sensorrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// A null, or a text that is no number, reads as 0.
int intValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
}

double doubleValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toDouble();
}

// N is deduced from the record's array, so the field must be a real array and not a pointer, which
// would carry no size.
template <std::size_t N>
void copyText(char (&field)[N], const QSqlQuery &row, const char *column)
{
    copyToField(field, row.value(QLatin1String(column)).toString());
}

QSqlQuery roomRows(const char *sql, int roomId)
{
    // The SQL must hold exactly one placeholder, which the room id fills.
    return g_cppSQLite3DB.querySql(QString::fromLatin1(sql), {roomId});
}

} // namespace

QList<WeatherRecord> roomWeatherStations(int roomId)
{
    QList<WeatherRecord> records;
    // The order matters beyond tidiness: as a room shows only its first station, the one with the
    // lowest id is shown.
    QSqlQuery row = roomRows("select * from tbl_weather where room_id=? order by id", roomId);
    // A fresh query stands before its first row, so the first next() moves onto it. After a failed
    // query it returns false at once and the list stays empty.
    while (row.next()) {
        WeatherRecord r;
        r.type = intValue(row, "type");
        r.subnet_id = intValue(row, "subnet_id");
        r.device_id = intValue(row, "device_id");
        r.server_subnet_id = intValue(row, "server_subnet_id");
        r.server_device_id = intValue(row, "server_device_id");
        // The where clause has already fixed the room, so the argument serves here; the other two
        // loaders read the column back.
        r.room_id = roomId;
        copyText(r.ip_port_mac, row, "ip_port_mac");
        copyText(r.password, row, "password");
        copyText(r.server_ip, row, "server_ip");
        records << r;
    }
    return records;
}

QList<HealthSensorRecord> roomHealthSensors(int roomId)
{
    QList<HealthSensorRecord> records;
    QSqlQuery row = roomRows("select * from tbl_health_sensor where room_id=? order by health_sensor_id", roomId);
    while (row.next()) {
        HealthSensorRecord r;
        r.health_sensor_id = intValue(row, "health_sensor_id");
        r.subnet_id = intValue(row, "subnet_id");
        r.device_id = intValue(row, "device_id");
        r.room_id = intValue(row, "room_id");
        copyText(r.health_sensor_remark, row, "health_sensor_remark");
        records << r;
    }
    return records;
}

QList<VoqRecord> roomVoqPoints(int roomId)
{
    QList<VoqRecord> records;
    QSqlQuery row = roomRows("select * from tbl_voq where room_id=? order by voq_id", roomId);
    while (row.next()) {
        VoqRecord r;
        r.voq_id = intValue(row, "voq_id");
        r.voq_type = intValue(row, "voq_type");
        r.subnet_id = intValue(row, "subnet_id");
        r.device_id = intValue(row, "device_id");
        r.channel = intValue(row, "channel");
        r.room_id = intValue(row, "room_id");
        // These four are read as doubles because intValue would lose the fraction of a value such
        // as 0.5.
        r.measure_low = doubleValue(row, "measure_low");
        r.measure_high = doubleValue(row, "measure_high");
        r.min_value = doubleValue(row, "min_value");
        r.max_value = doubleValue(row, "max_value");
        copyText(r.voq_remark, row, "voq_remark");
        copyText(r.icon_name, row, "icon_name");
        copyText(r.unit, row, "unit");
        copyText(r.open, row, "open");
        copyText(r.close, row, "close");
        records << r;
    }
    return records;
}
