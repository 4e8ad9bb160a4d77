/*
 * Stores and reads back a room's moods through the shared g_cppSQLite3DB. A save runs in one
 * transaction: first the mood row, then copies of the room's current light and climate rows, then
 * the command rows. The list readers later turn those copies and commands back into records, so a
 * mood keeps the device state of the moment it was saved. The readers of lights, climate devices
 * and commands report a failed query as false, while the other look-ups give the same answer for a
 * failure as for no row.
 */
#include "storage/moodrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Reads a column by name. A null, or text that is not a number, comes back as 0, because
// QVariant::toInt gives 0 when it cannot convert.
int intValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
}

QString textValue(const QSqlQuery &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// Fields are matched by column name, so the order in which "select *" delivers the columns does
// not matter.
MoodRecord moodFromRow(const QSqlQuery &row)
{
    MoodRecord mood;
    mood.mood_id = intValue(row, "mood_id");
    mood.light_bool = intValue(row, "light_bool");
    mood.ac1_bool = intValue(row, "ac1_bool");
    mood.ac2_bool = intValue(row, "ac2_bool");
    mood.floor_heat1_bool = intValue(row, "floor_heat1_bool");
    mood.floor_heat2_bool = intValue(row, "floor_heat2_bool");
    mood.curtain_bool = intValue(row, "curtain_bool");
    mood.audio_bool = intValue(row, "audio_bool");
    mood.diy_bool = intValue(row, "diy_bool");
    mood.room_id = intValue(row, "room_id");
    copyToField(mood.mood_name, textValue(row, "mood_name"));
    copyToField(mood.mood_icon_name, textValue(row, "mood_icon_name"));
    return mood;
}

// The per-channel columns of one snapshot row into one slot.
void fillSlot(LightRecord &light, int slot, const QSqlQuery &row)
{
    light.brightness[slot] = intValue(row, "brightness");
    light.rgb[slot] = intValue(row, "rgb");
    light.original_type[slot] = intValue(row, "original_type");
    light.subnet_id[slot] = intValue(row, "subnet_id");
    light.device_id[slot] = intValue(row, "device_id");
    light.channel[slot] = intValue(row, "channel");
}

// Eight placeholders, in the order in which writeMood lists its values; curtain_bool and
// audio_bool are literals and take no value. A column added here also needs its place in that list
// and in the insert statement.
const char kMoodColumns[] =
    "mood_name=?,mood_icon_name=?,light_bool=?,ac1_bool=?,ac2_bool=?,floor_heat1_bool=?,floor_heat2_bool=?,"
    "curtain_bool=0,audio_bool=0,diy_bool=?";

// Takes the mood id, the room id to store and the room id to search, in that order. All rows of
// the room's lights are copied, channel rows with rgb 2 to 4 included, because moodLights looks
// for them again in the snapshot.
const char kLightCopy[] =
    "insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,device_id,channel,"
    "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,room_id) "
    "select ?,light_id,light_type,light_remark,subnet_id,device_id,channel,icon_name_of_light_on,"
    "icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,? from tbl_light where room_id=? "
    "order by light_id,rgb";

// Takes the mood id, the room id and the device number. Unlike the light copy, room_id comes from
// the source row, so the room is bound only once, for the search.
const char kClimateCopy[] =
    "insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,air_conditioner_type,remark,"
    "subnet_id,device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
    "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,original_type,"
    "room_id) select ?,air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,channel,status,mode,"
    "speed,current_temperature,current_cool_temperature,current_heat_temperature,current_auto_temperature,"
    "current_dry_temperature,temperature_unit,original_type,room_id from tbl_air_conditioner "
    "where room_id=? and air_conditioner_no=? order by id";

// Updates or inserts as save.exists says; it does not look in the table itself.
bool writeMood(const MoodSave &save)
{
    const MoodRecord &m = save.record;
    // Flags are stored as 0 or 1: a record value of 5 becomes 1, and -1 becomes 0. The last value,
    // for diy_bool, comes from the command list and not from the record, so the flag agrees with
    // the commands saved beside it.
    QVariantList values{fieldText(m.mood_name),   fieldText(m.mood_icon_name), m.light_bool > 0 ? 1 : 0,
                        m.ac1_bool > 0 ? 1 : 0,    m.ac2_bool > 0 ? 1 : 0,      m.floor_heat1_bool > 0 ? 1 : 0,
                        m.floor_heat2_bool > 0 ? 1 : 0, save.commands.isEmpty() ? 0 : 1};
    // The two ids go last because they fill the where clause of the update and the last two
    // columns of the insert. That lets one list serve both statements.
    values << m.mood_id << m.room_id;
    if (save.exists) {
        return g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_mood set %1 where mood_id=? and room_id=?").arg(QLatin1String(kMoodColumns)),
            values);
    }
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_mood(mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,floor_heat1_bool,"
                       "floor_heat2_bool,curtain_bool,audio_bool,diy_bool,mood_id,room_id) "
                       "values(?,?,?,?,?,?,?,0,0,?,?,?)"),
        values);
}

