#pragma once

// The one gateway to SQLite: a single connection on the file named by
// setDatabaseName, opened on demand by the first statement or table test.
// g_cppSQLite3DB is the GUI thread's; a thread that reads or deletes rows of
// the project (an export, a deletion) makes an instance of its own, used on
// that thread alone.

#include "storage/busywait.h"
#include "storage/writeaheadlog.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSqlDatabase;
struct sqlite3;

class CppSQLite3DB : public QObject
{
    Q_OBJECT

public:
    CppSQLite3DB();
    ~CppSQLite3DB() override;

    // Takes effect at the next opening; an open connection stays on its file.
    void setDatabaseName(const QString &path);
    // From the next opening on, the connection only reads, and a missing file stays missing.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // From the next opening on, a statement that finds the file held by another
    // connection (its commit, while the disk syncs) waits for it up to `ms`, in
    // short steps, and gives up at once when `cancel` turns. Unset, it waits up to
    // kDefaultBusyWaitMs, the driver's own figure, deaf to any flag.
    void setBusyWait(int ms, const std::atomic<bool> *cancel);
    static constexpr int kDefaultBusyWaitMs = BusyWait::kDefaultLimitMs;
    // Whether another connection of this process waits for the file now, or the
    // log thread waits to start the file's log over: a worker that holds the
    // file in short transactions lets it pass before it takes the file again.
    bool othersWaiting() const;
    // From the next opening on, a statement refused because another connection
    // held the file past the wait is counted (busyCount) but not logged: its
    // caller tries again and says itself that it waits.
    void setBusyLogged(bool logged) { m_busyLogged = logged; }
    // The file the connection is open on, or that the next opening uses.
    QString databaseName() const { return m_path; }
    bool isOpen() const;
    void open();

    // Every value of a statement is bound, in the order of its '?' placeholders.
    bool execSql(const QString &sql, const QVariantList &values = QVariantList());
    // The executed query, before its first row; inactive (no rows) when it failed.
    QSqlQuery querySql(const QString &sql, const QVariantList &values = QVariantList());
    // As execSql, and the first row of a query into `row` (false when none came,
    // `row` untouched), for a statement run at every reply of a burst: prepared at
    // its first run on the connection and kept, so a run binds, steps and resets.
    bool execKept(const QString &sql, const QVariantList &values = QVariantList());
    bool firstRowKept(const QString &sql, const QVariantList &values, QVariantList &row);
    // Runs the update and, when it touched no row, the insert; both take the
    // same values in the same order.
    bool updateElseInsert(const QString &update, const QString &insert, const QVariantList &values);

    // User tables only, compared case-sensitively.
    bool tableExists(const QString &table);
    // A text search in the table's stored CREATE statement (LIKE, so "name"
    // is found in "room_name"); the schema code relies on exactly this.
    bool fieldExists(const QString &column, const QString &table);
    QStringList tables();
    QString lastErrorText() const;

    // Turns the file to a write-ahead log, which stays with the file while it is
    // open, so every connection to it uses one (the last to close turns it back):
    // a commit appends to the log and waits for no sync. The log's whole life is
    // WriteAheadLog's (storage/writeaheadlog.h). False, with the file as it was,
    // when it cannot be turned.
    bool useWriteAheadLog();
    // Writes every commit in the log into the file itself and empties the log,
    // so that the file alone is whole and current, for a copy of it as a plain
    // file, and starts the log over. Waits for the disk. True as well for a file
    // without a log.
    bool checkpoint();
    // The open connection's log; null while the file has none.
    WriteAheadLog *writeAheadLog() const { return m_log.get(); }

    // For work that must not be left half done; false when the step failed.
    // A transaction takes the file's write lock as it begins, waiting for it as
    // a statement does: one that read first could not wait for it later (SQLite
    // refuses it at once while another connection holds the lock).
    // Commit and roll back act only while a transaction is open: never after a
    // BEGIN that failed, nor after SQLite ended the transaction itself (it rolls
    // back on a full disk).
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // Whether a transaction is open on the connection, whoever began it.
    bool inTransaction() const;

    // Called before a statement that may write runs while no transaction is open,
    // so that it can begin one to hold the statement (a read batch's, whose one
    // commit serves its replies). Empty: nothing is called.
    using BeforeWrite = std::function<void()>;
    void setBeforeWrite(BeforeWrite beforeWrite) { m_beforeWrite = std::move(beforeWrite); }

    // The SQLite connection beneath, opened when it is not; null when it cannot be.
    // For what SQL does not offer (an online copy); on the GUI thread, as every statement.
    sqlite3 *connection();

