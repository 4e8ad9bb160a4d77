#include "storage/cppsqlite3db.h"

#include "storage/sqlitehandle.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// Connection names are never reused within one run, whichever thread opens one.
std::atomic<qint32> s_connectionCounter{0};

// Every live instance, so that the exit handler can reach them. Never freed:
// it must outlive the static instances that remove themselves from it.
// An export's thread makes and drops an instance of its own: the list is locked.
QList<CppSQLite3DB *> &liveInstances()
{
    static auto *instances = new QList<CppSQLite3DB *>;
    return *instances;
}

std::mutex &liveInstancesLock()
{
    static auto *lock = new std::mutex;
    return *lock;
}

void closeAllAtExit()
{
    std::unique_lock<std::mutex> locker(liveInstancesLock());
    const QList<CppSQLite3DB *> instances = liveInstances();
    locker.unlock();
    for (CppSQLite3DB *db : instances)
        db->close();
}

// Qt's connection registry is itself a static, created at the first opening,
// that is after the static g_cppSQLite3DB, and so destroyed before it. A
// handler registered after the registry exists runs before the registry goes,
// so connections still open when main() returns are closed while Qt can
// still take them back.
void installExitHandler()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(closeAllAtExit);
}

// The primary SQLite result code the driver gave with a failure; 0 when it gave none.
int primaryResultCode(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number ? code : 0;
}

// Whether a primary result code says the file cannot take a write at all,
// whatever the statement: read-only, its journal cannot be made (a read-only
// folder), the disk is full or fails.
bool isRefusedWrite(int code)
{
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_FULL || code == SQLITE_IOERR;
}

// Another connection holds the file: the same statement may pass later.
bool isBusy(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// A wait whose last step is older than this has ended in a way its connection
// did not see (a call on the SQLite connection beneath): it no longer counts.
constexpr qint64 kWaitSeenNs = 100 * qint64(1000000);

// Statements of one transaction kept to be played again after a full disk; a
// longer transaction (an import's) is not played again.
constexpr size_t kReplayLimit = 10000;

std::mutex s_replayHookLock;
std::function<void()> s_beforeReplayHook;

} // namespace

CppSQLite3DB::CppSQLite3DB()
{
    const std::lock_guard<std::mutex> locker(liveInstancesLock());
    liveInstances().append(this);
}

CppSQLite3DB::~CppSQLite3DB()
{
    close();
    const std::lock_guard<std::mutex> locker(liveInstancesLock());
    liveInstances().removeAll(this);
}

void CppSQLite3DB::setDatabaseName(const QString &path)
{
    m_path = path;
}

void CppSQLite3DB::setBusyWait(int ms, const std::atomic<bool> *cancel)
{
    m_wait.setLimit(ms, cancel);
}

void CppSQLite3DB::setBeforeReplayHook(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> locker(s_replayHookLock);
    s_beforeReplayHook = std::move(hook);
}

bool CppSQLite3DB::othersWaiting() const
{
    if (m_log && m_log->startOverWaiting())
        return true;
    const qint64 now = BusyWait::processNs();
    const std::lock_guard<std::mutex> locker(liveInstancesLock());
    for (const CppSQLite3DB *db : qAsConst(liveInstances())) {
        const qint64 step = db->m_wait.lastStepNs();
        if (db != this && step != 0 && now - step < kWaitSeenNs)
            return true;
    }
    return false;
}

CppSQLite3DB::WaitEnds::~WaitEnds()
{
    m_db->m_wait.ended();
}

bool CppSQLite3DB::isOpen() const
{
    return m_db && m_db->isOpen();
}

void CppSQLite3DB::open()
{
    close();
    const int number = s_connectionCounter++;
    m_db = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("default_%1").arg(number)));
    installExitHandler();
    m_writeRefused = false;
    m_refusedKinds.clear();
    m_refusedUnlogged = 0;
    m_failures = 0;
    m_busyFailures = 0;
    m_fullFailures = 0;
    m_db->setDatabaseName(m_path);
    // Neither makes a missing file nor can change the one there.
    if (m_readOnly)
        m_db->setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db->open()) {
        qWarning("database open error.");
        m_lastOpenError = m_db->lastError();
        return;
    }
    // In place of the driver's blind wait, whose steps grow to 100 ms: a wait in
    // short steps takes the file soon after a worker's piece lets it go.
    sqlite3 *handle = sqliteHandle(*m_db);
    m_wait.install(handle);
    if (!m_readOnly)
        m_log = WriteAheadLog::attach(handle, m_path, m_wait);
}

