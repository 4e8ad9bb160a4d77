#include "storage/cppsqlite3db.h"

#include "storage/databasecheckpoint.h"
#include "storage/sqlitehandle.h"

#include <QDebug>
#include <QFile>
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

// How often a busy wait looks at its cancel flag, and tries the file again:
// a waiter takes the file within this of its being let go.
constexpr int kBusyStepMs = 2;
// A wait whose last step is older than this has ended in a way its connection
// did not see (a call on the SQLite connection beneath): it no longer counts.
constexpr qint64 kWaitSeenNs = 100 * qint64(1000000);

qint64 processNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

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
    m_busyWaitMs = qMax(0, ms);
    m_busyCancel = cancel;
}

int CppSQLite3DB::waitWhileBusy(void *self, int tries)
{
    auto *db = static_cast<CppSQLite3DB *>(self);
    if (tries == 0)
        db->m_busySince.start();
    db->m_waitStepNs = processNs();
    if (db->m_busyCancel && db->m_busyCancel->load())
        return 0;
    const qint64 left = db->m_busyWaitMs - db->m_busySince.elapsed();
    if (left <= 0)
        return 0;
    sqlite3_sleep(int(qMin<qint64>(kBusyStepMs, left)));
    return 1;
}

bool CppSQLite3DB::othersWaiting() const
{
    const qint64 now = processNs();
    const std::lock_guard<std::mutex> locker(liveInstancesLock());
    for (const CppSQLite3DB *db : qAsConst(liveInstances())) {
        const qint64 step = db->m_waitStepNs;
        if (db != this && step != 0 && now - step < kWaitSeenNs)
            return true;
    }
    return false;
}

CppSQLite3DB::WaitEnds::~WaitEnds()
{
    m_db->m_waitStepNs = 0;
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
    sqlite3_busy_handler(sqliteHandle(*m_db), &CppSQLite3DB::waitWhileBusy, this);
    if (!m_readOnly)
        setUpWriteAheadLog();
}

void CppSQLite3DB::setUpWriteAheadLog()
{
    m_logPath.clear();
    // The file's header tells its mode without a read transaction, which would wait
    // for another connection's commit; a file that is no database tells nothing.
    // It is read through SQLite's own handle of the file: closing another handle
    // of it would drop every lock this process holds on the file, and a program
    // that then closed the file as if last would take the log away with it.
    sqlite3_file *file = nullptr;
    char header[20] = {};
    if (sqlite3_file_control(sqliteHandle(*m_db), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK
        || header[18] != 2 || header[19] != 2)
        return;
    // The log is synced before its pages go into the file: a commit needs no sync of its own.
    QSqlQuery(*m_db).exec(QStringLiteral("pragma synchronous = normal"));
    m_logPath = QFile::encodeName(m_path);
    // In place of SQLite's own checkpoint at a commit, on the committing thread.
    sqlite3_wal_hook(sqliteHandle(*m_db), &CppSQLite3DB::logGrew, this);
}

int CppSQLite3DB::logGrew(void *self, sqlite3 *, const char *, int pages)
{
    DatabaseCheckpoint::committed(static_cast<CppSQLite3DB *>(self)->m_logPath, pages);
    return SQLITE_OK;
}

bool CppSQLite3DB::useWriteAheadLog()
{
    if (!ensureOpen() || m_readOnly)
        return false;
    if (!m_logPath.isEmpty())
        return true;
    QSqlQuery mode(*m_db);
    if (!runStatement(mode, QStringLiteral("pragma journal_mode = wal"), {}) || !mode.next()
        || mode.value(0).toString() != QLatin1String("wal"))
        return false;
    mode.finish();
    setUpWriteAheadLog();
    return !m_logPath.isEmpty();
}

bool CppSQLite3DB::checkpoint()
{
    if (!isOpen() || m_logPath.isEmpty())
        return true;
    // A read batch's transaction held open for its commit is committed now.
    emit signalsTransactionBegins();
    // One checkpoint of a file runs at a time, and SQLite does not wait for another.
    DatabaseCheckpoint::settle(m_logPath);
    const WaitEnds waitEnds(this);
    sqlite3 *handle = sqliteHandle(*m_db);
    int log = -1;
    int copied = -1;
    QElapsedTimer waited;
    waited.start();
    int code = SQLITE_BUSY;
    while ((code = sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &copied)) == SQLITE_BUSY
           && waited.elapsed() < m_busyWaitMs && !(m_busyCancel && m_busyCancel->load())) {
        m_waitStepNs = processNs();
        sqlite3_sleep(kBusyStepMs);
    }
    if (code == SQLITE_OK) {
        // Not at the next reply's commit.
        DatabaseCheckpoint::startLogOver(handle);
        return true;
    }
    qWarning().noquote() << "Error: the database's log could not be written into its file:" << sqlite3_errstr(code);
    return false;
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
    const QString name = m_db->connectionName();
    // Closed as the file's last connection, it writes the whole log into the file and removes it.
    if (!m_logPath.isEmpty()) {
        DatabaseCheckpoint::settle(m_logPath);
        // At rest the file is in the plain journal mode, as it always was: a copy of it
        // reads alone, and so does the file on a folder that cannot be written. Only
        // the last connection can turn it; any other is refused at once.
        sqlite3 *handle = sqliteHandle(*m_db);
        if (handle && !inTransaction()) {
            sqlite3_busy_handler(handle, nullptr, nullptr);
            sqlite3_exec(handle, "pragma journal_mode = delete", nullptr, nullptr, nullptr);
        }
    }
    m_logPath.clear();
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
    if (ok && m_beforeWrite && !inTransaction() && mayWrite(query))
        m_beforeWrite();
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // The values may be passwords: the line carries only the driver's error.
    if (!ok)
        reportFailure("Fail to exec sql.", query.lastError());
    return ok;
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
    if (m_beforeWrite && !inTransaction() && mayWrite(query))
        m_beforeWrite();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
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
    // The write lock now, in the busy wait: a transaction that has read cannot wait for it later.
    const WaitEnds waitEnds(this);
    QSqlQuery begin(*m_db);
    if (begin.exec(QStringLiteral("begin immediate")))
        return true;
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
    // Nothing to commit: the failure that ended the transaction was logged when it came.
    if (!inTransaction())
        return false;
    const WaitEnds waitEnds(this);
    if (m_db->commit())
        return true;
    // The driver's error drops SQLite's code: a full disk at the commit is a refused write too.
    reportFailure("Fail to commit transaction.", m_db->lastError(), connectionResultCode());
    return false;
}

void CppSQLite3DB::rollbackTransaction()
{
    const WaitEnds waitEnds(this);
    if (inTransaction() && !m_db->rollback())
        reportFailure("Fail to roll back transaction.", m_db->lastError(), connectionResultCode());
}
