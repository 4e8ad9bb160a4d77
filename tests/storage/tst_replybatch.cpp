// The replies of one read batch of the bus link: one commit serves the batch,
// each reply keeps a savepoint of its own, and nothing of the batch is held
// open for what is not the batch's.

#include "tests/support/commitcounter.h"
#include "tests/support/databaselock.h"
#include "tests/support/heldreader.h"
#include "tests/support/heldwriter.h"
#include "tests/support/messagecapture.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/smalldisk.h"
#include "core/lightrecord.h"
#include "storage/eventlog.h"
#include "storage/formtransaction.h"
#include "storage/lightrows.h"
#include "storage/replybatch.h"
#include "storage/replytransaction.h"
#include "storage/sqlvalues.h"

#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const char kOutside[] = "outside";

// The first value of a query as another program sees the file: only what is committed.
QString committed(const QString &sql)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kOutside));
        db.setDatabaseName(g_cppSQLite3DB.databaseName());
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String(kOutside));
    return value;
}

QString committedLevels()
{
    return committed(QStringLiteral(
        "select group_concat(brightness) from (select brightness from tbl_light order by light_id)"));
}

QString committedSentences()
{
    return committed(QStringLiteral("select group_concat(log_device || ' ' || log_event, ', ') from "
                                    "(select log_device, log_event from tbl_log order by id)"));
}

// What a light tile does with a reply: the light's level, then its sentence.
void lightReports(int light, int level)
{
    const ReplyTransaction reply;
    LightRecord record;
    record.light_id = light;
    record.room_id = 1;
    record.brightness[0] = level;
    storeLightLevel(record, 0);
    writeEventLog(QStringLiteral("light_%1").arg(light), QStringLiteral("status is %1%").arg(level), 1, 0);
}

// Statements that find the file busy give up after this, not the driver's 5 s.
void waitShortlyForTheFile()
{
    g_cppSQLite3DB.setBusyWait(100, nullptr);
    g_cppSQLite3DB.close();
    g_cppSQLite3DB.open();
}

} // namespace

