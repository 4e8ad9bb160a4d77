#pragma once

#include <QMetaType>
#include <QtGlobal>

// One panel switch event as it is announced after its log row is written.
struct universalSwitchMessage
{
    qint32 log_id = 0;          // tbl_message_log.id, 0 until written
    qint32 subnet_id = 0;       // the panel's bus address (packet source)
    qint32 device_id = 0;
    qint32 switch_no = 0;       // universal switch number
    qint32 switch_state = 0;    // 1 on, 0 off
    qint32 panel_id = 0;
    qint32 room_id = 0;
    qint32 message_id = 0;
    qint32 message_status = 0;  // 0 suspend, 1 user cancel
    qint32 message_type = 0;    // 1 alarm message, other values service message
    qint64 time = 0;            // arrival, seconds since the epoch
};

Q_DECLARE_METATYPE(universalSwitchMessage)