// Both deletes run whatever the flags say, so a device kind that is no longer ticked loses the
// rows of the earlier save. Must run inside saveMood's transaction, otherwise a failed copy would
// leave the mood without its old snapshot.
bool writeSnapshots(const MoodRecord &m)
{
    const QVariantList mood{m.mood_id, m.room_id};
    bool ok = g_cppSQLite3DB.execSql(
        QStringLiteral("delete from tbl_mood_light_status where mood_id=? and room_id=?"), mood);
    if (ok && m.light_bool > 0)
        ok = g_cppSQLite3DB.execSql(QLatin1String(kLightCopy), {m.mood_id, m.room_id, m.room_id});
    if (ok)
        ok = g_cppSQLite3DB.execSql(
            QStringLiteral("delete from tbl_mood_air_conditioner_status where mood_id=? and room_id=?"), mood);
    // The position in this array is the air_conditioner_no to copy. With only floor_heat1_bool
    // set, the loop skips 0 and 1, copies the room's rows numbered 2 and skips 3.
    const qint32 ticked[4] = {m.ac1_bool, m.ac2_bool, m.floor_heat1_bool, m.floor_heat2_bool};
    // Testing ok here ends the loop at the first failure, so a later copy that succeeds cannot
    // hide it.
    for (int number = 0; ok && number < 4; ++number) {
        if (ticked[number] > 0)
            ok = g_cppSQLite3DB.execSql(QLatin1String(kClimateCopy), {m.mood_id, m.room_id, number});
    }
    return ok;
}

// Replaces the mood's commands by the list; an empty list just removes the old ones. The
// command_id values are stored as given, and moodCommands sorts by them, so they decide the order
// on reading.
bool writeCommands(const MoodRecord &m, const QList<MoodCommand> &commands)
{
    bool ok = g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_mood_command where mood_id=? and room_id=?"),
                                     {m.mood_id, m.room_id});
    for (const MoodCommand &c : commands) {
        // Catches a failed delete as well as a failed insert before ok is overwritten.
        if (!ok)
            break;
        ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,prm1,"
                           "prm2,prm3,prm4,room_id) values(?,?,?,?,?,?,?,?,?,?)"),
            {c.command_id, m.mood_id, c.subnet_id, c.device_id, c.command_type, c.prm1, c.prm2, c.prm3, c.prm4,
             m.room_id});
    }
    return ok;
}

} // namespace

QList<MoodRecord> roomMoods(int roomId)
{
    QList<MoodRecord> moods;
    QSqlQuery row =
        g_cppSQLite3DB.querySql(QStringLiteral("select * from tbl_mood where room_id=? order by mood_id"), {roomId});
    // A failed query yields no row here, so the caller gets an empty list in that case too.
    while (row.next())
        moods << moodFromRow(row);
    return moods;
}

bool findMood(int moodId, int roomId, MoodRecord &record)
{
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_mood where mood_id=? and room_id=? limit 1"), {moodId, roomId});
    // The record is left untouched when no row is found.
    if (!row.next())
        return false;
    record = moodFromRow(row);
    return true;
}

// Builds one record per main row, and for a multi-channel light runs three more queries for its
// other channels. On false the list is empty, never half filled.
bool moodLights(int moodId, int roomId, QList<LightRecord> &lights)
{
    lights.clear();
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_mood_light_status where mood_id=? and room_id=? and (rgb=0 or rgb=1) "
                       "order by light_id"),
        {moodId, roomId});
    // next() is false for a failed query and for an empty result alike; only isActive() tells them
    // apart.
    if (!row.isActive())
        return false;
    while (row.next()) {
        LightRecord light;
        light.light_id = intValue(row, "light_id");
        light.light_type = intValue(row, "light_type");
        light.us_id = intValue(row, "us_id");
        light.fade = intValue(row, "fade");
        light.room_id = intValue(row, "room_id");
        fillSlot(light, 0, row);
        copyToField(light.light_remark, textValue(row, "light_remark"));
        copyToField(light.icon_name_of_light_on, textValue(row, "icon_name_of_light_on"));
        copyToField(light.icon_name_of_light_off, textValue(row, "icon_name_of_light_off"));
        // Has to come after slot 0 is filled, whose raw level it takes, and before the channel
        // rows are read, so that a level from a channel row is the one that stays in its slot.
        unpackBrightness(light, light.brightness[0]);
        if (light.light_type == LightTypeMultiChannel) {
            for (int slot = 1; slot < 4; ++slot) {
                // Slots count from 0 but rgb numbers channels from 1: slot 1 reads the row with
                // rgb 2, slot 3 the row with rgb 4.
                QSqlQuery channel = g_cppSQLite3DB.querySql(
                    QStringLiteral("select * from tbl_mood_light_status where mood_id=? and room_id=? and light_id=? "
                                   "and rgb=? limit 1"),
                    {moodId, roomId, light.light_id, slot + 1});
                if (!channel.isActive()) {
                    lights.clear();
                    return false;
                }
                // A channel without a row is no error; its slot keeps what it held.
                if (channel.next())
                    fillSlot(light, slot, channel);
            }
        }
        lights << light;
    }
    return true;
}

