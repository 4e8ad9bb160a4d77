/*
 * Reads, adds and changes a panel's row for the panel form. Both writes go through
 * runFormTransaction, whose step returns false to report a failure. An address check is separate
 * from the writes, so a caller has to ask panelAddressTaken before saving.
 */
#include "storage/panelformrows.h"

#include "storage/cppsqlite3db.h"
#include "storage/formtransaction.h"
#include "storage/sqlvalues.h"

#include <QSqlQuery>
#include <QVariant>

bool readPanelForm(int panelId, int roomId, PanelFormRow &row)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select panel_remark,subnet_id,device_id from tbl_panel where room_id=? and panel_id=?"),
        {roomId, panelId});
    if (!query.next())
        return false;
    row.panelId = panelId;
    row.roomId = roomId;
    row.remark = query.value(0).toString();
    row.subnetId = query.value(1).toInt();
    row.deviceId = query.value(2).toInt();
    return true;
}

// No panel is left out of the search: a panel's own stored address counts as taken, so ask only
// about a new or changed address.
bool panelAddressTaken(int subnetId, int deviceId)
{
    return dbHasRows(QStringLiteral("select id from tbl_panel where subnet_id=? and device_id=?"),
                     {subnetId, deviceId});
}

bool insertPanelForm(const PanelFormRow &row)
{
    return runFormTransaction([&row] {
        return g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                           "values(?,?,?,?,?)"),
            {row.panelId, storedText(row.remark), row.subnetId, row.deviceId, row.roomId});
    });
}

bool updatePanelForm(const PanelFormRow &row, bool dropLogs)
{
    return runFormTransaction([&row, dropLogs] {
        // Logged messages are matched by panel id alone, without the room.
        if (dropLogs
            && !g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message_log where panel_id=?"),
                                       {row.panelId}))
            return false;
        // An update that matches no row is still a successful statement, so the count of changed
        // rows is what shows that the panel is gone. It must be read directly after the update,
        // before another statement changes it.
        return g_cppSQLite3DB.execSql(
                   QStringLiteral("update tbl_panel set panel_remark=?,subnet_id=?,device_id=? "
                                  "where room_id=? and panel_id=?"),
                   {storedText(row.remark), row.subnetId, row.deviceId, row.roomId, row.panelId})
               && lastChangedRows() > 0;
    });
}
