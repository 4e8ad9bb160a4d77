// Message definitions and logged messages: changes that touch both tables are
// all or nothing, the page's filters pick the right rows in the right order,
// and an export row reads what is stored now.

#include "storage/messagelog.h"
#include "storage/messagenames.h"
#include "storage/logrows.h"
#include "storage/messagerows.h"
#include "tests/support/messagefixture.h"

#include <QtTest>

namespace {

// Log rows 1..6 over two rooms, two types and three statuses; rows 4 and 5
// share one second.
const char kLogRows[] =
    "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,message_log_remark,"
    "recv_time,deal_time) values"
    "(1,1,1,0,1,1,'','2024-03-01 00:00:00',''),"
    "(2,2,0,3,1,1,'done','2024-03-02 10:00:00','2024-03-02 11:00:00'),"
    "(3,1,1,2,2,2,'','2024-03-03 08:30:00',''),"
    "(4,3,0,0,2,2,'','2024-03-04 12:00:00',''),"
    "(5,2,0,0,1,1,'','2024-03-04 12:00:00',''),"
    "(6,1,1,0,1,1,'','2024-03-07 23:59:59','');";

QString ids(const QList<messageRecord> &records)
{
    QStringList list;
    for (const messageRecord &record : records)
        list << QString::number(record.id);
    return list.join(QLatin1Char(' '));
}

QString definitionRows()
{
    return sqliteRead(MessageFixture::path(),
                                      QStringLiteral("select message_id||' '||message_type||' '||message_remark||' '||"
                                                     "icon_name||' '||universal_switch_no from tbl_message "
                                                     "order by message_id"));
}

QString logIds()
{
    return MessageFixture::logRows(QStringLiteral("id")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

class TestMessageStorage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MessageFixture::open());
        QVERIFY(MessageFixture::run(QLatin1String(kLogRows)));
    }