bool moodClimateDevices(int moodId, int roomId, bool floorHeating, QList<AirConditionerRecord> &records)
{
    records.clear();
    // Gives the pair of numbers to read: 0 and 1 for air conditioners, 2 and 3 for floor heatings.
    const int first = floorHeating ? 2 : 0;
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_mood_air_conditioner_status where mood_id=? and room_id=? and "
                       "(air_conditioner_no=? or air_conditioner_no=?) order by air_conditioner_no"),
        {moodId, roomId, first, first + 1});
    if (!row.isActive())
        return false;
    while (row.next()) {
        AirConditionerRecord r;
        r.air_conditioner_type = intValue(row, "air_conditioner_type");
        r.status = intValue(row, "status");
        r.mode = intValue(row, "mode");
        r.room_id = intValue(row, "room_id");
        r.speed = intValue(row, "speed");
        r.current_temperature = intValue(row, "current_temperature");
        r.current_cool_temperature = intValue(row, "current_cool_temperature");
        r.current_heat_temperature = intValue(row, "current_heat_temperature");
        r.current_auto_temperature = intValue(row, "current_auto_temperature");
        r.current_dry_temperature = intValue(row, "current_dry_temperature");
        r.temperature_unit = intValue(row, "temperature_unit");
        r.subnet_id = intValue(row, "subnet_id");
        r.device_id = intValue(row, "device_id");
        r.channel = intValue(row, "channel");
        r.original_type = intValue(row, "original_type");
        r.air_conditioner_no = intValue(row, "air_conditioner_no");
        copyToField(r.remark, textValue(row, "remark"));
        // Corrects the set temperatures of a universal-switch air conditioner.
        completeAirConditionerRecord(r);
        records << r;
    }
    return true;
}

bool moodCommands(int moodId, int roomId, QList<MoodCommand> &commands)
{
    commands.clear();
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_mood_command where mood_id=? and room_id=? order by command_id"),
        {moodId, roomId});
    if (!row.isActive())
        return false;
    while (row.next()) {
        // The casts to quint8 keep the low byte, so a stored 300 reads as 44 and 256 as 0. Only
        // command_id keeps its full value.
        MoodCommand c;
        c.command_id = intValue(row, "command_id");
        c.subnet_id = quint8(intValue(row, "subnet_id"));
        c.device_id = quint8(intValue(row, "device_id"));
        c.command_type = quint8(intValue(row, "command_type"));
        c.prm1 = quint8(intValue(row, "prm1"));
        c.prm2 = quint8(intValue(row, "prm2"));
        c.prm3 = quint8(intValue(row, "prm3"));
        c.prm4 = quint8(intValue(row, "prm4"));
        commands << c;
    }
    return true;
}

// When several rows match, the one with the lowest id decides. A failed query also gives 0.
int securityAreaRoom(int subnet, int device, int area)
{
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select room_id from tbl_security where subnet_id=? and device_id=? and area_no=? "
                       "order by id limit 1"),
        {subnet, device, area});
    return row.next() ? row.value(0).toInt() : 0;
}

bool roomHasClimateDevice(int roomId, int number)
{
    QSqlQuery row = g_cppSQLite3DB.querySql(
        QStringLiteral("select id from tbl_air_conditioner where room_id=? and air_conditioner_no=? limit 1"),
        {roomId, number});
    return row.next();
}

bool roomHasLightRows(int roomId)
{
    QSqlQuery row =
        g_cppSQLite3DB.querySql(QStringLiteral("select id from tbl_light where room_id=? limit 1"), {roomId});
    return row.next();
}

// Commits only when all three writers succeed.
bool saveMood(const MoodSave &save)
{
    // Returning here, before any rollback, leaves alone a transaction that this call did not
    // start.
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    // The && stops at the first writer that fails, so the later ones do not run on a save that
    // will be undone.
    const bool ok = writeMood(save) && writeSnapshots(save.record) && writeCommands(save.record, save.commands);
    // A commit that fails takes the same way out as a failed writer, so the transaction is not
    // left open.
    if (!ok || !g_cppSQLite3DB.commitTransaction()) {
        g_cppSQLite3DB.rollbackTransaction();
        qWarning("Error: mood not saved, every change undone.");
        return false;
    }
    return true;
}

// Gives false for a saved mood as well as for a failed query, so false alone does not mean a
// database error.
bool deleteUnsavedMoodCommands(int moodId, int roomId)
{
    QSqlQuery saved = g_cppSQLite3DB.querySql(
        QStringLiteral("select id from tbl_mood where mood_id=? and room_id=? limit 1"), {moodId, roomId});
    // A failed look-up must not read as "never saved".
    if (!saved.isActive() || saved.next())
        return false;
    return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_mood_command where mood_id=? and room_id=?"),
                                  {moodId, roomId});
}