bool CppSQLite3DB::useWriteAheadLog()
{
    if (!ensureOpen() || m_readOnly)
        return false;
    if (m_log)
        return true;
    sqlite3 *handle = sqliteHandle(*m_db);
    const WaitEnds waitEnds(this);
    if (!WriteAheadLog::turnOn(handle))
        return false;
    m_log = WriteAheadLog::attach(handle, m_path, m_wait);
    return m_log != nullptr;
}

bool CppSQLite3DB::checkpoint()
{
    if (!isOpen() || !m_log)
        return true;
    // A read batch's transaction held open for its commit is committed now.
    emit signalsTransactionBegins();
    const WaitEnds waitEnds(this);
    // Started over now, not at the next reply's commit.
    return m_log->writeOutAndStartOver();
}

void CppSQLite3DB::close()
{
    if (!m_db)
        return;
    emit signalsClosing();
    if (m_refusedUnlogged > 0)
        qWarning().noquote() << QStringLiteral("Error: %1 more writes refused, not logged one by one.").arg(m_refusedUnlogged);
    m_refusedUnlogged = 0;
    m_kept.clear();
    m_replay.clear();
    m_recording = false;
    const QString name = m_db->connectionName();
    // The last connection writes the log into the file and turns it back to the plain journal mode.
    if (m_log) {
        const WaitEnds waitEnds(this);
        m_log->close(inTransaction());
        m_log.reset();
    }
    if (m_db->isOpen())
        m_db->close();
    m_db.reset();
    QSqlDatabase::removeDatabase(name);
}

// Leaves a connection in place, open or not, so statements always have one.
bool CppSQLite3DB::ensureOpen()
{
    if (!isOpen())
        open();
    return isOpen();
}

bool CppSQLite3DB::mayWrite(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return true;
    auto *statement = *static_cast<sqlite3_stmt *const *>(handle.data());
    return statement && !sqlite3_stmt_readonly(statement);
}

bool CppSQLite3DB::runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    const WaitEnds waitEnds(this);
    bool ok = query.prepare(sql);
    // Reads run as they are; a write may be given a transaction to run in.
    if (ok && !inTransaction() && mayWrite(query) && !beforeWrite())
        return false;
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = execMakingRoom(query, sql, values);
    }
    // The values may be passwords: the line carries only the driver's error.
    if (!ok)
        reportFailure("Fail to exec sql.", query.lastError());
    return ok;
}

bool CppSQLite3DB::beforeWrite()
{
    if (m_beforeWrite)
        m_beforeWrite();
    if (inTransaction())
        return true;
    if (m_log)
        m_log->beforeWrite();
    return !refusedAsMoved();
}

bool CppSQLite3DB::refusedAsMoved()
{
    if (!m_log || !m_log->hasMoved())
        return false;
    // As SQLite refuses a file moved under its plain journal.
    reportFailure("Fail to write.",
                  QSqlError(QStringLiteral("the database file was moved or removed while open"), QString(),
                            QSqlError::StatementError, QString::number(SQLITE_READONLY_DBMOVED)));
    return true;
}

bool CppSQLite3DB::roomMayHelp(int code) const
{
    return m_log && (code & 0xff) == SQLITE_FULL && !m_log->hasMoved();
}

bool CppSQLite3DB::execMakingRoom(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // A transaction that SQLite ended itself is not played again into a later one.
    if (m_recording && !inTransaction()) {
        m_recording = false;
        m_replay.clear();
    }
    const bool ours = m_recording;
    Effects before = m_recording ? effects() : Effects();
    if (!query.exec()) {
        if (!roomMayHelp(primaryResultCode(query.lastError())))
            return false;
        if (ours) {
            if (!replayAfterRoom())
                return false;
        } else if (inTransaction() || !m_log->makeRoom()) {
            // Someone else's transaction holds the file: nothing can be written out under it.
            return false;
        }
        if (m_recording)
            before = effects();
        if (!query.exec())
            return false;
    }
    record(sql, values, before);
    return true;
}

