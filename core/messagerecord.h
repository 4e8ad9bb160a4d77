#pragma once

#include <QMetaType>
#include <QtGlobal>

// One row of tbl_message_log, passed by value. The text fields hold at most
// 255 bytes of UTF-8 and a terminating zero; times are "%Y-%m-%d %H:%M:%S".
struct messageRecord
{
    qint32 id = 0;
    qint32 message_id = 0;
    qint32 message_type = 0;    // 0 service message, 1 alarm message
    qint32 message_status = 0;  // 0 suspend .. 4 secured
    qint32 panel_id = 0;
    qint32 room_id = 0;
    char message_log_remark[256] = {};
    char recv_time[256] = {};
    char deal_time[256] = {};
};

Q_DECLARE_METATYPE(messageRecord)
