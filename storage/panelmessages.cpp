/*
 * Looks up the panel behind a bus address and the message behind a switch number, and the reverse
 * of both. Each look-up takes the first matching row and names no order, so it relies on its key
 * being unique in the table.
 */
#include "storage/panelmessages.h"

#include "storage/sqlvalues.h"

namespace {

// The first row's two columns.
bool firstPair(const QString &sql, const QVariantList &values, int &first, int &second)
{
    // The outputs are written only after a row was found, so on false they keep the caller's
    // values.
    QVariantList row;
    if (!dbFirstRow(sql, values, row))
        return false;
    first = row.value(0).toInt();
    second = row.value(1).toInt();
    return true;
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

// Reads a single column, so it does without firstPair but leaves switchNo untouched on false in
// the same way.
bool findMessageSwitch(int messageId, int &switchNo)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select universal_switch_no from tbl_message where message_id = ?"), {messageId},
                    row))
        return false;
    switchNo = row.value(0).toInt();
    return true;
}
