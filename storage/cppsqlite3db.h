#pragma once

// The one gateway to SQLite: a single connection on the file named by
// setDatabaseName, opened on demand by the first statement or table test.
// g_cppSQLite3DB is the GUI thread's; a thread that reads or deletes rows of
// the project (an export, a deletion) makes an instance of its own, used on
// that thread alone.

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>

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
    static constexpr int kDefaultBusyWaitMs = 5000;
    // Whether another connection of this process has waited for the file within
    // the last two steps of its wait: a worker that holds the file in short
    // transactions lets it pass before it takes the file again.
    bool othersWaiting() const;
    // The file the connection is open on, or that the next opening uses.
    QString databaseName() const { return m_path; }
    bool isOpen() const;
    void open();

    // Every value of a statement is bound, in the order of its '?' placeholders.
    bool execSql(const QString &sql, const QVariantList &values = QVariantList());
    // The executed query, before its first row; inactive (no rows) when it failed.
    QSqlQuery querySql(const QString &sql, const QVariantList &values = QVariantList());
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

    // For work that must not be left half done; false when the step failed.
    // Commit and roll back act only while a transaction is open: never after a
    // BEGIN that failed, nor after SQLite ended the transaction itself (it rolls
    // back on a full disk).
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // Whether a transaction is open on the connection, whoever began it.
    bool inTransaction() const;

    // The SQLite connection beneath, opened when it is not; null when it cannot be.
    // For what SQL does not offer (an online copy); on the GUI thread, as every statement.
    sqlite3 *connection();

    // True once a write was refused because the file cannot be written (read-only
    // file or folder, full disk, failing disk), since the file was opened.
    bool writeRefused() const { return m_writeRefused; }
    // Statements and transaction steps that failed since the file was opened.
    int failureCount() const { return m_failures; }
    // Of those, the ones refused because another connection held the file
    // (busy, locked): the same statement may pass once it lets go.
    int busyCount() const { return m_busyFailures; }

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
    // Logs a failure; of a refused write only the first of its kind per opening.
    void reportFailure(const char *what, const QSqlError &error);
    // SQLite's busy handler: true to try again.
    static int waitWhileBusy(void *self, int tries);

    std::unique_ptr<QSqlDatabase> m_db;
    QSqlError m_lastOpenError;
    QString m_path;
    bool m_readOnly = false;
    bool m_writeRefused = false;
    int m_failures = 0;
    int m_busyFailures = 0;
    int m_busyWaitMs = kDefaultBusyWaitMs;
    const std::atomic<bool> *m_busyCancel = nullptr;
    QElapsedTimer m_busySince;
    QSet<int> m_refusedKinds;
    int m_refusedUnlogged = 0;
};

extern CppSQLite3DB g_cppSQLite3DB;
