/*
 * Keeps the message definitions of tbl_message and gives filtered access to the logged messages.
 * Changes that touch a definition together with its log rows run in one transaction ended by
 * commitOrRollBack. The log is read either as full records or as light keys, both through the same
 * filter and order. An export first loads the names with messageExportNames, then passes them with
 * slices of keys to messageExportRows, which reads only the remaining texts from the database.
 */
#include "storage/messagerows.h"

#include "storage/cppsqlite3db.h"
#include "storage/messagelog.h"
#include "storage/roomrows.h"
#include "storage/sqlvalues.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Well below SQLite's smallest limit on bound values in one statement.
constexpr int kIdsPerStatement = 500;

// Builds the list inside "in (...)"; its count must equal the number of values bound, so both are
// taken from the same chunk.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Reads by position in the order of kDefinitionColumns; a column added or moved there must be
// changed here as well.
MessageDefinition definitionFromRow(const QSqlQuery &query)
{
    MessageDefinition definition;
    definition.messageId = query.value(0).toInt();
    definition.messageType = query.value(1).toInt();
    definition.remark = query.value(2).toString();
    definition.iconName = query.value(3).toString();
    definition.universalSwitchNo = query.value(4).toInt();
    return definition;
}

// Shared by both selects and the insert, whose five placeholders and bound values follow this same
// order.
const char kDefinitionColumns[] = "message_id,message_type,message_remark,icon_name,universal_switch_no";

// Ends a transaction the caller has begun. A failed step skips the commit, and a failed commit is
// rolled back too, so no transaction stays open on the connection.
bool commitOrRollBack(bool ok)
{
    if (ok && g_cppSQLite3DB.commitTransaction())
        return true;
    g_cppSQLite3DB.rollbackTransaction();
    return false;
}

} // namespace

QList<MessageDefinition> messageDefinitions()
{
    QList<MessageDefinition> definitions;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select %1 from tbl_message order by message_id").arg(QLatin1String(kDefinitionColumns)));
    while (query.next())
        definitions << definitionFromRow(query);
    return definitions;
}

bool readMessageDefinition(int messageId, MessageDefinition &definition)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select %1 from tbl_message where message_id = ?").arg(QLatin1String(kDefinitionColumns)),
        {messageId});
    if (!query.next())
        return false;
    definition = definitionFromRow(query);
    return true;
}

bool messageSwitchTaken(int switchNo, int exceptMessageId)
{
    // The message being edited is left out by its id, otherwise saving it with its own number
    // unchanged would count as a clash.
    return dbHasRows(QStringLiteral("select 1 from tbl_message where universal_switch_no = ? and message_id <> ?"),
                     {switchNo, exceptMessageId});
}

QString clampedSwitchText(const QString &text)
{
    bool ok = false;
    // Parsed as 64 bits so that numbers too large for an int are still capped: "300" and
    // "9999999999" both become "255". Text that is no number, an empty one and negative numbers
    // come back unchanged, as this only limits the upper end.
    const qlonglong value = text.toLongLong(&ok);
    return ok && value > 255 ? QStringLiteral("255") : text;
}

int switchNoFromText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // "1" to "255" give their number; "0", "256", "-3", an empty text and letters all give 0.
    return ok && value >= 1 && value <= 255 ? value : 0;
}

bool insertMessageDefinition(const MessageDefinition &definition)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_message(%1) values(?,?,?,?,?)").arg(QLatin1String(kDefinitionColumns)),
        {definition.messageId, definition.messageType, definition.remark, definition.iconName,
         definition.universalSwitchNo});
}

