#pragma once

// The message definitions (tbl_message) and the logged messages
// (tbl_message_log) as the message pages list, change, delete and export them.
// Every change that touches both tables is one transaction: all or nothing.

#include "core/messagedefinition.h"
#include "core/messagerecord.h"
#include "storage/cppsqlite3db.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Every definition, ascending message id; empty when the query fails.
QList<MessageDefinition> messageDefinitions();
// False when there is no such definition.
bool readMessageDefinition(int messageId, MessageDefinition &definition);
// Whether a definition other than `exceptMessageId` uses the switch number.
bool messageSwitchTaken(int switchNo, int exceptMessageId);

// A switch number as typed: "255" when it reads above 255, otherwise the text
// unchanged.
QString clampedSwitchText(const QString &text);
// The typed switch number when it is 1 to 255, otherwise 0.
int switchNoFromText(const QString &text);

bool insertMessageDefinition(const MessageDefinition &definition);
// Updates the row of the definition's id; with dropLogs its logged messages
// are deleted in the same transaction. False, with both tables unchanged, on
// any failure (also when the row is gone).
bool updateMessageDefinition(const MessageDefinition &definition, bool dropLogs);
// The definition and all its logged messages, in one transaction.
bool deleteMessageDefinition(int messageId);

// The filters of the message page: 255 for type and status and 0 for the room
// mean any; start and end are "yyyy-MM-dd HH:mm:ss", both ends included.
struct MessageLogFilter
{
    int messageType = 255;
    int messageStatus = 255;
    int roomId = 0;
    QString start;
    QString end;
};

// The rows passing the filter, newest first (rows of one second by falling
// id); empty when the query fails.
QList<messageRecord> messageLogRecords(const MessageLogFilter &filter);

// What a long list keeps of a listed row: its id and the ids its names come
// from, without the texts.
struct MessageLogKey
{
    qint32 id = 0;
    qint32 message_id = 0;
    qint32 message_type = 0;
    qint32 message_status = 0;
    qint32 panel_id = 0;
    qint32 room_id = 0;
};

// The keys of the rows messageLogRecords gives, in its order.
QList<MessageLogKey> messageLogKeys(const MessageLogFilter &filter);

// Deletes exactly these rows, all or none (none when a row is not there), in a
// transaction of its own or as part of the caller's (undone by the caller on
// false); nothing to delete is a success.
bool deleteMessageLogRows(const QList<int> &ids, CppSQLite3DB &db = g_cppSQLite3DB);

// The room filter: every room ordered by region, floor and room id, with its
// "region-floor-room" text (a missing name left empty).
QList<QPair<int, QString>> messageRoomChoices();

// The names an export of messages writes beside the stored rows, by id: the
// rooms' region, floor and room names and the names of the panels, message
// definitions, types and statuses. Five statements, read once per export.
struct MessageExportNames
{
    QHash<int, QStringList> rooms;
    QHash<qint64, QString> panels;
    QHash<qint64, QString> messages;
    QHash<qint64, QString> types;
    QHash<qint64, QString> statuses;
};
MessageExportNames messageExportNames(CppSQLite3DB &db = g_cppSQLite3DB);

// The eight cells of each listed message's export row, in the order given:
// receiving time, room text, panel, message name, type, status, remark and
// handling time. The times and the remark come from the stored row (empty when
// it is gone), the names from the key's ids. One statement per few hundred
// keys: an export reads a long list in slices, each a short read.
QList<QStringList> messageExportRows(const QList<MessageLogKey> &keys, const MessageExportNames &names,
                                     CppSQLite3DB &db = g_cppSQLite3DB);
