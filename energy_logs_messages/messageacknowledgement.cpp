#include "energy_logs_messages/messageacknowledgement.h"

#include "core/broadcastsocket.h"
#include "core/panelcommands.h"
#include "storage/messagelog.h"
#include "storage/panelmessages.h"

#include <QDebug>

bool acknowledgeMessage(const messageRecord &record)
{
    // The views must never show a state the database does not hold.
    if (!updateMessageLogHandling(record)) {
        qWarning() << "Message not acknowledged, its log row could not be written:" << record.id;
        return false;
    }
    int subnet = 0;
    int device = 0;
    int switchNo = 0;
    // A panel or definition deleted meanwhile only leaves out the packet.
    if (findPanelAddress(record.panel_id, subnet, device) && findMessageSwitch(record.message_id, switchNo))
        sendUniversalSwitch(subnet, device, switchNo, record.message_status == 0);
    emit g_broadcastSocket.signalsUpdateMessage(record);
    return true;
}