bool updateMessageDefinition(const MessageDefinition &definition, bool dropLogs)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    bool ok = true;
    // The log rows go inside the same transaction, so if the update then fails they come back with
    // the rollback.
    if (dropLogs) {
        ok = g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message_log where message_id = ?"),
                                    {definition.messageId});
    }
    // Skipped when the delete before it failed; ok carries the first failure on to the end.
    ok = ok
         && g_cppSQLite3DB.execSql(QStringLiteral("update tbl_message set message_type = ?, message_remark = ?, "
                                                  "icon_name = ?, universal_switch_no = ? where message_id = ?"),
                                   {definition.messageType, definition.remark, definition.iconName,
                                    definition.universalSwitchNo, definition.messageId});
    // An update of no row saved nothing: the definition was deleted meanwhile.
    ok = ok && dbHasRows(QStringLiteral("select 1 from tbl_message where message_id = ?"), {definition.messageId});
    // The existence test above ran inside the transaction, so a vanished definition also undoes
    // the removal of its log rows.
    return commitOrRollBack(ok);
}

bool deleteMessageDefinition(int messageId)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    // The second delete runs only after the first succeeded, and a failure of either leaves both
    // tables as they were.
    const bool ok =
        g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message where message_id = ?"), {messageId})
        && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message_log where message_id = ?"), {messageId});
    return commitOrRollBack(ok);
}

namespace {

// The page's filter as the tests after "where", with their values.
QString messageLogWhere(const MessageLogFilter &filter, QVariantList &values)
{
    // Each test and its value are appended together, which keeps the positional placeholders in
    // step. Type 2, any status and room 5 give "message_type = ? and room_id = ? and recv_time >=
    // ? and recv_time <= ?" with the values 2, 5, start, end.
    QStringList tests;
    // 255 stands for any type, and below for any status; 0 can't serve there because it is the
    // status of a pending message. For the room, 0 means any.
    if (filter.messageType != 255) {
        tests << QStringLiteral("message_type = ?");
        values << filter.messageType;
    }
    if (filter.messageStatus != 255) {
        tests << QStringLiteral("message_status = ?");
        values << filter.messageStatus;
    }
    if (filter.roomId != 0) {
        tests << QStringLiteral("room_id = ?");
        values << filter.roomId;
    }
    // The time range is added whatever the filter holds, so the text after "where" is never empty.
    // Both ends are included.
    tests << QStringLiteral("recv_time >= ? and recv_time <= ?");
    values << filter.start << filter.end;
    return tests.join(QStringLiteral(" and "));
}

} // namespace

QList<messageRecord> messageLogRecords(const MessageLogFilter &filter)
{
    QVariantList values;
    const QString where = messageLogWhere(filter, values);
    QList<messageRecord> records;
    // Times have a resolution of one second, so the id settles the order of messages received in
    // the same second.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from tbl_message_log where %1 order by recv_time desc, id desc").arg(where), values);
    while (query.next())
        records << messageRecordFromRow(query);
    return records;
}

QList<MessageLogKey> messageLogKeys(const MessageLogFilter &filter)
{
    QVariantList values;
    const QString where = messageLogWhere(filter, values);
    QList<MessageLogKey> keys;
    // Takes the same condition and order as messageLogRecords, so position n means the same
    // message in both lists while the table is unchanged. Only integers are read;
    // messageExportRows fetches the longer texts by id when they are needed.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select id,message_id,message_type,message_status,panel_id,room_id from tbl_message_log "
                       "where %1 order by recv_time desc, id desc")
            .arg(where),
        values);
    while (query.next()) {
        MessageLogKey key;
        key.id = query.value(0).toInt();
        key.message_id = query.value(1).toInt();
        key.message_type = query.value(2).toInt();
        key.message_status = query.value(3).toInt();
        key.panel_id = query.value(4).toInt();
        key.room_id = query.value(5).toInt();
        keys << key;
    }
    return keys;
}

bool deleteMessageLogRows(const QList<int> &ids, CppSQLite3DB &db)
{
    return dbDeleteRows(QStringLiteral("tbl_message_log"), ids, db);
}

QList<QPair<int, QString>> messageRoomChoices()
{
    QList<QPair<int, QString>> rooms;
    // The rooms come in the order of roomIdsByPlace, each with its id beside the text, since two
    // rooms may show the same names. The names of each room are fetched by a call of their own.
    for (int roomId : roomIdsByPlace())
        rooms.append({roomId, roomPlaceNames(roomId).join(QLatin1Char('-'))});
    return rooms;
}

