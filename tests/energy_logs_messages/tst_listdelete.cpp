// A list page's deletion on its own thread, against a log of 3,000 rows: a
// write of the GUI thread waits for one piece and is stored, a stop undoes the
// piece under way and keeps what went before, a failing piece ends the
// deletion, and a file held by another connection is waited out.

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listdelete.h"
#include "frame/mainwindow.h"
#include "frame/messagebar.h"
#include "frame/mydialog.h"
#include "frame/pagefactory.h"
#include "material/qtmateriallabel.h"
#include "storage/cppsqlite3db.h"
#include "storage/logrows.h"
#include "storage/messagerows.h"
#include "storage/schema.h"
#include "storage/replytransaction.h"

#include "tests/support/databaselock.h"
#include "tests/support/fakepanel.h"
#include "tests/support/listdeletehold.h"
#include "tests/support/messagecapture.h"
#include "tests/support/messagefixture.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/smalldisk.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

namespace {

constexpr int kRows = 3000;

// Rows 1 to 3,000, one a second.
bool fillLog()
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?) "
                       "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
                       "select i,0,'Villa-Ground-Hall','light_Desk','status '||i,"
                       "strftime('%Y-%m-%d %H:%M:%S','2024-01-31 00:00:00',i||' seconds') from n"),
        {kRows});
}

int storedRows()
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_log"));
    return query.next() ? query.value(0).toInt() : -1;
}

// How long a step of the thread waits for the test before the test counts as failed.
constexpr int kPatienceMs = 60000;

} // namespace

class TestListDelete : public QObject
{
    Q_OBJECT

private:
    MyDialog *m_page = nullptr;
    ListDelete *m_deleter = nullptr;
    QList<int> m_ids;
    // The pieces told deleted, as "first+count".
    QStringList m_told;