    // True once a write was refused because the file cannot be written (read-only
    // file or folder, a journal that cannot be made, full disk, failing disk, the
    // file moved or removed), at a statement or at a commit, since the file was
    // opened. A write refused for want of room is tried once more after the log
    // was written into the file, and counts only when that fails too.
    bool writeRefused() const { return m_writeRefused; }
    // Statements and transaction steps that failed since the file was opened.
    int failureCount() const { return m_failures; }
    // Of those, the ones refused because another connection held the file
    // (busy, locked): the same statement may pass once it lets go.
    int busyCount() const { return m_busyFailures; }
    // Of those, the ones refused for want of room on the disk: a smaller write may pass.
    int fullCount() const { return m_fullFailures; }

    // A test seam: called once room was made for a transaction refused for want of
    // it, before the transaction is played again. Empty: nothing is called.
    static void setBeforeReplayHook(std::function<void()> hook);

signals:
    // The connection is about to close: whoever still uses it beneath lets go now.
    void signalsClosing();
    // A transaction is about to begin: one held open to share its commit (a read
    // batch's replies) is committed now, so that the new one can begin.
    void signalsTransactionBegins();
    // The first refused write since the file was opened; the user is told once,
    // not at every tile's reply.
    void signalsWriteRefused();

public slots:
    void close();

private:
    bool ensureOpen();
    bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values);
    // Runs a prepared query; one refused for want of room runs once more after the
    // log made room (the transaction it was part of played again first).
    bool execMakingRoom(QSqlQuery &query, const QString &sql, const QVariantList &values);
    // Before a write outside any transaction: the hook that may begin one, and, when
    // none was begun, the log's turn and the check of the file's path; false when the
    // write is refused.
    bool beforeWrite();
    // A write of a file that is no longer at its path is refused (and told as one refused write).
    bool refusedAsMoved();
    // Whether the failure was the disk's want of room, which the log's space may meet.
    bool roomMayHelp(int code) const;
    // Rolls the transaction back, has the log make room, and plays the transaction's
    // statements again in a new one; false, with no transaction open, when that
    // fails or a statement does not do what it did at its first run (another
    // connection wrote meanwhile): a row id handed out then must name the same row.
    bool replayAfterRoom();
    // What the connection has changed and the last row id it handed out, to tell
    // what a statement did.
    struct Effects
    {
        qint64 changes = 0;
        qint64 lastRow = 0;
    };
    Effects effects();
    // A statement run in a transaction this connection began, to be played again,
    // with what it did (from `before` on).
    void record(const QString &sql, const QVariantList &values, const Effects &before);
    // The kept statement of this text, run with the values; null when it failed.
    QSqlQuery *runKept(const QString &sql, const QVariantList &values);
    // Logs a failure; of a refused write only the first of its kind per opening.
    // `code` is SQLite's result code when the driver's error carries none (a commit's).
    void reportFailure(const char *what, const QSqlError &error, int code = 0);
    // SQLite's result code of the connection's last call.
    int connectionResultCode();
    // Whether the prepared statement may change the file.
    static bool mayWrite(const QSqlQuery &query);
    // Whatever a call on the connection waited for is over once it returns.
    class WaitEnds
    {
    public:
        explicit WaitEnds(CppSQLite3DB *db) : m_db(db) {}
        ~WaitEnds();
        WaitEnds(const WaitEnds &) = delete;
        WaitEnds &operator=(const WaitEnds &) = delete;

    private:
        CppSQLite3DB *m_db;
    };

    std::unique_ptr<QSqlDatabase> m_db;
    QSqlError m_lastOpenError;
    QString m_path;
    bool m_readOnly = false;
    bool m_busyLogged = true;
    BusyWait m_wait;
    // While the connection is open on a file in write-ahead-log mode.
    std::unique_ptr<WriteAheadLog> m_log;
    // The statements of the transaction this connection began, while they are few
    // enough to be played again, with the rows each changed and the row id it
    // handed out (-1: none).
    struct ReplayStep
    {
        QString sql;
        QVariantList values;
        qint64 changes = 0;
        qint64 insertedRow = -1;
    };
    std::vector<ReplayStep> m_replay;
    bool m_recording = false;
    bool m_writeRefused = false;
    int m_failures = 0;
    int m_busyFailures = 0;
    int m_fullFailures = 0;
    QSet<int> m_refusedKinds;
    BeforeWrite m_beforeWrite;
    int m_refusedUnlogged = 0;
    // The statements execKept and firstRowKept prepared on the open connection.
    QHash<QString, QSqlQuery> m_kept;
};

extern CppSQLite3DB g_cppSQLite3DB;