CppSQLite3DB::Effects CppSQLite3DB::effects()
{
    sqlite3 *handle = isOpen() ? sqliteHandle(*m_db) : nullptr;
    Effects now;
    if (handle) {
        now.changes = sqlite3_total_changes64(handle);
        now.lastRow = sqlite3_last_insert_rowid(handle);
    }
    return now;
}

void CppSQLite3DB::record(const QString &sql, const QVariantList &values, const Effects &before)
{
    if (!m_recording)
        return;
    if (m_replay.size() >= kReplayLimit) {
        m_recording = false;
        m_replay.clear();
        return;
    }
    const Effects after = effects();
    ReplayStep step;
    step.sql = sql;
    step.values = values;
    step.changes = after.changes - before.changes;
    step.insertedRow = after.lastRow != before.lastRow ? after.lastRow : -1;
    m_replay.push_back(std::move(step));
}

bool CppSQLite3DB::replayAfterRoom()
{
    std::vector<ReplayStep> statements;
    statements.swap(m_replay);
    m_recording = false;
    QSqlQuery control(*m_db);
    if (inTransaction())
        control.exec(QStringLiteral("rollback"));
    if (!m_log->makeRoom())
        return false;
    {
        const std::lock_guard<std::mutex> locker(s_replayHookLock);
        if (s_beforeReplayHook)
            s_beforeReplayHook();
    }
    if (!control.exec(QStringLiteral("begin immediate")))
        return false;
    m_recording = true;
    for (const ReplayStep &statement : statements) {
        const Effects before = effects();
        QSqlQuery again(*m_db);
        bool ok = again.prepare(statement.sql);
        for (const QVariant &value : statement.values)
            again.addBindValue(value);
        ok = ok && again.exec();
        const Effects after = effects();
        // The caller went on from what the statement did at its first run: the rows
        // it changed, the row id it handed out.
        const bool same = after.changes - before.changes == statement.changes
                          && (statement.insertedRow < 0 || after.lastRow == statement.insertedRow);
        if (!ok || !same) {
            if (ok && !same)
                qWarning("Error: a transaction refused for want of room could not be written again as it first "
                         "ran: another connection changed the file meanwhile.");
            again.finish();
            control.exec(QStringLiteral("rollback"));
            m_recording = false;
            m_replay.clear();
            return false;
        }
        m_replay.push_back(statement);
    }
    return true;
}

int CppSQLite3DB::connectionResultCode()
{
    sqlite3 *handle = isOpen() ? sqliteHandle(*m_db) : nullptr;
    return handle ? sqlite3_errcode(handle) : 0;
}

void CppSQLite3DB::reportFailure(const char *what, const QSqlError &error, int code)
{
    ++m_failures;
    const int primary = primaryResultCode(error) != 0 ? primaryResultCode(error) : code & 0xff;
    if (isBusy(primary)) {
        ++m_busyFailures;
        if (!m_busyLogged)
            return;
    }
    if (primary == SQLITE_FULL)
        ++m_fullFailures;
    const int kind = isRefusedWrite(primary) ? primary : 0;
    if (kind == 0) {
        qWarning().noquote() << "Error:" << what << error.text();
        return;
    }
    // A read-only folder or a full disk refuses every reply's row: one line of each kind.
    if (m_refusedKinds.contains(kind)) {
        ++m_refusedUnlogged;
    } else {
        m_refusedKinds.insert(kind);
        qWarning().noquote() << "Error:" << what << error.text() << "- the project database cannot be written;"
                             << "further such failures are counted, not logged";
    }
    if (!m_writeRefused) {
        m_writeRefused = true;
        emit signalsWriteRefused();
    }
}

bool CppSQLite3DB::execSql(const QString &sql, const QVariantList &values)
{
    ensureOpen();
    QSqlQuery query(*m_db);
    return runStatement(query, sql, values);
}

QSqlQuery CppSQLite3DB::querySql(const QString &sql, const QVariantList &values)
{
    ensureOpen();
    QSqlQuery query(*m_db);
    runStatement(query, sql, values);
    return query;
}

QSqlQuery *CppSQLite3DB::runKept(const QString &sql, const QVariantList &values)
{
    if (!ensureOpen())
        return nullptr;
    const WaitEnds waitEnds(this);
    auto kept = m_kept.find(sql);
    if (kept == m_kept.end()) {
        QSqlQuery query(*m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            reportFailure("Fail to exec sql.", query.lastError());
            return nullptr;
        }
        kept = m_kept.insert(sql, query);
    }
    QSqlQuery &query = kept.value();
    if (!inTransaction() && mayWrite(query) && !beforeWrite())
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (execMakingRoom(query, sql, values))
        return &query;
    reportFailure("Fail to exec sql.", query.lastError());
    query.finish();
    return nullptr;
}

