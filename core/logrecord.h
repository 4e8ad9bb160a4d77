#pragma once

#include <QMetaType>
#include <QtGlobal>

// One row of tbl_log, passed by value from the event-log page to its rows. The
// text fields hold at most 255 bytes of UTF-8 and a terminating zero (see
// core/fixedtext.h); log_time is "yyyy-MM-dd HH:mm:ss" as stored.
struct LogRecord
{
    qint32 id = 0;
    qint32 log_type = 0;  // 0 device status, 1 device alert
    char log_address[256] = {};
    char log_device[256] = {};
    char log_event[256] = {};
    char log_time[256] = {};
};

Q_DECLARE_METATYPE(LogRecord)
