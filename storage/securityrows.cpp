/*
 * Reads and writes the rows of tbl_security, and reads those of tbl_sensor, room by room. A room
 * can have several security rows: password checks and changes go through all of them, while
 * address lookups take the first suitable one by id. A room without rows is judged by the default
 * hashes, and its first row is made from them, so both cases behave alike to the user. Password
 * writes go by row id, address writes by room.
 */
#include "storage/securityrows.h"

#include "core/appsettings.h"
#include "core/fixedtext.h"
#include "core/lockpassword.h"
#include "storage/cppsqlite3db.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The two password columns as stored. Despite the field names, a text may still be in the clear
// until hashClearSecurityPasswords has converted it.
struct PasswordRow
{
    qint64 id = 0;
    QString unlockHash;
    QString securityHash;
};

// Copying the rows into a list ends the read before a caller updates the same table.
QList<PasswordRow> passwordRows(int roomId)
{
    QList<PasswordRow> rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select id,unlock_pwd,security_pwd from tbl_security where room_id=? order by id"), {roomId});
    while (query.next())
        rows << PasswordRow{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
    return rows;
}

// Both hashes are always checked, so the time taken does not tell which one matched.
SecurityPasswordMatch match(const QString &typed, const QString &unlockHash, const QString &securityHash)
{
    SecurityPasswordMatch result;
    result.unlock = checkLockPassword(typed, unlockHash);
    result.security = checkLockPassword(typed, securityHash);
    return result;
}

// One row's password, by its id; true only when exactly that row was written.
bool storeHash(qint64 id, bool securityKind, const QString &hash)
{
    // A column name cannot be a bound parameter, hence one fixed statement for each kind.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        securityKind ? QStringLiteral("update tbl_security set security_pwd=? where id=?")
                     : QStringLiteral("update tbl_security set unlock_pwd=? where id=?"),
        {hash, id});
    // An update that finds no such id still runs without error, so the row count is what reveals
    // it.
    return query.isActive() && query.numRowsAffected() == 1;
}

// Expects finished hashes and stores them as given. The room id is the first argument but is bound
// last, after the column order of the statement.
bool insertRow(int roomId, int subnetId, int deviceId, int areaNo, const QString &unlockHash,
               const QString &securityHash)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                       "values(?,?,?,?,?,?)"),
        {subnetId, deviceId, areaNo, unlockHash, securityHash, roomId});
    return query.isActive() && query.numRowsAffected() == 1;
}

// A stored value in the clear: neither empty (never matches anything typed)
// nor a hash, nor something that claims to be one.
bool isClear(const QString &stored)
{
    // An empty value has to stay empty: for a row with an empty unlock text and a clear security
    // text, only the latter gets hashed.
    return !stored.isEmpty() && !hasLockPasswordScheme(stored);
}

} // namespace

bool roomSecurityRecord(int roomId, SecurityRecord &record)
{
    // Reset before the query, so no field of an earlier room survives, even when the result is
    // false.
    record = SecurityRecord();
    record.room_id = roomId;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select subnet_id,device_id,area_no from tbl_security where room_id=? order by id"), {roomId});
    if (!query.next())
        return false;
    record.subnet_id = query.value(0).toInt();
    record.device_id = query.value(1).toInt();
    record.area_no = query.value(2).toInt();
    return true;
}

bool securityModuleExists(int subnetId, int deviceId)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select id from tbl_security where subnet_id=? and device_id=?"), {subnetId, deviceId});
    return query.next();
}

QList<SensorRecord> roomSensors(int roomId)
{
    QList<SensorRecord> records;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select sensor_id,sensor_type,condition,subnet_id,device_id,channel,room_id,sensor_remark,"
                       "icon_name from tbl_sensor where room_id=? order by sensor_id"),
        {roomId});
    while (query.next()) {
        // Values are taken by position, so the indexes 0 to 8 must follow the select list above.
        SensorRecord record;
        record.sensor_id = query.value(0).toInt();
        record.sensor_type = query.value(1).toInt();
        record.condition = query.value(2).toInt();
        record.subnet_id = query.value(3).toInt();
        record.device_id = query.value(4).toInt();
        record.channel = query.value(5).toInt();
        record.room_id = query.value(6).toInt();
        copyToField(record.sensor_remark, query.value(7).toString());
        copyToField(record.icon_name, query.value(8).toString());
        records << record;
    }
    return records;
}

// Results are joined over the rows: a text that is one row's unlock password and another's
// security password sets both flags. A room without rows matches nothing here; the defaults are
// tested separately by matchDefaultSecurityPassword.
SecurityPasswordMatch matchRoomSecurityPassword(int roomId, const QString &typed)
{
    SecurityPasswordMatch result;
    for (const PasswordRow &row : passwordRows(roomId)) {
        const SecurityPasswordMatch one = match(typed, row.unlockHash, row.securityHash);
        result.unlock = result.unlock || one.unlock;
        result.security = result.security || one.security;
    }
    return result;
}

SecurityPasswordMatch matchDefaultSecurityPassword(const QString &typed)
{
    return match(typed, defaultSecurityUnlockPasswordHash(), defaultSecurityPasswordHash());
}

