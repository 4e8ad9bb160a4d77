/*
 * Describes the project database as constant arrays of table names, column lists and indexes, and
 * builds the create statements from them. The table statements are put together once, at first
 * use, and then looked up by table name. Most functions only return names or SQL text; createTable
 * alone runs a statement, on the shared connection. A changed column list takes effect only where
 * a table is created anew, since creating does not alter a table that exists.
 */
#include "storage/schema.h"

#include "storage/cppsqlite3db.h"

#include <QHash>

namespace {

// Both texts go into the statement unchecked, so the column list must be valid SQL with no comma
// at its beginning or end.
struct TableDefinition
{
    // Also the key of the statement lookup, so it must be unique across both table arrays: a
    // second entry of the same name would replace the first.
    const char *name;
    const char *columns;  // after "id integer primary key,"
};

// SQLite takes nvarchar as text, so a number stored in such a column comes back as a string, 5 as
// '5'. The integer columns keep whole numbers as numbers.
const char kLightColumns[] =
    "light_id integer,light_type integer,light_remark nvarchar,subnet_id integer,device_id integer,"
    "channel integer,icon_name_of_light_on nvarchar,icon_name_of_light_off nvarchar,brightness integer,"
    "us_id integer,fade integer,rgb integer,original_type integer,version nvarchar,room_id integer";

// The columns of tbl_light behind a mood_id, without version. A column added to the light table
// does not appear here by itself.
const char kMoodLightColumns[] =
    "mood_id integer,light_id integer,light_type integer,light_remark nvarchar,subnet_id integer,"
    "device_id integer,channel integer,icon_name_of_light_on nvarchar,icon_name_of_light_off nvarchar,"
    "brightness integer,us_id integer,fade integer,rgb integer,original_type integer,room_id integer";

// The limits are text here, unlike the temperatures, which are integers.
const char kAirConditionerColumns[] =
    "air_conditioner_no integer,air_conditioner_type integer,remark nvarchar,subnet_id integer,"
    "device_id integer,channel integer,status integer,mode integer,speed integer,current_temperature integer,"
    "current_cool_temperature integer,current_heat_temperature integer,current_auto_temperature integer,"
    "current_dry_temperature integer,temperature_unit integer,function nvarchar,high_limit nvarchar,"
    "low_limit nvarchar,room_temperature integer,room_temperature_type integer,original_type integer,"
    "version nvarchar,room_id integer";

// The air conditioner's columns behind a mood_id, without function, the two limits, the two room
// temperature columns and version.
const char kMoodAirConditionerColumns[] =
    "mood_id integer,air_conditioner_no integer,air_conditioner_type integer,remark nvarchar,"
    "subnet_id integer,device_id integer,channel integer,status integer,mode integer,speed integer,"
    "current_temperature integer,current_cool_temperature integer,current_heat_temperature integer,"
    "current_auto_temperature integer,current_dry_temperature integer,temperature_unit integer,"
    "original_type integer,room_id integer";

// An insert that leaves out the pump columns stores 0 in them instead of null. The work table uses
// the same text, so the defaults hold there as well.
const char kWaterManagerColumns[] =
    "water_manager_id integer,water_manager_remark nvarchar,water_meter_subnet_id integer,"
    "water_meter_device_id integer,water_meter_channel integer,water_temp_subnet_id integer,"
    "water_temp_device_id integer,water_temp_channel integer,water_tank_subnet_id integer,"
    "water_tank_device_id integer,water_tank_channel integer,water_tank_type integer,"
    "water_tank_unit nvarchar,water_tank_max_capacity double,water_tank_min_capacity double,"
    "water_tank_max_value double,water_tank_min_value double,water_pump_subnet_id integer default 0,"
    "water_pump_device_id integer default 0,water_pump_channel integer default 0,room_id integer";

// Shared by tbl_voq and its work table, so the two layouts cannot drift apart while rows are moved
// between them.
const char kVoqColumns[] =
    "voq_id integer,voq_type integer,voq_remark nvarchar,icon_name nvarchar,subnet_id integer,"
    "device_id integer,channel integer,unit nvarchar,measure_low double,measure_high double,"
    "min_value double,max_value double,open nvarchar,close nvarchar,room_id integer";

// The brackets are needed because index is a keyword in SQL. tbl_fnt_type has these columns too,
// but in another order and with a flag added, so rows cannot be copied between them by position.
const char kVocabularyColumns[] = "policy integer,[index] integer,value integer,item nvarchar";

// In creation order.
const TableDefinition kProjectTables[] = {
    {"tbl_log_type", "log_type integer,log_type_name nvarchar"},
    {"tbl_log", "log_type integer,log_address nvarchar,log_device nvarchar,log_event nvarchar,log_time nvarchar"},
    {"tbl_message_type", "message_type integer,message_type_name nvarchar"},
    {"tbl_message",
     "message_id integer,message_type integer,message_remark nvarchar,icon_name nvarchar,"
     "universal_switch_no integer"},
    {"tbl_message_status", "message_status integer,message_status_name nvarchar"},
    {"tbl_message_log",
     "message_id integer,message_type integer,message_status integer,panel_id integer,room_id integer,"
     "message_log_remark nvarchar,recv_time nvarchar,deal_time nvarchar"},
    {"tbl_region", "region_name nvarchar,region_id integer"},
    {"tbl_floor", "floor_name nvarchar,floor_id integer,region_id integer"},
    {"tbl_room", "room_name nvarchar,icon_name nvarchar,room_id integer,floor_id integer,region_id integer"},
    {"tbl_3d_view_manager", "icon_name nvarchar,room_id integer"},
    {"tbl_3d_view_light", "light_id integer,xp1 integer,yp1 integer,room_id integer"},
    {"tbl_3d_air_conditioner", "air_conditioner_no integer,xp1 integer,yp1 integer,room_id integer"},
    {"tbl_3d_view_sensor", "sensor_id integer,xp1 integer,yp1 integer,room_id integer"},
    {"tbl_light", kLightColumns},
    {"tbl_air_conditioner", kAirConditionerColumns},
    {"tbl_power_meter",
     "type integer,subnet_id nvarchar,device_id nvarchar,channel nvarchar,degree nvarchar,ladder nvarchar,"
     "price_unit nvarchar,room_id integer"},
    {"tbl_mood",
     "mood_id integer,mood_name nvarchar,mood_icon_name nvarchar,light_bool integer,ac1_bool integer,"
     "ac2_bool integer,floor_heat1_bool integer,floor_heat2_bool integer,curtain_bool integer,"
     "audio_bool integer,diy_bool integer,room_id integer"},
    {"tbl_mood_light_status", kMoodLightColumns},
    {"tbl_mood_air_conditioner_status", kMoodAirConditionerColumns},
    {"tbl_mood_command",
     "command_id integer,mood_id integer,subnet_id integer,device_id integer,command_type integer,"
     "prm1 integer,prm2 integer,prm3 integer,prm4 integer,room_id integer"},
    {"tbl_weather",
     "type integer,subnet_id integer,device_id integer,server_subnet_id integer,server_device_id integer,"
     "ip_port_mac nvarchar,password nvarchar,server_ip nvarchar,room_id integer"},
    {"tbl_health_sensor",
     "health_sensor_id integer,health_sensor_remark nvarchar,subnet_id integer,device_id integer,"
     "room_id integer"},
    {"tbl_security",
     "subnet_id integer,device_id integer,area_no integer,unlock_pwd nvarchar,security_pwd nvarchar,"
     "room_id integer"},
    {"tbl_sensor",
     "sensor_id integer,sensor_type integer,sensor_remark nvarchar,icon_name nvarchar,subnet_id integer,"
     "device_id integer,channel integer,condition integer,room_id integer"},
    {"tbl_water_manager", kWaterManagerColumns},
    {"tbl_panel", "panel_id integer,panel_remark nvarchar,subnet_id integer,device_id integer,room_id integer"},
    {"tbl_voq", kVoqColumns},
    {"tbl_network",
     "subnet_id integer,device_id integer,ip_port_mac nvarchar,password nvarchar,server_ip nvarchar,"
     "domain_name nvarchar,host_ip nvarchar,server_type integer,static_server_ip nvarchar,"
     "static_domain nvarchar"},
    {"tbl_server_ip", "alias nvarchar,ip nvarchar"},
    {"tbl_domain", "domain nvarchar"},
    {"tbl_ip_port_mac", "ip_port_mac nvarchar,password nvarchar,update_time nvarchar"},
    {"tbl_fnt_type", "[index] integer,flag integer,value integer,item nvarchar,policy integer"},
    {"tbl_fnt_prm1", kVocabularyColumns},
    {"tbl_comp2_item", kVocabularyColumns},
    {"tbl_comp3_item", kVocabularyColumns},
    {"tbl_last_update", "last_update_id nvarchar,last_update_time nvarchar"},
    {"tbl_schedule_version", "schedule_type integer,type integer,model nvarchar,version nvarchar"},
    {"tbl_energy_version", "type integer,model nvarchar,version nvarchar"},
    {"tbl_version", "name nvarchar,version nvarchar,date nvarchar"},
};

// Exist only while an upgrade rebuilds their originals.
const TableDefinition kWorkTables[] = {
    {"tbl_voq_temp", kVoqColumns},
    {"tbl_water_manager_temp", kWaterManagerColumns},
};

// A device's newest sentence is looked up at every reply: without its index
// that is a scan and sort of the whole log. Each room tile of Home and Rooms
// reads its room's pending messages: without its index, one scan of the whole
// message log per room. Every light's reported level updates its row: without
// its index, one scan of the whole light table per reply of a burst. Files of
// older releases get them at opening; their readers ignore them.
struct IndexDefinition
{
    // At most one entry for each table: createIndexSql stops at the first match and would not find
    // a second.
    const char *table;
    const char *definition;  // after "create index if not exists "
};

// The order of columns matters, as an index mainly serves queries that fix its leading ones. In
// tbl_log the time comes last, so that for a given device, address and type the newest entry
// stands at the end of its range. In tbl_light the room leads, so a room's lights are found
// together and already sorted by light_id.
const IndexDefinition kIndexes[] = {
    {"tbl_log", "idx_log_device_newest on tbl_log(log_device,log_address,log_type,log_time)"},
    {"tbl_message_log", "idx_message_log_room_status on tbl_message_log(room_id,message_status)"},
    {"tbl_light", "idx_light_room on tbl_light(room_id,light_id)"},
};

// Keyed by exact table name, case included. The reference stays valid until the program ends, and
// C++ guarantees that the static is built once even when threads meet here.
const QHash<QString, QString> &createStatements()
{
    static const QHash<QString, QString> statements = [] {
        QHash<QString, QString> result;
        const auto add = [&result](const TableDefinition &table) {
            const QString name = QLatin1String(table.name);
            // For tbl_domain this gives "create table tbl_domain(id integer primary key,domain
            // nvarchar)". There is no "if not exists", so running it for a table that is already
            // there fails. An integer primary key is SQLite's own rowid, so an insert may leave id
            // out and gets a number.
            result.insert(name, QStringLiteral("create table %1(id integer primary key,%2)")
                                    .arg(name, QLatin1String(table.columns)));
        };
        for (const TableDefinition &table : kProjectTables)
            add(table);
        // Work tables are included, so createTable can make them by name too.
        for (const TableDefinition &table : kWorkTables)
            add(table);
        return result;
    }();
    return statements;
}

} // namespace

