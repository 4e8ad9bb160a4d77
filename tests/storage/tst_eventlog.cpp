#include "tests/support/commitcounter.h"
#include "tests/support/projectdatabase.h"
#include "core/globals.h"
#include "core/lightrecord.h"
#include "storage/databasestartup.h"
#include "storage/eventlog.h"
#include "storage/lightrows.h"
#include "storage/replybatch.h"
#include "storage/replytransaction.h"
#include "storage/sqlvalues.h"

#include <QtTest>

namespace {

void addPlace(int regionId, const QString &region, int floorId, int floorRegion, const QString &floor, int roomId,
              int roomFloor, int roomRegion, const QString &room)
{
    g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_name,region_id) values(?,?)"),
                           {region, regionId});
    g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)"),
                           {floor, floorId, floorRegion});
    g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)"),
        {room, QStringLiteral("room_1"), roomId, roomFloor, roomRegion});
}

// The rows as "type|address|device|event", oldest first.
QStringList logRows()
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select log_type,log_address,log_device,log_event from tbl_log order by id"), {});
    while (query.next()) {
        rows.append(QStringLiteral("%1|%2|%3|%4")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString()));
    }
    return rows;
}

LightRecord hallLight(int level)
{
    LightRecord light;
    light.light_id = 1;
    light.room_id = 1;
    light.brightness[0] = level;
    return light;
}

QString storedLevel()
{
    QString level;
    dbValueString(QStringLiteral("select brightness from tbl_light where light_id = 1"), {},
                  QStringLiteral("brightness"), level);
    return level;
}

} // namespace

class TestEventLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        addPlace(1, QStringLiteral("Villa"), 1, 1, QStringLiteral("Ground"), 1, 1, 1, QStringLiteral("Hall"));
    }

    // A reply's device row and its sentence reach the file in one commit; an inner
    // transaction adds none of its own.
    void oneCommitPerReply()
    {
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_light(light_id,light_type,room_id,brightness) values(1,0,1,0)")));
        for (int i = 0; i < 20; ++i)
            writeEventLog(QStringLiteral("light_Desk"), QStringLiteral("status is %1%").arg(i), 1, 0);
        const CommitCounter counter;
        QVERIFY(counter.isHooked());
        {
            const ReplyTransaction reply;
            QVERIFY(storeLightLevel(hallLight(100), 0));
            writeEventLog(QStringLiteral("light_Desk"), QStringLiteral("status is 100%"), 1, 0);
            {
                const ReplyTransaction inner;
                writeEventLog(QStringLiteral("light_Lamp"), QStringLiteral("status is on"), 1, 0);
            }
            QCOMPARE(counter.commits(), 0);
        }
        QCOMPARE(counter.commits(), 1);
        QCOMPARE(storedLevel(), QStringLiteral("100"));
        QCOMPARE(logRows().mid(20), (QStringList{QStringLiteral("0|Villa-Ground-Hall|light_Desk|status is 100%"),
                                                 QStringLiteral("0|Villa-Ground-Hall|light_Lamp|status is on")}));
    }

    // A reply handled while another transaction runs joins it: nothing is
    // committed before that one is, and its rollback takes the reply too.
    void replyInsideAnotherTransaction()
    {
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_light(light_id,light_type,room_id,brightness) values(1,0,1,0)")));
        const CommitCounter counter;
        QVERIFY(g_cppSQLite3DB.beginTransaction());
        {
            const ReplyTransaction reply;
            QVERIFY(storeLightLevel(hallLight(40), 0));
            writeEventLog(QStringLiteral("light_Desk"), QStringLiteral("status is 40%"), 1, 0);
        }
        QCOMPARE(counter.commits(), 0);
        g_cppSQLite3DB.rollbackTransaction();
        QCOMPARE(storedLevel(), QStringLiteral("0"));
        QCOMPARE(logRows(), QStringList());
    }

    // A file written before the index existed gets it when opened, and the
    // lookup of a device's newest sentence goes through it instead of a scan.
    void olderFileGetsTheIndex()
    {
        const QString path = g_cppSQLite3DB.databaseName();
        auto plan = [] {
            QStringList steps;
            QSqlQuery query = g_cppSQLite3DB.querySql(
                QStringLiteral("explain query plan select log_event from tbl_log where log_type = ? and "
                               "log_address = ? and log_device = ? order by log_time desc,id desc limit 1"),
                {0, QStringLiteral("Villa-Ground-Hall"), QStringLiteral("light_Desk")});
            while (query.next())
                steps << query.value(3).toString();
            return steps.join(QLatin1Char(';'));
        };
        QVERIFY2(!plan().contains(QLatin1String("INDEX")), qPrintable(plan()));
        g_retainDays = QStringLiteral("30");
        createTables(path);
        QVERIFY(dbHasRows(
            QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 'tbl_log'"), {}));
        const QString steps = plan();
        QVERIFY2(steps.contains(QLatin1String("USING INDEX")) && !steps.contains(QLatin1String("TEMP B-TREE")),
                 qPrintable(steps));
        // Opening it again adds no second one.
        createTables(path);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from sqlite_master where type = 'index' and "
                                           "tbl_name = 'tbl_log'"),
                            {}, QStringLiteral("n")),
                 1);

        // A room's pending messages, read by every room tile, are found through
        // an index of their own rather than a scan of the message log.
        QStringList messageSteps;
        QSqlQuery query = g_cppSQLite3DB.querySql(
            QStringLiteral("explain query plan select * from tbl_message_log where message_status = ? and "
                           "room_id = ? and recv_time like ?"),
            {0, 3, QStringLiteral("2026-12-15%")});
        while (query.next())
            messageSteps << query.value(3).toString();
        query.finish();
        QVERIFY2(messageSteps.join(QLatin1Char(';')).contains(QLatin1String("USING INDEX")),
                 qPrintable(messageSteps.join(QLatin1Char(';'))));
    }

    // The row carries the room's full place, the key, the sentence and a sortable time.
    void rowIsFiledUnderThePlace()
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        writeEventLog(QStringLiteral("light_Ceiling"), QStringLiteral("Ceiling is on"), 1, 0);
        QCOMPARE(logRows(), QStringList{QStringLiteral("0|Villa-Ground-Hall|light_Ceiling|Ceiling is on")});
        QString time;
        QVERIFY(dbValueString(QStringLiteral("select log_time from tbl_log"), {}, QStringLiteral("log_time"), time));
        const QDateTime written = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(written.isValid() && written >= before && written <= QDateTime::currentDateTime(), qPrintable(time));
    }

    void repeatRule_data()
    {
        QTest::addColumn<QStringList>("writes");  // "type|device|event" in call order
        QTest::addColumn<int>("rows");
        // A repeated state is filed once.
        QTest::newRow("same twice") << QStringList{"0|light_A|on", "0|light_A|on"} << 1;
        // Only the newest row counts, even when all three land in one second.
        QTest::newRow("A B A") << QStringList{"0|light_A|on", "0|light_A|off", "0|light_A|on"} << 3;
        // An alert is compared with alerts only.
        QTest::newRow("other type") << QStringList{"0|sensor_A|secure", "1|sensor_A|secure"} << 2;
        // Each device has its own newest sentence.
        QTest::newRow("other device") << QStringList{"0|light_A|on", "0|light_B|on", "0|light_A|on"} << 2;
        // The comparison is exact.
        QTest::newRow("case differs") << QStringList{"0|light_A|On", "0|light_A|on"} << 2;
    }
    void repeatRule()
    {
        QFETCH(QStringList, writes);
        QFETCH(int, rows);
        for (const QString &write : writes) {
            const QStringList f = write.split(QLatin1Char('|'));
            writeEventLog(f[1], f[2], 1, f[0].toInt());
        }
        QCOMPARE(logRows().size(), rows);
    }

    void renamedRoomWritesAgain_data()
    {
        QTest::addColumn<QString>("around");
        QTest::newRow("no read batch") << QStringLiteral("none");
        // A batch reads a room's address once: the next batch must read it again.
        QTest::newRow("renamed between read batches") << QStringLiteral("batches");
        // What an event loop inside a batch serves (the user renaming the room) is not the batch's.
        QTest::newRow("renamed while a batch runs an event loop") << QStringLiteral("loop");
    }
    // A renamed room is a new address: its first sentence is written even if unchanged.
    void renamedRoomWritesAgain()
    {
        QFETCH(QString, around);
        const auto rename = [] {
            g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = ? where room_id = ?"),
                                   {QStringLiteral("Lobby"), 1});
        };
        if (around == QLatin1String("none")) {
            writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
            rename();
            writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
        } else if (around == QLatin1String("batches")) {
            {
                const ReplyBatch batch;
                const ReplyTransaction reply;
                writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
            }
            rename();
            const ReplyBatch batch;
            const ReplyTransaction reply;
            writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
        } else {
            const ReplyBatch batch;
            {
                const ReplyTransaction reply;
                writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
            }
            QTimer::singleShot(0, rename);
            QTRY_VERIFY(dbHasRows(QStringLiteral("select id from tbl_room where room_name = 'Lobby'"), {}));
            const ReplyTransaction reply;
            writeEventLog(QStringLiteral("ac_1"), QStringLiteral("cool"), 1, 0);
        }
        QCOMPARE(logRows(), (QStringList{QStringLiteral("0|Villa-Ground-Hall|ac_1|cool"),
                                         QStringLiteral("0|Villa-Ground-Lobby|ac_1|cool")}));
    }

    void incompletePlaceWritesNothing_data()
    {
        QTest::addColumn<int>("roomId");
        // No such room.
        QTest::newRow("unknown room") << 9;
        // Room whose floor lies in another region.
        QTest::newRow("floor of other region") << 2;
        // Room whose region row is gone.
        QTest::newRow("region missing") << 3;
    }
    void incompletePlaceWritesNothing()
    {
        QFETCH(int, roomId);
        addPlace(2, QStringLiteral("Annex"), 2, 2, QStringLiteral("Top"), 2, 2, 1, QStringLiteral("Attic"));
        g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)"),
            {QStringLiteral("Shed"), QStringLiteral("room_1"), 3, 1, 5});
        writeEventLog(QStringLiteral("light_A"), QStringLiteral("on"), roomId, 0);
        QVERIFY(logRows().isEmpty());
    }

    // Names and sentences with quotes are values, stored as given.
    void quotesAreKept()
    {
        g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = ? where room_id = 1"),
                               {QStringLiteral("Kid's; room")});
        const QString sentence = QStringLiteral("it's '); delete from tbl_log; --");
        writeEventLog(QStringLiteral("light_'x'"), sentence, 1, 0);
        writeEventLog(QStringLiteral("light_'x'"), sentence, 1, 0);
        QCOMPARE(logRows(), QStringList{QStringLiteral("0|Villa-Ground-Kid's; room|light_'x'|") + sentence});
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