bool CppSQLite3DB::execKept(const QString &sql, const QVariantList &values)
{
    QSqlQuery *query = runKept(sql, values);
    if (query)
        query->finish();
    return query != nullptr;
}

bool CppSQLite3DB::firstRowKept(const QString &sql, const QVariantList &values, QVariantList &row)
{
    QSqlQuery *query = runKept(sql, values);
    if (!query)
        return false;
    const bool found = query->next();
    if (found) {
        QVariantList columns;
        const int count = query->record().count();
        for (int i = 0; i < count; ++i)
            columns << query->value(i);
        row = columns;
    }
    // Reset: a kept read holds no lock on the file between its runs.
    query->finish();
    return found;
}

bool CppSQLite3DB::updateElseInsert(const QString &update, const QString &insert, const QVariantList &values)
{
    QSqlQuery query = querySql(update, values);
    if (!query.isActive())
        return false;
    return query.numRowsAffected() > 0 || execSql(insert, values);
}

sqlite3 *CppSQLite3DB::connection()
{
    return ensureOpen() ? sqliteHandle(*m_db) : nullptr;
}

bool CppSQLite3DB::tableExists(const QString &table)
{
    return tables().contains(table, Qt::CaseSensitive);
}

bool CppSQLite3DB::fieldExists(const QString &column, const QString &table)
{
    ensureOpen();
    QSqlQuery query(*m_db);
    if (!runStatement(query, QStringLiteral("select * from sqlite_master where name = ? and sql like ?"),
                      {table, QStringLiteral("%") + column + QStringLiteral("%")}))
        return false;
    return query.next();
}

QStringList CppSQLite3DB::tables()
{
    if (!ensureOpen())
        return {};
    const WaitEnds waitEnds(this);
    return m_db->tables(QSql::Tables);
}

QString CppSQLite3DB::lastErrorText() const
{
    return m_lastOpenError.text();
}

bool CppSQLite3DB::beginTransaction()
{
    if (!ensureOpen())
        return false;
    emit signalsTransactionBegins();
    if (refusedAsMoved())
        return false;
    // The write lock now, in the busy wait: a transaction that has read cannot wait for it later.
    const WaitEnds waitEnds(this);
    if (m_log)
        m_log->beforeWrite();
    QSqlQuery begin(*m_db);
    if (begin.exec(QStringLiteral("begin immediate"))) {
        // Kept to be played again should the disk want room at its commit.
        m_replay.clear();
        m_recording = m_log != nullptr;
        return true;
    }
    reportFailure("Fail to begin transaction.", begin.lastError());
    return false;
}

bool CppSQLite3DB::inTransaction() const
{
    if (!isOpen())
        return false;
    sqlite3 *handle = sqliteHandle(*m_db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

bool CppSQLite3DB::commitTransaction()
{
    const bool recorded = m_recording;
    m_recording = false;
    std::vector<ReplayStep> statements;
    statements.swap(m_replay);
    // Nothing to commit: the failure that ended the transaction was logged when it came.
    if (!inTransaction())
        return false;
    const WaitEnds waitEnds(this);
    if (m_db->commit())
        return true;
    int code = connectionResultCode();
    // The disk wants room for the log: written into the file, the transaction is played again.
    if (recorded && roomMayHelp(code)) {
        m_recording = true;
        m_replay.swap(statements);
        const bool replayed = replayAfterRoom();
        m_recording = false;
        m_replay.clear();
        if (replayed && m_db->commit())
            return true;
        // Refused for want of room, whatever the steps of making it met.
        if (!replayed)
            code = SQLITE_FULL;
        else
            code = connectionResultCode();
    }
    // The driver's error drops SQLite's code: a full disk at the commit is a refused write too.
    reportFailure("Fail to commit transaction.", m_db->lastError(), code);
    return false;
}

void CppSQLite3DB::rollbackTransaction()
{
    m_recording = false;
    m_replay.clear();
    const WaitEnds waitEnds(this);
    if (inTransaction() && !m_db->rollback())
        reportFailure("Fail to roll back transaction.", m_db->lastError(), connectionResultCode());
}
