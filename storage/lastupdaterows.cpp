/*
 * Swaps a key's stored refresh time in tbl_last_update for a new one and hands back the old,
 * updating the key's row or inserting its first.
 */
#include "storage/lastupdaterows.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

QString takeLastUpdateTime(const QString &key, const QString &now)
{
    QString last = now;
    const QString select = QStringLiteral("select last_update_time from tbl_last_update where last_update_id = ?");
    // The old time has to be read before the write below replaces it.
    const bool known = dbValueString(select, {key}, QStringLiteral("last_update_time"), last);
    if (known) {
        g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_last_update set last_update_time = ? where last_update_id = ?"), {now, key});
    } else {
        g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_last_update(last_update_id, last_update_time) values(?, ?)"), {key, now});
    }
    return last;
}