class TestReplyBatch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_region(region_name,region_id) values('Villa',1);")));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_1',1,1,1)")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 64) "
            "insert into tbl_light(light_id,light_type,room_id,brightness) select i,0,1,0 from n")));
    }

    void cleanup()
    {
        // The driver's own wait, for the tests after a short one.
        g_cppSQLite3DB.setBusyWait(5000, nullptr);
    }

    // Each reply committed by itself cost a sync: a burst outran the socket's
    // buffer. A batch's replies now share one commit, made when it ends, and the
    // level stored is the last one reported.
    void oneCommitPerBatch()
    {
        const CommitCounter counter;
        QVERIFY(counter.isHooked());
        QStringList levels;
        {
            const ReplyBatch batch;
            for (int light = 1; light <= 64; ++light) {
                lightReports(light, light);
                levels << QString::number(light);
            }
            lightReports(3, 99);
            levels[2] = QStringLiteral("99");
            QCOMPARE(counter.commits(), 0);
            QCOMPARE(committedLevels(), QString(QStringLiteral("0,").repeated(63) + QStringLiteral("0")));
        }
        QCOMPARE(counter.commits(), 1);
        QCOMPARE(committedLevels(), levels.join(QLatin1Char(',')));
        QCOMPARE(committed(QStringLiteral("select count(*) from tbl_log")), QStringLiteral("65"));
        QVERIFY(committedSentences().endsWith(QLatin1String("light_64 status is 64%, light_3 status is 99%")));
    }

    // A tile's sentence is written outside any reply's unit, and each was a commit of
    // its own: the batch's sentences now share its one commit.
    void sentencesOutsideRepliesShareTheCommit()
    {
        const CommitCounter counter;
        QVERIFY(counter.isHooked());
        {
            const ReplyBatch batch;
            for (int sensor = 1; sensor <= 3; ++sensor)
                writeEventLog(QStringLiteral("sensor_%1").arg(sensor), QStringLiteral("motion"), 1, 0);
            QCOMPARE(counter.commits(), 0);
            QCOMPARE(committedSentences(), QString());
        }
        QCOMPARE(counter.commits(), 1);
        QCOMPARE(committedSentences(), QStringLiteral("sensor_1 motion, sensor_2 motion, sensor_3 motion"));
    }

    // A batch took the file's write lock as it began: one whose frames only read (a
    // panel's lookups, an unchanged state) kept another connection (a deletion's
    // piece) from the file until its end. It leaves the file to a write that does not wait.
    void aBatchThatOnlyReadsLeavesTheFile()
    {
        CppSQLite3DB other;
        other.setDatabaseName(g_cppSQLite3DB.databaseName());
        other.setBusyWait(0, nullptr);
        {
            const ReplyBatch batch;
            QVERIFY(dbHasRows(QStringLiteral("select room_name from tbl_room where room_id = ?"), {1}));
            QVERIFY(other.execSql(QStringLiteral("update tbl_room set room_name = 'Lounge' where room_id = 1")));
            QCOMPARE(other.busyCount(), 0);
        }
        QCOMPARE(committed(QStringLiteral("select room_name from tbl_room where room_id = 1")), QStringLiteral("Lounge"));
    }

    // A batch that could not take the file (held past the wait) tried again at each
    // write, each waiting once more: at the driver's 5 s, three sentences froze the
    // window for 30 s, not 20. Its begin waits once, and each write once.
    void aFileTheBatchCouldNotTakeIsWaitedForOnce()
    {
        waitShortlyForTheFile();
        DatabaseLock writer(g_cppSQLite3DB.databaseName(), 60000, true);
        QVERIFY(writer.isHeld());
        MessageCapture capture;
        const int busyBefore = g_cppSQLite3DB.busyCount();
        {
            const ReplyBatch batch;
            for (int sensor = 1; sensor <= 3; ++sensor)
                writeEventLog(QStringLiteral("sensor_%1").arg(sensor), QStringLiteral("motion"), 1, 0);
        }
        QCOMPARE(g_cppSQLite3DB.busyCount() - busyBefore, 1 + 3);
        writer.release();
        QCOMPARE(committedSentences(), QString());
    }

    void failedReplyLosesOnlyItsOwnWrites_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("constraint") << "constraint";
        QTest::newRow("file locked by another program") << "locked";
    }

    // A reply whose statement fails has its own row and sentence undone; the
    // batch's other replies are stored with their sentences.
    void failedReplyLosesOnlyItsOwnWrites()
    {
        QFETCH(QString, failure);
        std::unique_ptr<DatabaseLock> lock;
        int failing = 0;
        if (failure == QLatin1String("constraint")) {
            failing = 7;
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
                "create trigger refuse_7 before update on tbl_light when new.light_id = 7 "
                "begin select raise(abort, 'refused'); end")));
        } else {
            failing = 1;
            waitShortlyForTheFile();
            lock = std::make_unique<DatabaseLock>(g_cppSQLite3DB.databaseName());
            QVERIFY(lock->isHeld());
        }
        {
            const ReplyBatch batch;
            for (int light = 1; light <= 10; ++light) {
                lightReports(light, 10 * light);
                if (lock)
                    lock->release();
            }
        }
        QStringList levels;
        QStringList sentences;
        for (int light = 1; light <= 10; ++light) {
            levels << QString::number(light == failing ? 0 : 10 * light);
            if (light != failing)
                sentences << QStringLiteral("light_%1 status is %2%").arg(light).arg(10 * light);
        }
        QCOMPARE(committedLevels().left(levels.join(QLatin1Char(',')).size()), levels.join(QLatin1Char(',')));
        QCOMPARE(committedSentences(), sentences.join(QStringLiteral(", ")));
    }

    void othersInsideABatch_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("a transaction of its own") << "transaction";
        QTest::newRow("an event loop serving a user's command") << "event loop";
        QTest::newRow("the file closed") << "close";
    }

    // What runs inside a batch and is not its replies finds nothing held open:
    // the replies before it are committed first, and its own write is not the
    // batch's to wait for.
    void othersInsideABatch()
    {
        QFETCH(QString, other);
        const QString rename = QStringLiteral("update tbl_room set room_name = 'Lounge' where room_id = 1");
        const QString seenSql = QStringLiteral(
            "select (select brightness from tbl_light where light_id = 1) || '|' || "
            "(select room_name from tbl_room where room_id = 1)");
        QString seen;
        {
            const ReplyBatch batch;
            lightReports(1, 50);
            if (other == QLatin1String("transaction")) {
                QVERIFY(runFormTransaction([&] { return g_cppSQLite3DB.execSql(rename); }));
                seen = committed(seenSql);
            } else if (other == QLatin1String("event loop")) {
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    g_cppSQLite3DB.execSql(rename);
                    seen = committed(seenSql);
                    loop.quit();
                });
                loop.exec();
            } else {
                g_cppSQLite3DB.close();
                QVERIFY(g_cppSQLite3DB.execSql(rename));
                seen = committed(seenSql);
            }
            lightReports(2, 60);
        }
        QCOMPARE(seen, QStringLiteral("50|Lounge"));
        QVERIFY2(committedLevels().startsWith(QLatin1String("50,60,0")), qPrintable(committedLevels()));
    }

    void settledOnceItsCommitDecides_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("stored");
        QTest::newRow("committed") << "committed" << true;
        QTest::newRow("its reply failed") << "reply failed" << false;
        QTest::newRow("the batch's commit failed") << "commit failed" << false;
    }

    // What must not be announced before it is stored (a panel's alarm) is told
    // when the commit that decides it is done: at the batch's end, or at its
    // reply's when the reply is undone.
    void settledOnceItsCommitDecides()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, stored);
        std::unique_ptr<HeldReader> reader;
        if (outcome == QLatin1String("commit failed")) {
            waitShortlyForTheFile();
            reader = std::make_unique<HeldReader>(g_cppSQLite3DB.databaseName());
            QVERIFY(reader->isHolding());
        }
        QList<bool> told;
        {
            const ReplyBatch batch;
            {
                const ReplyTransaction reply;
                LightRecord record;
                record.light_id = 1;
                record.room_id = 1;
                record.brightness[0] = 50;
                QVERIFY(storeLightLevel(record, 0));
                ReplyTransaction::whenSettled([&told](bool kept) { told << kept; });
                if (outcome == QLatin1String("reply failed"))
                    QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_no_such_table values(1)")));
            }
            QCOMPARE(told, outcome == QLatin1String("reply failed") ? QList<bool>{false} : QList<bool>{});
            lightReports(2, 60);
        }
        QCOMPARE(told, QList<bool>{stored});
        reader.reset();
        QVERIFY2(committedLevels().startsWith(stored ? QLatin1String("50,60,0") : outcome == QLatin1String("reply failed")
                                                                                     ? QLatin1String("0,60,0")
                                                                                     : QLatin1String("0,0,0")),
                 qPrintable(committedLevels()));
    }

    void writesWaitForAPiece_data()
    {
        QTest::addColumn<QString>("writer");
        // A panel's lookups, an unchanged sentence: a batch's reads before its first write.
        QTest::newRow("a light after a read in its batch") << "read, then light";
        // A sensor's sentence reads the room, floor and newest sentence before it inserts.
        QTest::newRow("a tile's new sentence alone in its batch") << "sentence";
        // A user's form reads what it checks and then saves.
        QTest::newRow("a form that reads before it writes") << "form";
    }

    // Another connection of the application (a deletion's piece) holds the write
    // lock: a write of the GUI thread waits for the piece to give way and is stored,
    // however the statements before it in its transaction read the file.
    void writesWaitForAPiece()
    {
        QFETCH(QString, writer);
        const QString readRoom = QStringLiteral("select room_name from tbl_room where room_id = ?");
        HeldWriter piece(g_cppSQLite3DB.databaseName());
        QVERIFY(piece.isHeld());
        bool stored = false;
        if (writer == QLatin1String("read, then light")) {
            const ReplyBatch batch;
            QVERIFY(dbHasRows(readRoom, {1}));
            lightReports(1, 50);
        } else if (writer == QLatin1String("sentence")) {
            const ReplyBatch batch;
            writeEventLog(QStringLiteral("sensor_1"), QStringLiteral("motion"), 1, 0);
        } else {
            stored = runFormTransaction([&] {
                return dbHasRows(readRoom, {1})
                       && g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = 'Lounge' where room_id = 1"));
            });
            QVERIFY(stored);
        }
        QVERIFY(piece.sawWaiter());
        piece.release();
        if (writer == QLatin1String("read, then light")) {
            QVERIFY2(committedLevels().startsWith(QLatin1String("50,0")), qPrintable(committedLevels()));
            QCOMPARE(committedSentences(), QStringLiteral("light_1 status is 50%"));
        } else if (writer == QLatin1String("sentence")) {
            QCOMPARE(committedSentences(), QStringLiteral("sensor_1 motion"));
        } else {
            QCOMPARE(committed(QStringLiteral("select room_name from tbl_room where room_id = 1")), QStringLiteral("Lounge"));
        }
    }

    void fullDiskEndsTheBatch_data()
    {
        QTest::addColumn<bool>("inReply");
        // A reply's own statement meets the full disk.
        QTest::newRow("in a reply") << true;
        // A tile's write outside any reply's unit meets it: the next reply must see the batch gone.
        QTest::newRow("outside a reply") << false;
    }

    // SQLite ends a transaction itself on a full disk. What the batch held until
    // then is told lost, and what its later replies write, once the disk has room
    // again, is stored and told so: an alarm told lost is written again, and one
    // written again while its row was kept would be logged twice. Nothing is sent
    // to a transaction that is gone: the full disk is the one line logged.
    void fullDiskEndsTheBatch()
    {
        QFETCH(bool, inReply);
        const QString folder = QDir::temp().filePath(QStringLiteral("small"));
        SmallDisk disk(folder, 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        g_cppSQLite3DB.close();
        QVERIFY(QFile::copy(g_cppSQLite3DB.databaseName(), QDir(folder).filePath(QStringLiteral("full.db3"))));
        g_cppSQLite3DB.setDatabaseName(QDir(folder).filePath(QStringLiteral("full.db3")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table big(v blob)")));

        MessageCapture capture;
        QMap<int, bool> told;
        const auto reports = [&told](int light) {
            const ReplyTransaction reply;
            lightReports(light, 10 * light);
            ReplyTransaction::whenSettled([&told, light](bool stored) { told[light] = stored; });
        };
        {
            const ReplyBatch batch;
            reports(1);
            QVERIFY(disk.leaveFree(0));
            if (inReply) {
                const ReplyTransaction reply;
                ReplyTransaction::whenSettled([&told](bool stored) { told[2] = stored; });
                QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into big(v) values(zeroblob(200000))")));
            } else {
                QVERIFY(!g_cppSQLite3DB.execSql(QStringLiteral("insert into big(v) values(zeroblob(200000))")));
            }
            QVERIFY(!g_cppSQLite3DB.inTransaction());
            QVERIFY(disk.freeAgain());
            reports(3);
            reports(4);
        }
        QVERIFY(!g_cppSQLite3DB.inTransaction());
        QMap<int, bool> expected{{1, false}, {3, true}, {4, true}};
        if (inReply)
            expected[2] = false;
        QCOMPARE(told, expected);
        QVERIFY2(committedLevels().startsWith(QLatin1String("0,0,30,40,0")), qPrintable(committedLevels()));
        QCOMPARE(committedSentences(), QStringLiteral("light_3 status is 30%, light_4 status is 40%"));
        QCOMPARE(MessageCapture::lines().size(), 1);
        QVERIFY2(MessageCapture::lines().at(0).contains(QLatin1String("full")), qPrintable(MessageCapture::lines().at(0)));
        g_cppSQLite3DB.close();
    }
};

QTEST_GUILESS_MAIN(TestReplyBatch)
#include "tst_replybatch.moc"