    void switchText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("number");
        QTest::newRow("above 255 clamps at once") << "300" << "255" << 255;
        QTest::newRow("255 is the last switch") << "255" << "255" << 255;
        QTest::newRow("7") << "7" << "7" << 7;
        // 0 and empty stay as typed but are no switch number.
        QTest::newRow("zero") << "0" << "0" << 0;
        QTest::newRow("empty") << "" << "" << 0;
        // A negative number would reach the panel as its low byte, another switch.
        QTest::newRow("negative") << "-3" << "-3" << 0;
    }

    void switchText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, number);
        QCOMPARE(clampedSwitchText(typed), shown);
        QCOMPARE(switchNoFromText(clampedSwitchText(typed)), number);
    }

    // Uniqueness is among all definitions; a definition's own number is not "taken".
    void switchTaken()
    {
        QVERIFY(messageSwitchTaken(5, 0));
        QVERIFY(messageSwitchTaken(5, 2));
        QVERIFY(!messageSwitchTaken(5, 1));
        QVERIFY(!messageSwitchTaken(8, 0));
    }

    // Definitions come in ascending id whatever the storage order.
    void definitionsInIdOrder()
    {
        QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_message where message_id = 1;"
                                                   "insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                                   "universal_switch_no) values(1,1,'Fire','message_11',5);")));
        QStringList list;
        for (const MessageDefinition &definition : messageDefinitions())
            list << QString::number(definition.messageId);
        QCOMPARE(list.join(QLatin1Char(' ')), QStringLiteral("1 2 3"));
        MessageDefinition definition;
        QVERIFY(readMessageDefinition(3, definition));
        QCOMPARE(definition.iconName, QStringLiteral("photo_Message_3"));
        QCOMPARE(definition.universalSwitchNo, 7);
        QVERIFY(!readMessageDefinition(4, definition));
    }

    void update_data()
    {
        QTest::addColumn<bool>("dropLogs");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QString>("logs");
        const QString unchanged = QStringLiteral("1 1 Fire message_11 5\n2 0 Clean room message_03 6\n"
                                                 "3 0 Towels photo_Message_3 7");
        const QString changed = QStringLiteral("1 0 Smoke message_02 9\n2 0 Clean room message_03 6\n"
                                               "3 0 Towels photo_Message_3 7");
        // Same number: the logged messages stay.
        QTest::newRow("keep logs") << false << QString() << true << changed << "1 2 3 4 5 6";
        // A changed number drops exactly that definition's messages.
        QTest::newRow("drop logs") << true << QString() << true << changed << "2 4 5";
        // The update fails after the deletion ran: the deletion is undone too.
        QTest::newRow("failing update keeps logs")
            << true << "create trigger refuse before update on tbl_message begin select raise(abort,'no'); end;"
            << false << unchanged << "1 2 3 4 5 6";
        QTest::newRow("failing log deletion keeps definition")
            << true << "create trigger refuse before delete on tbl_message_log begin select raise(abort,'no'); end;"
            << false << unchanged << "1 2 3 4 5 6";
    }

    void update()
    {
        QFETCH(bool, dropLogs);
        QFETCH(QString, trigger);
        QFETCH(bool, saved);
        QFETCH(QString, definitions);
        QFETCH(QString, logs);
        if (!trigger.isEmpty())
            QVERIFY(MessageFixture::run(trigger));
        QCOMPARE(updateMessageDefinition({1, 0, QStringLiteral("Smoke"), QStringLiteral("message_02"), 9}, dropLogs),
                 saved);
        QCOMPARE(definitionRows(), definitions);
        QCOMPARE(logIds(), logs);
    }

    // A definition deleted meanwhile is not reported as saved, and its update drops no logs.
    void updateOfGoneDefinition()
    {
        QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_message where message_id = 1;")));
        QVERIFY(!updateMessageDefinition({1, 0, QStringLiteral("Smoke"), QStringLiteral("message_02"), 9}, true));
        QCOMPARE(logIds(), QStringLiteral("1 2 3 4 5 6"));
    }

    void insert()
    {
        QVERIFY(insertMessageDefinition({4, 1, QStringLiteral("Door's open"), QStringLiteral("photo_Message_4"), 8}));
        MessageDefinition definition;
        QVERIFY(readMessageDefinition(4, definition));
        QCOMPARE(definition.remark, QStringLiteral("Door's open"));
        QCOMPARE(definition.messageType, 1);
        QCOMPARE(definition.universalSwitchNo, 8);
    }

    // The definition and its messages go together, or neither goes.
    void deleteDefinition()
    {
        QVERIFY(MessageFixture::run(
            QStringLiteral("create trigger refuse before delete on tbl_message_log begin select raise(abort,'no'); end;")));
        QVERIFY(!deleteMessageDefinition(1));
        QVERIFY(definitionRows().startsWith(QStringLiteral("1 1 Fire")));
        QCOMPARE(logIds(), QStringLiteral("1 2 3 4 5 6"));

        QVERIFY(MessageFixture::run(QStringLiteral("drop trigger refuse;")));
        QVERIFY(deleteMessageDefinition(1));
        QVERIFY(definitionRows().startsWith(QStringLiteral("2 0 Clean room")));
        QCOMPARE(logIds(), QStringLiteral("2 4 5"));
    }

    void filter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("listed");
        const QString from = QStringLiteral("2024-03-01 00:00:00");
        const QString to = QStringLiteral("2024-03-07 23:59:59");
        // Rows of one second come by falling id.
        QTest::newRow("any: range only, both edge seconds") << 255 << 255 << 0 << from << to << "6 5 4 3 2 1";
        QTest::newRow("one second past the edges") << 255 << 255 << 0 << "2024-03-01 00:00:01"
                                                   << "2024-03-07 23:59:58" << "5 4 3 2";
        QTest::newRow("alarm type") << 1 << 255 << 0 << from << to << "6 3 1";
        QTest::newRow("service type") << 0 << 255 << 0 << from << to << "5 4 2";
        QTest::newRow("suspend status") << 255 << 0 << 0 << from << to << "6 5 4 1";
        QTest::newRow("room 2") << 255 << 255 << 2 << from << to << "4 3";
        QTest::newRow("type and status") << 1 << 0 << 0 << from << to << "6 1";
        QTest::newRow("type, status and room") << 0 << 0 << 2 << from << to << "4";
        QTest::newRow("status and room") << 255 << 0 << 1 << from << to << "6 5 1";
        QTest::newRow("type and room") << 0 << 255 << 1 << from << to << "5 2";
        QTest::newRow("start after end") << 255 << 255 << 0 << to << from << "";
    }

    void filter()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, room);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, listed);
        QCOMPARE(ids(messageLogRecords({type, status, room, start, end})), listed);
    }

    // The record carries the stored texts.
    void filterFillsRecords()
    {
        const QList<messageRecord> records =
            messageLogRecords({255, 3, 0, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-03-07 23:59:59")});
        QCOMPARE(records.size(), 1);
        QCOMPARE(QString::fromUtf8(records[0].message_log_remark), QStringLiteral("done"));
        QCOMPARE(QString::fromUtf8(records[0].deal_time), QStringLiteral("2024-03-02 11:00:00"));
        QCOMPARE(records[0].message_id, 2);
    }

    // A deletion that fails half way deletes nothing, so no row is reported gone wrongly.
    void deleteLogRows()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "create trigger refuse before delete on tbl_message_log when old.id = 4 begin select raise(abort,'no'); end;")));
        QVERIFY(!deleteMessageLogRows({2, 4, 6}));
        QCOMPARE(logIds(), QStringLiteral("1 2 3 4 5 6"));
        QVERIFY(deleteMessageLogRows({2, 6}));
        QCOMPARE(logIds(), QStringLiteral("1 3 4 5"));
        QVERIFY(deleteMessageLogRows({}));
    }

    void deleteShortOfRows_data()
    {
        QTest::addColumn<bool>("messages");   // tbl_message_log, else tbl_log
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("left");
        // A row not there (gone, or its id read wrongly as a 32-bit number) fails the whole delete:
        // the page said nothing while the rows it meant stayed.
        QTest::newRow("message row not there") << true << QList<int>{2, 9} << false << "1 2 3 4 5 6";
        QTest::newRow("log row not there") << false << QList<int>{2, 9} << false << "1 2 3";
        // An id given twice is one row.
        QTest::newRow("message id twice") << true << QList<int>{2, 6, 2} << true << "1 3 4 5";
        QTest::newRow("log id twice") << false << QList<int>{3, 3} << true << "1 2";
    }

    // A delete that removes fewer rows than it was given does not pass as done, and keeps every row.
    void deleteShortOfRows()
    {
        QFETCH(bool, messages);
        QFETCH(QList<int>, ids);
        QFETCH(bool, deleted);
        QFETCH(QString, left);
        QVERIFY(MessageFixture::run(QStringLiteral(
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) values"
            "(1,0,'a','light_1','on','2024-03-01 00:00:00'),(2,0,'a','light_1','off','2024-03-01 00:00:01'),"
            "(3,0,'a','light_1','on','2024-03-01 00:00:02');")));
        if (!deleted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rows of tbl_.* to delete were not there"));

        QCOMPARE(messages ? deleteMessageLogRows(ids) : ::deleteLogRows(ids), deleted);
        const QString stored = messages
            ? logIds()
            : sqliteRead(MessageFixture::path(), QStringLiteral("select id from tbl_log order by id"))
                  .replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(stored, left);
    }

    void deleteInRange_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("left");
        // Row 4 lies in the ids' span but out of the range: the range's condition keeps it.
        QTest::newRow("every row of the range") << QList<int>{6, 5, 3, 2, 1} << true << "4";
        // A row of the range left out of the ids (unticked, or come since) stays: they go by id.
        QTest::newRow("a row of the span left out") << QList<int>{6, 5, 2, 1} << true << "3 4";
        // A row no longer there fails the whole call, as by id.
        QTest::newRow("a row not there") << QList<int>{9, 6, 5, 3, 2, 1} << false << "1 2 3 4 5 6";
        QTest::newRow("nothing") << QList<int>{} << true << "1 2 3 4 5 6";
    }

    // Every listed row of a range goes by the range's condition, yet exactly the
    // rows given go, inside the transaction of a deletion's piece.
    void deleteInRange()
    {
        QFETCH(QList<int>, ids);
        QFETCH(bool, deleted);
        QFETCH(QString, left);
        QVERIFY(MessageFixture::run(QStringLiteral(
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) values"
            "(1,0,'a','light_1','on','2024-03-01 00:00:00'),(2,0,'a','light_1','off','2024-03-01 00:00:01'),"
            "(3,0,'a','light_1','on','2024-03-01 00:00:02'),(4,0,'a','light_1','off','2024-02-01 00:00:00'),"
            "(5,0,'a','light_1','on','2024-03-01 00:00:03'),(6,0,'a','light_1','off','2024-03-01 00:00:04');")));
        if (!deleted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rows of tbl_log to delete were not there"));
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QCOMPARE(deleteLogRowsInRange(ids, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-03-01 23:59:59")),
                 deleted);
        if (deleted)
            QVERIFY(g_cppSQLite3DB.commitTransaction());
        else
            g_cppSQLite3DB.rollbackTransaction();
        QCOMPARE(sqliteRead(MessageFixture::path(), QStringLiteral("select id from tbl_log order by id"))
                     .replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 left);
    }

    // Inside a deletion's piece the rows go with the piece: the calls neither
    // commit nor end the transaction they are part of, and its undo brings back all.
    void deleteInsideATransaction()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rows of tbl_message_log to delete were not there"));
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        QVERIFY(deleteMessageLogRows({2, 6}));
        QVERIFY(!deleteMessageLogRows({3, 9}));
        QVERIFY(g_cppSQLite3DB.inTransaction());
        g_cppSQLite3DB.rollbackTransaction();
        QCOMPARE(logIds(), QStringLiteral("1 2 3 4 5 6"));
    }

    // The form's type combo takes its index as the stored type: the names come
    // in code order even when the rows were written the other way round.
    void typeNamesInCodeOrder()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "delete from tbl_message_type; insert into tbl_message_type(message_type,message_type_name) "
            "values(1,'alarm message'),(0,'service message');")));
        QCOMPARE(messageTypeNames(), (QStringList{"service message", "alarm message"}));
    }

    // A room without its region or floor keeps both hyphens.
    void roomChoices()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "insert into tbl_room(room_id,floor_id,region_id,room_name) values(3,9,9,'Shed');")));
        const QList<QPair<int, QString>> rooms = messageRoomChoices();
        QCOMPARE(rooms.size(), 3);
        QCOMPARE(rooms[0], qMakePair(1, QStringLiteral("Villa-Ground-Lounge")));
        QCOMPARE(rooms[1], qMakePair(2, QStringLiteral("Villa-Ground-Kitchen")));
        QCOMPARE(rooms[2], qMakePair(3, QStringLiteral("--Shed")));
    }

    void exportRow_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("handled message")
            << 2 << QString() << 3
            << QStringList{"2024-03-02 10:00:00", "Villa-Ground-Lounge", "Lounge Panel", "Clean room",
                           "service message", "processed", "done", "2024-03-02 11:00:00"};
        // Times and remark come from the stored row, the status from the record,
        // so an acknowledgement after the list was built is exported.
        QTest::newRow("acknowledged after the build")
            << 1 << "update tbl_message_log set message_status=3,message_log_remark='ok',deal_time='2024-03-08 09:00:00' "
                    "where id=1;" << 3
            << QStringList{"2024-03-01 00:00:00", "Villa-Ground-Lounge", "Lounge Panel", "Fire", "alarm message",
                           "processed", "ok", "2024-03-08 09:00:00"};
        QTest::newRow("log row deleted after the build")
            << 3 << "delete from tbl_message_log where id=3;" << 2
            << QStringList{"", "Villa-Ground-Kitchen", "Kitchen Panel", "Fire", "alarm message", "processing", "", ""};
        QTest::newRow("region and floor gone")
            << 4 << "delete from tbl_region; delete from tbl_floor;" << 0
            << QStringList{"2024-03-04 12:00:00", "--Kitchen", "Kitchen Panel", "Towels", "service message", "suspend",
                           "", ""};
        // Names are read per table for the whole list: of a code given twice the first row
        // counts, and a code stored as text matches no number.
        QTest::newRow("panel twice, status as text")
            << 4 << "insert into tbl_panel(panel_id,panel_remark) values(2,'Second Kitchen Panel');"
                    "delete from tbl_message_status where message_status=0;"
                    "insert into tbl_message_status(message_status,message_status_name) values('zero','text code');"
            << 0
            << QStringList{"2024-03-04 12:00:00", "Villa-Ground-Kitchen", "Kitchen Panel", "Towels", "service message",
                           "", "", ""};
    }

    void exportRow()
    {
        QFETCH(int, id);
        QFETCH(QString, sql);
        QFETCH(int, status);
        QFETCH(QStringList, cells);
        messageRecord record;
        QVERIFY(readMessageLog(id, record));
        if (!sql.isEmpty())
            QVERIFY(MessageFixture::run(sql));
        const MessageLogKey key{record.id, record.message_id, record.message_type, status, record.panel_id,
                                record.room_id};
        QCOMPARE(messageExportRows({key}, messageExportNames()), QList<QStringList>{cells});
    }
};

QTEST_GUILESS_MAIN(TestMessageStorage)
#include "tst_messagestorage.moc"