// The names in creation order, without the work tables: code that walks this list does not meet
// tables that come and go during an upgrade.
const QStringList &projectTables()
{
    static const QStringList names = [] {
        QStringList result;
        for (const TableDefinition &table : kProjectTables)
            result.append(QLatin1String(table.name));
        return result;
    }();
    return names;
}

QString createTableSql(const QString &table)
{
    // An unknown name gives an empty string, which createTable relies on.
    return createStatements().value(table);
}

QString createIndexSql(const QString &table)
{
    for (const IndexDefinition &index : kIndexes) {
        if (table == QLatin1String(index.table))
            return QStringLiteral("create index if not exists ") + QLatin1String(index.definition);
    }
    // Most tables have no index, so an empty result is normal and a caller must test for it before
    // running the text.
    return QString();
}

bool createTable(const QString &table)
{
    const QString sql = createTableSql(table);
    // Stops an unknown name before an empty statement reaches the database.
    if (sql.isEmpty()) {
        qWarning("Error: no such project table.");
        return false;
    }
    // Creates the table alone; its index, if it has one, needs the statement from createIndexSql.
    return g_cppSQLite3DB.execSql(sql);
}

// Tables come before indexes, because an index can only be created on a table that exists. Run in
// this order on an empty database, the statements succeed one after another.
QStringList ownCreateStatements()
{
    QStringList statements;
    for (const TableDefinition &table : kProjectTables)
        statements << createTableSql(QLatin1String(table.name));
    for (const TableDefinition &table : kWorkTables)
        statements << createTableSql(QLatin1String(table.name));
    for (const IndexDefinition &index : kIndexes)
        statements << createIndexSql(QLatin1String(index.table));
    return statements;
}
