#pragma once

// The rows of tbl_message_log: the panel messages as they are logged, updated
// and handled, and the record in which every view passes one around.
// Times are local times in the form "yyyy-MM-dd HH:mm:ss".

#include "core/messagerecord.h"

#include <QList>
#include <QString>

class QDateTime;
class QSqlQuery;

QString messageTimeText(const QDateTime &time);
QString messageTimeText(qint64 secondsSinceEpoch);
// "yyyy-MM-dd" of a time in seconds since the epoch, local time.
QString messageDayText(qint64 secondsSinceEpoch);

// Copies text into a record field as UTF-8, cut at a character boundary so
// that at most 255 bytes and the terminating zero are stored.
void setMessageText(char (&field)[256], const QString &text);
QString messageText(const char (&field)[256]);

// The record of the query's current row, read column by column by name.
messageRecord messageRecordFromRow(const QSqlQuery &query);

// The row with that id; false when there is none or the query failed.
bool readMessageLog(int id, messageRecord &record);

// Adds a pending row (status 0, empty remark and handling time). Returns the
// new row's own id, 0 when the insert failed.
int insertMessageLog(int messageId, int messageType, int panelId, int roomId, const QString &recvTime);

// The newest row (highest id) of that message, panel and room whose recv_time
// falls on `day`. False when the query failed; otherwise `found` says whether
// there is such a row, and `row` holds it.
bool newestMessageLogOfDay(int messageId, int messageType, int panelId, int roomId, const QString &day,
                           bool &found, messageRecord &row);

// A logged message seen again: its new status and receive time.
bool updateMessageLogReceipt(int id, int status, const QString &recvTime);
// A handled message: status, remark and handling time from the record.
bool updateMessageLogHandling(const messageRecord &record);

// The room's pending (status 0) messages received on `day`, in storage order.
QList<messageRecord> pendingMessagesOfDay(int roomId, const QString &day);
