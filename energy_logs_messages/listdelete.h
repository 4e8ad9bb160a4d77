#pragma once

// The deletion of a list page's ticked rows (logs, messages) on a thread of its
// own: the window keeps painting and answering while a million rows go. The
// page hands over the keys it took before the question; the thread deletes
// them in pieces, in the order given, each piece one short transaction on a
// connection of its own, all or none. A write of the GUI thread (a reply
// stored, a message logged) takes the file's write lock as its transaction
// begins and waits for a piece's turn, the statement under way and the
// piece's commit at most: once another connection waits for the file, a piece
// that has had its turn ends before its next statement, and the next piece
// begins only after that connection has had the file. On a disk short of room
// the pieces are halved until one fits. Leaving the page, Exit and a stop signal end a
// running deletion: the piece under way is undone, the pieces before it stay
// deleted.

#include <QObject>

#include <atomic>
#include <functional>

class CppSQLite3DB;
class MyDialog;
class QThread;
class QtMaterialLabel;

class ListDelete : public QObject
{
    Q_OBJECT

public:
    // Rows handed to one call of the deletion (one statement or a few): a piece
    // looks for waiting connections and a stop between two calls.
    static constexpr int kStatementRows = 500;
    // A piece ends after this many rows, or once its statements have run this
    // long. Each row's index entries cost the same in a piece of any size, but
    // each commit writes every index page the piece touched: in smaller pieces
    // the same pages are written again and again.
    static constexpr int kPieceRows = 20000;
    static constexpr int kPieceMs = 250;
    // A piece holds the file this long before it gives way to a waiting
    // connection: a busy bus asks for the file every few milliseconds, and a
    // piece cut to one statement pays a whole commit for it. A write waits this
    // long, a statement and the piece's commit at most.
    static constexpr int kTurnMs = 40;
    // How long a statement waits for a file held by another connection before
    // its piece is undone and tried anew; the developer log says once per
    // deletion that it waits, the tries themselves are not logged.
    static constexpr int kBusyWaitMs = 1000;

    // Deletes the rows [first, first + count) of the job, in its order, on the
    // thread's connection and inside the piece's transaction. False when they
    // cannot all go (a statement failed, a row was not there): the piece is
    // undone and the deletion ends.
    using DeleteRows = std::function<bool(CppSQLite3DB &db, int first, int count)>;
    // On the GUI thread: the rows [first, first + count) of the job are deleted
    // for good. Told in order, each row once, also when the deletion is stopped.
    using RowsDeleted = std::function<void(int first, int count)>;

    // Leaving the page, Exit and a stop signal end a running deletion.
    explicit ListDelete(MyDialog *page);
    // Ends a running deletion as stop does: the page goes with the window.
    ~ListDelete() override;

    // "Deleting n of m rows" while a deletion runs, hidden otherwise; the page lays it out.
    QtMaterialLabel *progressLabel() const { return m_progress; }

    bool isBusy() const { return m_thread; }
    // When busy, tells the user so and gives true.
    bool answerBusy();

    // Deletes `rows` rows by `remove`; `deleted` hears of each piece once it is committed.
    void start(int rows, const DeleteRows &remove, const RowsDeleted &deleted);

    // Stops a running deletion and waits for its thread, which undoes the piece
    // under way; what was deleted before stays, and is told to `deleted`.
    // Nothing is said and `finished` does not come.
    void stop();

signals:
    // On the GUI thread, once a deletion has ended by itself: every row gone,
    // or `failed` when a piece could not be deleted (the pieces before it are).
    void finished(bool failed);

private:
    struct Job {
        QString database;
        int rows = 0;
        int pieceRows = kPieceRows;
        int pieceMs = kPieceMs;
        int turnMs = kTurnMs;
        DeleteRows remove;
    };

    // The deletion's thread: piece after piece until all are gone, one fails or a stop.
    void deleteRows(int run, const Job &job);
    // One piece of at most `pieceRows` rows from `done` on, in its transaction; the
    // rows it deleted, 0 when it was undone (a stop, a file held past the wait),
    // -2 when the disk had no room for it, -1 when it failed otherwise.
    int deletePiece(CppSQLite3DB &db, const Job &job, int done, int pieceRows);
    bool stopThread();
    // Tells `deleted` of the rows committed since it last heard, and shows how far it is.
    void catchUp();
    void threadEnded();

    QtMaterialLabel *m_progress = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    // Rows committed so far, and whether an update of the page waits on the GUI thread.
    std::atomic<int> m_deleted{0};
    std::atomic<bool> m_updatePosted{false};
    bool m_failed = false;
    // The running deletion's number: what an ended one posted late is dropped.
    int m_run = 0;
    int m_rows = 0;
    int m_told = 0;
    RowsDeleted m_rowsDeleted;
};

// A test seam: called on the deletion's thread before each piece, with the
// rows deleted so far (0 first; again with the same count when a piece was
// undone to be tried anew), and once more when all are deleted. A hook that
// waits must return once `cancel` is true. It can be set at any time.
using ListDeleteStepHook = std::function<void(int deleted, const std::atomic<bool> &cancel)>;
void setListDeleteStepHook(const ListDeleteStepHook &hook);

// A test seam: the pieces of the deletions started from now on end after
// `rows` rows and never for time, in place of ListDelete::kPieceRows and
// ListDelete::kPieceMs, and give way to a waiting connection at their next
// statement, without ListDelete::kTurnMs; 0 brings all three back.
void setListDeletePieceRows(int rows);

// A test seam: the pieces of the deletions started from now on hold the file this
// long before they give way to a waiting connection, in place of ListDelete::kTurnMs
// (or of none, under setListDeletePieceRows); 0 brings that back.
void setListDeleteTurnMs(int ms);
