#include "energy_logs_messages/listdelete.h"

#include "core/broadcastsocket.h"
#include "core/stephook.h"
#include "energy_logs_messages/listpageparts.h"
#include "frame/mydialog.h"
#include "material/qtmateriallabel.h"
#include "storage/cppsqlite3db.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

namespace {

StepHook<int> s_listDeleteStepHook;
int s_pieceRows = 0;
int s_turnMs = 0;

// Between two tries of a piece the database refused as busy: a lock that fails
// at once (no wait of its own) would otherwise be asked for in a busy loop.
constexpr int kRetryPauseMs = 10;
// The longest a piece waits for other connections to have had the file: one
// that keeps waiting for something else must not hold the deletion.
constexpr int kGiveWayMs = 200;
// What deletePiece gives for a piece refused for want of room on the disk.
constexpr int kWantsRoom = -2;
// The thread's page cache: a piece's changed pages stay in memory until its
// commit. Spilled half way, they would take the file from the readers too.
const char kCacheSize[] = "pragma cache_size = -32768";

} // namespace

void setListDeleteStepHook(const ListDeleteStepHook &hook)
{
    s_listDeleteStepHook.set(hook);
}

void setListDeletePieceRows(int rows)
{
    s_pieceRows = rows;
}

void setListDeleteTurnMs(int ms)
{
    s_turnMs = ms;
}

ListDelete::ListDelete(MyDialog *page)
    : QObject(page)
{
    m_progress = createProgressLabel(QStringLiteral("deleteProgress"));
    stopWithPage(this, page, [this] { stop(); });
}

ListDelete::~ListDelete()
{
    // The page's members that `deleted` reaches may be gone already: nobody is told.
    stopThread();
}

bool ListDelete::answerBusy()
{
    if (!isBusy())
        return false;
    emit g_broadcastSocket.signalsInformation(tr("A deletion is running: wait until it has finished."));
    return true;
}

void ListDelete::start(int rows, const DeleteRows &remove, const RowsDeleted &deleted)
{
    if (isBusy())
        return;
    m_cancel = false;
    m_deleted = 0;
    m_updatePosted = false;
    m_failed = false;
    m_rows = rows;
    m_told = 0;
    m_rowsDeleted = deleted;
    const int run = ++m_run;
    // The thread opens a connection of its own on the file the page reads.
    Job job;
    job.database = g_cppSQLite3DB.databaseName();
    job.rows = rows;
    if (s_pieceRows > 0) {
        job.pieceRows = s_pieceRows;
        job.pieceMs = 0;
        job.turnMs = 0;
    }
    if (s_turnMs > 0)
        job.turnMs = s_turnMs;
    job.remove = remove;
    m_thread = QThread::create([this, run, job] { deleteRows(run, job); });
    m_thread->setObjectName(QStringLiteral("list delete"));
    catchUp();
    m_progress->show();
    m_thread->start();
}