    ListDelete::RowsDeleted recordTold()
    {
        return [this](int first, int count) { m_told << QStringLiteral("%1+%2").arg(first).arg(count); };
    }

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(fillLog());
        m_ids.clear();
        for (int id = kRows; id >= 1; --id)
            m_ids << id;
        m_told.clear();
        m_page = new MyDialog(QStringLiteral("Log"), QStringLiteral("Log"));
        m_deleter = new ListDelete(m_page);
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        setListDeleteStepHook(nullptr);
        setListDeletePieceRows(0);
        setListDeleteTurnMs(0);
        g_cppSQLite3DB.setBusyWait(CppSQLite3DB::kDefaultBusyWaitMs, nullptr);
    }

    void aWriteWaitsForOnePiece_data()
    {
        QTest::addColumn<int>("turnMs");
        QTest::addColumn<QString>("firstPiece");
        // Without a turn the piece ends at its next statement.
        QTest::newRow("no turn") << 0 << "0+500";
        // A piece gave way however short it had held the file, paying a commit for each
        // statement at a busy bus's pace: it has its turn first, here longer than the test.
        QTest::newRow("a turn") << 600000 << "0+2000";
    }

    // A reply stored by the GUI thread while a piece holds the file waits for that piece
    // alone: the piece ends once it has had its turn, lets the write pass, and the write
    // is stored while the deletion goes on.
    void aWriteWaitsForOnePiece()
    {
        QFETCH(int, turnMs);
        QFETCH(QString, firstPiece);
        setListDeletePieceRows(2000);
        setListDeleteTurnMs(turnMs);
        // However long the piece holds the file, the write waits it out.
        g_cppSQLite3DB.setBusyWait(600000, nullptr);
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.open();
        QSemaphore inPiece;
        std::atomic<bool> sawWaiter{false};
        const QList<int> ids = m_ids;
        m_deleter->start(
            kRows,
            [ids, &inPiece, &sawWaiter](CppSQLite3DB &db, int first, int count) {
                const bool deleted = deleteLogRows(ids.mid(first, count), db);
                if (first == 0) {
                    inPiece.release();
                    QElapsedTimer patience;
                    patience.start();
                    while (!db.othersWaiting() && patience.elapsed() < kPatienceMs)
                        QThread::msleep(1);
                    sawWaiter = db.othersWaiting();
                }
                return deleted;
            },
            recordTold());
        QSignalSpy finished(m_deleter, &ListDelete::finished);
        QVERIFY(inPiece.tryAcquire(1, kPatienceMs));
        bool stored = false;
        {
            const ReplyTransaction reply;
            stored = g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                               "values(0,'Villa-Ground-Hall','light_Desk','reply','2024-02-01 00:00:00')"));
        }
        QVERIFY(stored);
        QVERIFY(sawWaiter);
        QVERIFY(finished.wait(kPatienceMs));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(m_told.value(0), firstPiece);
        QSqlQuery left = g_cppSQLite3DB.querySql(QStringLiteral("select log_event from tbl_log"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toString(), QStringLiteral("reply"));
        QVERIFY(!left.next());
    }

    // A stop during a piece undoes that piece: the pieces before it stay deleted and are
    // told, the rows after it stay, and nothing says the deletion ended.
    void stopUndoesThePieceUnderWay()
    {
        setListDeletePieceRows(1000);
        QSemaphore inPiece;
        std::atomic<bool> stopping{false};
        const QList<int> ids = m_ids;
        m_deleter->start(
            kRows,
            [ids, &inPiece, &stopping](CppSQLite3DB &db, int first, int count) {
                const bool deleted = deleteLogRows(ids.mid(first, count), db);
                if (first == 1000) {
                    inPiece.release();
                    QElapsedTimer patience;
                    patience.start();
                    while (!stopping && patience.elapsed() < kPatienceMs)
                        QThread::msleep(1);
                }
                return deleted;
            },
            recordTold());
        QSignalSpy finished(m_deleter, &ListDelete::finished);
        QVERIFY(inPiece.tryAcquire(1, kPatienceMs));
        stopping = true;
        m_deleter->stop();
        QVERIFY(!m_deleter->isBusy());
        QCOMPARE(m_told, QStringList{QStringLiteral("0+1000")});
        QCOMPARE(storedRows(), kRows - 1000);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QVERIFY(!m_deleter->progressLabel()->isVisible());
    }

    // A piece that cannot be deleted is undone and ends the deletion as failed; the
    // pieces before it stay deleted.
    void aFailingPieceEndsTheDeletion()
    {
        setListDeletePieceRows(1000);
        const QList<int> ids = m_ids;
        m_deleter->start(
            kRows,
            [ids](CppSQLite3DB &db, int first, int count) {
                return deleteLogRows(ids.mid(first, count), db) && first != 1500;
            },
            recordTold());
        QSignalSpy finished(m_deleter, &ListDelete::finished);
        QVERIFY(finished.wait(kPatienceMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(m_told, QStringList{QStringLiteral("0+1000")});
        QCOMPARE(storedRows(), kRows - 1000);
        QVERIFY(!m_deleter->isBusy());
    }

    void exitEndsTheDeletionFirst_data()
    {
        QTest::addColumn<bool>("loopRuns");
        // Exit: the window closes at the event loop's next turn.
        QTest::newRow("Exit") << true;
        // A stop signal ends the event loops too: the window writes as it goes.
        QTest::newRow("stop signal") << false;
    }

    // Exit and a stop signal end a running deletion before the window writes the panel
    // messages that still wait: such a write never has to wait for one of its pieces.
    void exitEndsTheDeletionFirst()
    {
        QFETCH(bool, loopRuns);
        QVERIFY(sqliteRun(g_cppSQLite3DB.databaseName(), MessageFixture::definitionsSql()));
        const qint64 noon = MessageFixture::todayNoon();
        MainWindow::setSwitchClock([noon] { return noon; });
        MainWindow::setPageTable({{PageId::Home, &createPage<MyDialog>}});
        MessageBar::setSoundOutput([] { return false; }, nullptr);
        auto *window = new MainWindow;
        // A page and its deletion come after the window, as in the application.
        delete m_deleter;
        m_deleter = new ListDelete(m_page);
        QByteArray press = FakePanel(1, 30).press(6, true);
        emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(press.data()), press.size());
        QCOMPARE(window->pendingSwitchMessages().size(), 1);

        setListDeletePieceRows(1000);
        QSemaphore reached;
        QSemaphore go;
        holdListDeleteAt(1000, reached, go);
        const QList<int> ids = m_ids;
        m_deleter->start(
            kRows, [ids](CppSQLite3DB &db, int first, int count) { return deleteLogRows(ids.mid(first, count), db); },
            recordTold());
        QVERIFY(reached.tryAcquire(1, kPatienceMs));
        QStringList written;
        connect(&g_broadcastSocket, &BroadcastSocket::signalsAppendMessage, m_page,
                [this, &written](const universalSwitchMessage &) {
                    written << (m_deleter->isBusy() ? QStringLiteral("while deleting") : QStringLiteral("after"));
                });
        emit g_broadcastSocket.signalsClosed();
        if (loopRuns)
            QTRY_COMPARE(written.size(), 1);
        delete window;
        QCOMPARE(written, QStringList{QStringLiteral("after")});
        QCOMPARE(m_told, QStringList{QStringLiteral("0+1000")});
        QCOMPARE(storedRows(), kRows - 1000);
        QSqlQuery messages = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_message_log"));
        QVERIFY(messages.next());
        QCOMPARE(messages.value(0).toInt(), 1);
    }

    void aNearlyFullDiskDeletesInSmallerPieces_data()
    {
        QTest::addColumn<QString>("table");
        // The Log page's deletion: the list a user empties to free room.
        QTest::newRow("log rows") << "tbl_log";
        // The Message page's deletion.
        QTest::newRow("message rows") << "tbl_message_log";
    }

    // A disk with 1 MiB left under a project of 300,000 rows: Select All, Delete goes
    // through in pieces small enough for the room there is, never refused as a whole,
    // while the window stores a reply every 20 ms beside it; the rows' room in the
    // file then takes new rows the disk had no room for.
    void aNearlyFullDiskDeletesInSmallerPieces()
    {
        QFETCH(QString, table);
        constexpr int kMany = 300000;
        const QString folder = QDir::temp().filePath(QStringLiteral("small"));
        SmallDisk disk(folder, 256 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk needs root");
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(QDir(folder).filePath(QStringLiteral("small.db3")));
        for (const QString &name : projectTables())
            QVERIFY(createTable(name));
        const QString fill = table == QLatin1String("tbl_log")
                                 ? QStringLiteral("insert into tbl_log(id,log_type,log_address,log_device,log_event,"
                                                  "log_time) select i,0,'Villa-Ground-Hall','light_Desk','status '||i,"
                                                  "strftime('%Y-%m-%d %H:%M:%S','2024-01-31 00:00:00',i||' seconds') "
                                                  "from n")
                                 : QStringLiteral("insert into tbl_message_log(id,message_id,message_type,"
                                                  "message_status,panel_id,room_id,message_log_remark,recv_time,"
                                                  "deal_time) select i,1,1,0,1,1,'',strftime('%Y-%m-%d %H:%M:%S',"
                                                  "'2024-01-31 00:00:00',i||' seconds'),'' from n");
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1) ").arg(kMany)
            + fill));
        QVERIFY(g_cppSQLite3DB.useWriteAheadLog());
        QVERIFY(g_cppSQLite3DB.checkpoint());
        QVERIFY(disk.leaveFree(1024 * 1024));
        QList<int> ids;
        for (int id = kMany; id >= 1; --id)
            ids << id;
        const bool log = table == QLatin1String("tbl_log");
        QSignalSpy finished(m_deleter, &ListDelete::finished);
        m_deleter->start(
            kMany,
            [ids, log](CppSQLite3DB &db, int first, int count) {
                return log ? deleteLogRows(ids.mid(first, count), db) : deleteMessageLogRows(ids.mid(first, count), db);
            },
            recordTold());
        // A reply stored every 20 ms meanwhile, beside the deletion's writes.
        QSignalSpy refused(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused);
        int replies = 0;
        QElapsedTimer patience;
        patience.start();
        while (finished.isEmpty() && patience.elapsed() < 600000) {
            QVERIFY(g_cppSQLite3DB.beginTransaction());
            QVERIFY(g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                               "universal_switch_no) values(?,1,'reply','message_11',1)"),
                {++replies}));
            QVERIFY(g_cppSQLite3DB.commitTransaction());
            QTest::qWait(20);
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QSqlQuery left = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from ") + table);
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
        left.finish();
        QSqlQuery stored = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_message"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), replies);
        stored.finish();
        // Some 3 MB of sentences, past the disk's room: they go where the rows were.
        for (int batch = 0; batch < 30; ++batch) {
            QVERIFY(g_cppSQLite3DB.beginTransaction());
            QVERIFY(g_cppSQLite3DB.execSql(
                QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 1000) "
                               "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                               "select 0,'Villa-Ground-Hall','light_Desk',printf('%.80c',65),'2024-02-01' from n")));
            QVERIFY(g_cppSQLite3DB.commitTransaction());
        }
        QCOMPARE(refused.size(), 0);
        g_cppSQLite3DB.close();
    }

    // A file held by another connection past the thread's wait: the piece is tried anew
    // until the file is free, and then every row goes. The developer log says once that
    // the deletion waits, not at every try as an error.
    void aHeldFileIsWaitedOut()
    {
        const MessageCapture capture;
        const QString path = g_cppSQLite3DB.databaseName();
        g_cppSQLite3DB.close();
        auto lock = std::make_unique<DatabaseLock>(path);
        QVERIFY(lock->isHeld());
        std::atomic<int> tries{0};
        setListDeleteStepHook([&tries](int deleted, const std::atomic<bool> &) {
            if (deleted == 0)
                ++tries;
        });
        const QList<int> ids = m_ids;
        QSignalSpy finished(m_deleter, &ListDelete::finished);
        m_deleter->start(
            kRows, [ids](CppSQLite3DB &db, int first, int count) { return deleteLogRows(ids.mid(first, count), db); },
            recordTold());
        QTRY_VERIFY_WITH_TIMEOUT(tries >= 2, kPatienceMs);
        QVERIFY(finished.isEmpty());
        lock->release();
        QVERIFY(finished.wait(kPatienceMs));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(storedRows(), 0);
        const QStringList lines = MessageCapture::linesNow();
        QCOMPARE(lines.filter(QStringLiteral("another program holds the project database")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("locked")), QStringList());
        QCOMPARE(lines.filter(QStringLiteral("Error")), QStringList());
    }
};

QTEST_MAIN(TestListDelete)
#include "tst_listdelete.moc"
