/*
 * Stores panel messages in tbl_message_log and converts between its rows and messageRecord, whose
 * texts are fixed fields of 256 bytes. A message enters through insertMessageLog with status 0,
 * may be found again by newestMessageLogOfDay and refreshed by updateMessageLogReceipt, and is
 * closed by updateMessageLogHandling. The readers share messageRecordFromRow, and the day searches
 * rely on the stored time text beginning with the day.
 */
#include "storage/messagelog.h"

#include "storage/cppsqlite3db.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstring>

namespace {

// Fixed width with the largest unit first, so comparing texts compares times, and the first ten
// characters are the day that messageDayText gives.
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

} // namespace

QString messageTimeText(const QDateTime &time)
{
    return time.toLocalTime().toString(QLatin1String(kTimeFormat));
}

QString messageTimeText(qint64 secondsSinceEpoch)
{
    return messageTimeText(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch));
}

QString messageDayText(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

void setMessageText(char (&field)[256], const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255) {
        // bytes.at(end) is the first byte to be dropped. If it continues a character, the cut
        // moves back to that character's first byte and drops it whole: a three-byte character at
        // 254 to 256 moves end from 255 to 254.
        int end = 255;
        // Never keep the first bytes of a character without its continuation bytes.
        while (end > 0 && (quint8(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    // Clearing the whole field supplies the terminating zero and leaves nothing of a longer
    // earlier text behind.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

QString messageText(const char (&field)[256])
{
    // The length is bounded by the field size, so a field filled to its last byte without a zero
    // is not read past its end.
    return QString::fromUtf8(field, int(qstrnlen(field, sizeof field)));
}

messageRecord messageRecordFromRow(const QSqlQuery &query)
{
    // One copy of the row, its columns found by name: a file may order them otherwise.
    const QSqlRecord row = query.record();
    // A column the row doesn't have gives an invalid value, which becomes 0 or an empty text
    // below.
    const auto value = [&row](const char *column) { return row.value(QLatin1String(column)); };
    messageRecord record;
    record.id = value("id").toInt();
    record.message_id = value("message_id").toInt();
    record.message_type = value("message_type").toInt();
    record.message_status = value("message_status").toInt();
    record.panel_id = value("panel_id").toInt();
    record.room_id = value("room_id").toInt();
    setMessageText(record.message_log_remark, value("message_log_remark").toString());
    setMessageText(record.recv_time, value("recv_time").toString());
    setMessageText(record.deal_time, value("deal_time").toString());
    return record;
}

bool readMessageLog(int id, messageRecord &record)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select * from tbl_message_log where id = ?"), {id});
    const bool found = query.next();
    // Without a row the caller's record stays as it was.
    if (found)
        record = messageRecordFromRow(query);
    query.finish();
    return found;
}

int insertMessageLog(int messageId, int messageType, int panelId, int roomId, const QString &recvTime)
{
    // The status is written as a literal 0, the value pendingMessagesOfDay selects by.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                       "message_log_remark,recv_time,deal_time) values(?,?,0,?,?,'',?,'')"),
        {messageId, messageType, panelId, roomId, recvTime});
    // The row's own id: a look-up by its values cannot tell two equal events of one second apart.
    const int id = query.isActive() ? query.lastInsertId().toInt() : 0;
    query.finish();
    return id;
}

bool newestMessageLogOfDay(int messageId, int messageType, int panelId, int roomId, const QString &day,
                           bool &found, messageRecord &row)
{
    // The day is matched as a prefix, "yyyy-MM-dd%", so any time of that day fits. The highest id
    // decides which row is newest, not recv_time, which updateMessageLogReceipt can change.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_message_log where message_id = ? and message_type = ? and panel_id = ? "
                       "and room_id = ? and recv_time like ? order by id desc limit 1"),
        {messageId, messageType, panelId, roomId, day + QLatin1Char('%')});
    // A failed query is kept apart from an empty result, so that a caller doesn't take an error
    // for "not logged yet". Neither found nor row is set in this case.
    if (!query.isActive())
        return false;
    found = query.next();
    if (found)
        row = messageRecordFromRow(query);
    query.finish();
    return true;
}

bool updateMessageLogReceipt(int id, int status, const QString &recvTime)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("update tbl_message_log set message_status = ?, recv_time = ? where id = ?"),
        {status, recvTime, id});
}

bool updateMessageLogHandling(const messageRecord &record)
{
    // Writes only the three columns that handling changes; the record's other fields are ignored,
    // except the id that selects the row. The remark goes in as the record holds it, so at most
    // 255 bytes of UTF-8.
    return g_cppSQLite3DB.execSql(
        QStringLiteral("update tbl_message_log set message_status = ?, message_log_remark = ?, deal_time = ? "
                       "where id = ?"),
        {record.message_status, messageText(record.message_log_remark), messageText(record.deal_time),
         record.id});
}

QList<messageRecord> pendingMessagesOfDay(int roomId, const QString &day)
{
    QList<messageRecord> records;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_message_log where message_status = ? and room_id = ? and recv_time like ?"),
        {0, roomId, day + QLatin1Char('%')});
    while (query.next())
        records.append(messageRecordFromRow(query));
    query.finish();
    return records;
}