void ListDelete::deleteRows(int run, const Job &job)
{
    CppSQLite3DB db;
    db.setDatabaseName(job.database);
    db.setBusyWait(kBusyWaitMs, &m_cancel);
    // A file held by another program is waited out piece by piece: said once, not at every try.
    db.setBusyLogged(false);
    bool toldWaiting = false;
    db.execSql(QLatin1String(kCacheSize));
    int done = 0;
    // Smaller on a disk short of room: a piece's changed pages must fit beside the file.
    int pieceRows = job.pieceRows;
    bool roomMade = false;
    while (!m_cancel) {
        s_listDeleteStepHook.reach(done, &m_cancel);
        if (m_cancel || done >= job.rows)
            break;
        const int busyBefore = db.busyCount();
        const int deleted = deletePiece(db, job, done, pieceRows);
        if (deleted == kWantsRoom && (pieceRows > 1 || !roomMade)) {
            // Halved until one row; a row that still finds no room has the log written out
            // first (this thread may wait for it), and fails only then.
            if (pieceRows > 1)
                pieceRows = qMax(1, pieceRows / 2);
            else
                roomMade = db.checkpoint();
            continue;
        }
        if (deleted < 0) {
            m_failed = true;
            break;
        }
        if (deleted == 0) {
            if (!toldWaiting && !m_cancel && db.busyCount() > busyBefore) {
                toldWaiting = true;
                qWarning("The deletion waits: another program holds the project database.");
            }
            QThread::msleep(kRetryPauseMs);
            continue;
        }
        roomMade = false;
        done += deleted;
        // One update waits on the GUI thread at most: it tells what is deleted when it runs.
        m_deleted = done;
        if (!m_updatePosted.exchange(true)) {
            QMetaObject::invokeMethod(
                this, [this, run] {
                    m_updatePosted = false;
                    if (run == m_run)
                        catchUp();
                },
                Qt::QueuedConnection);
        }
        // A connection that waited for the file meanwhile (a reply to store) has it before the next piece.
        QElapsedTimer givingWay;
        givingWay.start();
        while (db.othersWaiting() && !m_cancel && givingWay.elapsed() < kGiveWayMs)
            QThread::msleep(1);
    }
    db.close();
    QMetaObject::invokeMethod(
        this, [this, run] {
            if (run == m_run)
                threadEnded();
        },
        Qt::QueuedConnection);
}

int ListDelete::deletePiece(CppSQLite3DB &db, const Job &job, int done, int pieceRows)
{
    const int failuresBefore = db.failureCount();
    const int busyBefore = db.busyCount();
    const int fullBefore = db.fullCount();
    // Undone; tried anew when only a file held past the wait (or a stop) failed it,
    // smaller when only the disk's room did.
    const auto undo = [&db, failuresBefore, busyBefore, fullBefore] {
        db.rollbackTransaction();
        const int failures = db.failureCount() - failuresBefore;
        const int busy = db.busyCount() - busyBefore;
        const int full = db.fullCount() - fullBefore;
        if (full > 0 && failures == busy + full)
            return kWantsRoom;
        return busy > 0 && failures == busy ? 0 : -1;
    };
    // The write lock at once, in the busy wait: a piece never holds a read lock while it waits for it.
    if (!db.execSql(QStringLiteral("begin immediate")))
        return undo();
    QElapsedTimer clock;
    clock.start();
    int piece = 0;
    while (done + piece < job.rows && piece < pieceRows) {
        if (m_cancel) {
            db.rollbackTransaction();
            return 0;
        }
        // A write of the GUI thread waits for this piece: it ends before the next
        // statement once it has run its time, or had its turn while another connection waits.
        const qint64 ran = clock.elapsed();
        if (piece > 0 && ((job.pieceMs > 0 && ran >= job.pieceMs) || (ran >= job.turnMs && db.othersWaiting())))
            break;
        const int count = qMin(kStatementRows, qMin(job.rows - done - piece, pieceRows - piece));
        if (!job.remove(db, done + piece, count))
            return undo();
        piece += count;
    }
    if (m_cancel) {
        db.rollbackTransaction();
        return 0;
    }
    if (!db.commitTransaction())
        return undo();
    return piece;
}

void ListDelete::stop()
{
    if (!stopThread())
        return;
    m_progress->hide();
    // What the pieces before the stop deleted is gone for good.
    catchUp();
}

bool ListDelete::stopThread()
{
    if (!m_thread)
        return false;
    m_cancel = true;
    // What the thread posted before it stopped is dropped.
    ++m_run;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    return true;
}

void ListDelete::catchUp()
{
    const int deleted = m_deleted;
    if (deleted > m_told && m_rowsDeleted) {
        const int first = m_told;
        m_told = deleted;
        m_rowsDeleted(first, deleted - first);
    }
    const QLocale locale;
    m_progress->setText(tr("Deleting %1 of %2 rows").arg(locale.toString(deleted), locale.toString(m_rows)));
}

void ListDelete::threadEnded()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    catchUp();
    m_progress->hide();
    emit finished(m_failed);
}