namespace {

// A name table's names by integer code, read once. Only integer codes match the
// integer a single lookup binds, and of a code given twice the first row counts,
// as a single lookup reads it.
QHash<qint64, QString> namesByCode(CppSQLite3DB &db, const QString &table, const QString &code, const QString &name)
{
    QHash<qint64, QString> names;
    // Table and column names can't be bound as values, so they are put into the text; the callers
    // below pass fixed names only. The three-argument arg() also fills both uses of %2.
    QSqlQuery query =
        db.querySql(QStringLiteral("select %2,%3 from %1 where typeof(%2) = 'integer'").arg(table, code, name));
    while (query.next()) {
        const qint64 key = query.value(0).toLongLong();
        // insert() would overwrite an earlier entry, so the test is what lets the first row win.
        if (!names.contains(key))
            names.insert(key, query.value(1).toString());
    }
    return names;
}

} // namespace

MessageExportNames messageExportNames(CppSQLite3DB &db)
{
    // Built once per export and handed to each messageExportRows call, which spares a set of
    // lookups for every row. Names changed afterwards don't show in that export.
    MessageExportNames names;
    names.rooms = placeNamesOfRooms(db);
    names.panels = namesByCode(db, QStringLiteral("tbl_panel"), QStringLiteral("panel_id"), QStringLiteral("panel_remark"));
    names.messages =
        namesByCode(db, QStringLiteral("tbl_message"), QStringLiteral("message_id"), QStringLiteral("message_remark"));
    names.types = namesByCode(db, QStringLiteral("tbl_message_type"), QStringLiteral("message_type"),
                              QStringLiteral("message_type_name"));
    names.statuses = namesByCode(db, QStringLiteral("tbl_message_status"), QStringLiteral("message_status"),
                                 QStringLiteral("message_status_name"));
    return names;
}

QList<QStringList> messageExportRows(const QList<MessageLogKey> &keys, const MessageExportNames &names,
                                     CppSQLite3DB &db)
{
    // Receiving time, remark and handling time of the rows still stored.
    QHash<int, QStringList> stored;
    // The bound on values per statement applies here too: 1001 keys run as 500, 500 and 1.
    for (int first = 0; first < keys.size(); first += kIdsPerStatement) {
        const QList<MessageLogKey> chunk = keys.mid(first, kIdsPerStatement);
        QVariantList values;
        for (const MessageLogKey &key : chunk)
            values << key.id;
        QSqlQuery query = db.querySql(
            QStringLiteral("select id,recv_time,message_log_remark,deal_time from tbl_message_log where id in (%1)")
                .arg(placeholders(chunk.size())),
            values);
        while (query.next()) {
            stored.insert(query.value(0).toInt(),
                          {query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
        }
    }

    QList<QStringList> rows;
    rows.reserve(keys.size());
    for (const MessageLogKey &key : keys) {
        // A row deleted since the keys were read still gives an export row, with empty times and
        // remark, so the result has exactly one entry per key. That differs from logExportRows,
        // which leaves such rows out.
        const QStringList row = stored.value(key.id, {QString(), QString(), QString()});
        // The three empty texts keep the shape of a place, so an unknown room exports as "--".
        const QStringList room = names.rooms.value(key.room_id, {QString(), QString(), QString()});
        // The order is receiving time, place, panel, message, type, status, remark, handling time.
        // The codes come from the key, so the status is the one read with the keys, while remark
        // and times are those stored now. A code without a name gives an empty text.
        rows.append({row.at(0), room.join(QLatin1Char('-')), names.panels.value(key.panel_id),
                     names.messages.value(key.message_id), names.types.value(key.message_type),
                     names.statuses.value(key.message_status), row.at(1), row.at(2)});
    }
    return rows;
}
