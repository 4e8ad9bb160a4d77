#pragma once

// The rows the export tests of the list pages write: on MessageFixture's rooms,
// panels and definitions, a few log rows and messages whose texts try the
// workbook's escaping (markup, a formula, line breaks and control characters,
// spaces at the ends, a character beyond 16 bits, a text longer than a row
// record holds), and long tails of either for exports of several slices.

#include <QString>

namespace ExportFixture {

// Every row here, and the rows written now, lie in this range.
inline QString rangeStart()
{
    return QStringLiteral("2024-01-01 00:00:00");
}

inline QString shortListSql()
{
    return QString::fromUtf8(
        "insert into tbl_log_type(log_type,log_type_name) values(0,'device status'),(1,'device alert');"
        "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) values"
        "(1,0,'Villa-Ground-Lounge','light_Desk','status is 100%','2024-01-31 09:59:59'),"
        "(2,1,'Villa-Ground-Lounge','security_Hall','fire alarm','2024-01-31 10:00:00'),"
        "(3,0,'Villa-Ground-Kitchen','=cmd|'' /c calc''!A0','<b>&\"''</b>','2024-01-31 10:00:00'),"
        "(4,7,'  padded  ','line'||char(10)||'break'||char(13)||char(9)||'tab','ctl'||char(1)||char(31)||'end',"
        "'2024-01-31 11:00:00'),"
        "(5,0,'Villa-First-\xF0\x9F\x98\x80','ac_Bed',replace(hex(zeroblob(150)),'00','xy'),'2024-01-31 12:00:00'),"
        "(6,0,'','','','2024-01-31 12:00:01');"
        "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,message_log_remark,"
        "recv_time,deal_time) values"
        "(1,1,1,0,1,1,'','2024-03-01 00:00:00',''),"
        "(2,2,0,3,1,1,'done <&> \"ok\"','2024-03-02 10:00:00','2024-03-02 11:00:00'),"
        "(3,1,1,0,2,2,'','2024-03-03 08:30:00',''),"
        "(4,3,0,9,2,99,'=1+1'||char(10)||'  two lines','2024-03-04 12:00:00',''),"
        "(5,2,0,4,1,1,'\xF0\x9F\x98\x80 '||replace(hex(zeroblob(150)),'00','ab'),'2024-03-04 12:00:00',"
        "'2024-03-05 08:00:00');");
}

// `count` log rows from id 1000 and `count` messages from id 1000, older than
// the short list's: one a second from 2024-01-30 00:00:00 (log) and from
// 2024-02-01 00:00:00 (messages).
inline QString tailsSql(int count)
{
    return QStringLiteral(
               "with recursive n(i) as (select 0 union all select i+1 from n where i < %1) "
               "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
               "select 1000+i,i%2,'Villa-Ground-Lounge','light_Desk','tail '||i,"
               "strftime('%Y-%m-%d %H:%M:%S','2024-01-30 00:00:00',i||' seconds') from n;"
               "with recursive n(i) as (select 0 union all select i+1 from n where i < %1) "
               "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,"
               "message_log_remark,recv_time,deal_time) select 1000+i,2,0,i%5,1,1,'tail '||i,"
               "strftime('%Y-%m-%d %H:%M:%S','2024-02-01 00:00:00',i||' seconds'),'' from n;")
        .arg(count - 1);
}

} // namespace ExportFixture