SecurityPasswordChange changeRoomSecurityPassword(int roomId, bool securityKind, const QString &oldText,
                                                  const QString &newText)
{
    const QList<PasswordRow> rows = passwordRows(roomId);
    if (rows.isEmpty()) {
        const SecurityPasswordMatch old = matchDefaultSecurityPassword(oldText);
        if (!(securityKind ? old.security : old.unlock))
            return SecurityPasswordChange::OldPasswordWrong;
        // The new text is tested against the opposite kind: a new security password must not be
        // the default unlock password, and the other way round.
        const SecurityPasswordMatch fresh = matchDefaultSecurityPassword(newText);
        if (securityKind ? fresh.unlock : fresh.security)
            return SecurityPasswordChange::SameAsOther;
        const QString hash = hashLockPassword(newText);
        // The other kind's default hash is copied unchanged rather than hashed anew, because
        // roomSecurityPasswordsAreDefault recognises it by its exact text.
        const bool written = securityKind
            ? insertRow(roomId, 0, 0, 0, defaultSecurityUnlockPasswordHash(), hash)
            : insertRow(roomId, 0, 0, 0, hash, defaultSecurityPasswordHash());
        return written ? SecurityPasswordChange::Changed : SecurityPasswordChange::NotWritten;
    }

    // Only rows that accept the old password take part. If rows 4 and 9 have different passwords
    // and the old text fits row 4, row 9 keeps its own and its other password is not compared with
    // the new text.
    QList<qint64> changed;
    bool sameAsOther = false;
    for (const PasswordRow &row : rows) {
        if (!checkLockPassword(oldText, securityKind ? row.securityHash : row.unlockHash))
            continue;
        changed << row.id;
        sameAsOther = sameAsOther || checkLockPassword(newText, securityKind ? row.unlockHash : row.securityHash);
    }
    if (changed.isEmpty())
        return SecurityPasswordChange::OldPasswordWrong;
    if (sameAsOther)
        return SecurityPasswordChange::SameAsOther;
    // Without its own transaction there is nothing of its own to roll back.
    if (!g_cppSQLite3DB.beginTransaction())
        return SecurityPasswordChange::NotWritten;
    // After a failed write no further row is hashed or written, and the rollback below restores
    // those already changed, so matching rows never end up split between the old and new password.
    bool written = true;
    for (qint64 id : changed)
        written = written && storeHash(id, securityKind, hashLockPassword(newText));
    if (written && g_cppSQLite3DB.commitTransaction())
        return SecurityPasswordChange::Changed;
    g_cppSQLite3DB.rollbackTransaction();
    return SecurityPasswordChange::NotWritten;
}

// Both hashes are plain QString arguments, so the compiler would not notice a swap: unlock comes
// first, then security.
bool insertDefaultSecurityRow(int roomId, int subnetId, int deviceId, int areaNo)
{
    return insertRow(roomId, subnetId, deviceId, areaNo, defaultSecurityUnlockPasswordHash(),
                     defaultSecurityPasswordHash());
}

// Skips rows without a full address, such as the 0/0 area 0 row that a password change makes for a
// room without one; roomSecurityRecord would return such a row.
bool roomCompleteSecurityAddress(int roomId, SecurityRecord &record)
{
    record = SecurityRecord();
    record.room_id = roomId;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select subnet_id,device_id,area_no from tbl_security where room_id=? and subnet_id>0 and "
                       "device_id>0 and area_no>0 order by id"),
        {roomId});
    if (!query.next())
        return false;
    record.subnet_id = query.value(0).toInt();
    record.device_id = query.value(1).toInt();
    record.area_no = query.value(2).toInt();
    return true;
}

bool roomSecurityPasswordsAreDefault(int roomId)
{
    // The rows this application makes copy the default hashes as they stand,
    // so an untouched password is that very text.
    const QString unlock = defaultSecurityUnlockPasswordHash();
    const QString security = defaultSecurityPasswordHash();
    // Hash texts are compared, not passwords, so a default password hashed again under another
    // salt counts as changed. A room without rows gives true.
    for (const PasswordRow &row : passwordRows(roomId)) {
        if (row.unlockHash != unlock || row.securityHash != security)
            return false;
    }
    return true;
}

bool saveRoomSecurityAddress(int roomId, int subnetId, int deviceId, int areaNo)
{
    if (passwordRows(roomId).isEmpty())
        return insertDefaultSecurityRow(roomId, subnetId, deviceId, areaNo);
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("update tbl_security set subnet_id=?,device_id=?,area_no=? where room_id=?"),
        {subnetId, deviceId, areaNo, roomId});
    // SQLite counts each row the condition matches, even when its values stay the same, so saving
    // an unchanged address still succeeds.
    return query.isActive() && query.numRowsAffected() > 0;
}

bool deleteRoomSecurityRows(int roomId)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_security where room_id=?"), {roomId});
}

void hashClearSecurityPasswords()
{
    // Rows are collected first and updated after the read is finished, so the updates do not alter
    // the table under a running select.
    QList<PasswordRow> clear;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select id,unlock_pwd,security_pwd from tbl_security"));
    while (query.next()) {
        const PasswordRow row{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
        if (isClear(row.unlockHash) || isClear(row.securityHash))
            clear << row;
    }
    query.finish();
    for (const PasswordRow &row : clear) {
        // Each column is tested on its own, since hashing an existing hash would make the password
        // unusable. A row with both hashed is not collected, so running this again changes nothing
        // there.
        if (isClear(row.unlockHash))
            storeHash(row.id, false, hashLockPassword(row.unlockHash));
        if (isClear(row.securityHash))
            storeHash(row.id, true, hashLockPassword(row.securityHash));
    }
}
