#include "storage/panelmessages.h"

#include "storage/cppsqlite3db.h"

#include <QSqlQuery>

namespace {

// The first row's two columns.
bool firstPair(const QString &sql, const QVariantList &values, int &first, int &second)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql, values);
    const bool found = query.next();
    if (found) {
        first = query.value(0).toInt();
        second = query.value(1).toInt();
    }
    query.finish();
    return found;
}

} // namespace

bool findPanel(int subnet, int device, int &panelId, int &roomId)
{
    return firstPair(QStringLiteral("select panel_id, room_id from tbl_panel where subnet_id = ? and device_id = ?"),
                     {subnet, device}, panelId, roomId);
}

bool findSwitchMessage(int switchNo, int &messageId, int &messageType)
{
    return firstPair(
        QStringLiteral("select message_id, message_type from tbl_message where universal_switch_no = ?"), {switchNo},
        messageId, messageType);
}

bool findPanelAddress(int panelId, int &subnet, int &device)
{
    return firstPair(QStringLiteral("select subnet_id, device_id from tbl_panel where panel_id = ?"), {panelId},
                     subnet, device);
}

bool findMessageSwitch(int messageId, int &switchNo)
{
    int unused = 0;
    return firstPair(QStringLiteral("select universal_switch_no, 0 from tbl_message where message_id = ?"),
                     {messageId}, switchNo, unused);
}
