#include "storage/writeaheadlog.h"

#include "storage/busywait.h"

#include <QDebug>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace writeaheadlog {

using Clock = std::chrono::steady_clock;

// One file in log mode, shared by the process's connections that write it.
struct LogFile
{
    dev_t device = 0;
    ino_t inode = 0;
    // Where it was opened, as SQLite takes it.
    QByteArray path;
    int connections = 0;
    bool moved = false;
    // The log itself, for its syncs: opened at the first commit, while the file
    // was still at its path, and followed wherever it goes from then on. SQLite
    // locks no log, so this handle takes no lock with it when it closes.
    int logFd = -1;
    // A frame of the log: a page and its header.
    qint64 frameBytes = 4096 + 24;
    bool unsynced = false;
    Clock::time_point syncDue;
    bool syncing = false;
    bool checkpointWanted = false;
    Clock::time_point checkpointDue;
    bool checkpointing = false;
    // The log passed its cap or its share of the disk's room: it starts over as soon
    // as it can (cut to nothing for the room), whatever the traffic.
    bool urgent = false;
    bool shortOfRoom = false;
    // The log thread copies the log to start it over now: workers let it have the file.
    bool startOverWaiting = false;
    // The log thread waits for the write lock: a writer lets it take the lock first.
    bool lockWanted = false;
    // The log has taken half the disk's room: the committing connection writes it out
    // itself before its next write, the thread being too slow for its commits.
    bool nearlyFull = false;
    // Connections making room hold the file from the thread, whose waits end at once meanwhile.
    int held = 0;
    std::atomic<bool> cancelWaits{false};
    // Making room failed: the writes until then fail at once.
    Clock::time_point noRoomUntil;
    // The checkpoint thread's own connections on the file, and their wait: one
    // checkpoints and starts the log over, one holds the log as it is meanwhile,
    // and one holds the writers off while the last of a busy log is copied.
    sqlite3 *checkpointDb = nullptr;
    sqlite3 *pinDb = nullptr;
    sqlite3 *lockDb = nullptr;
    // The pin holds a whole log that the thread could not start over yet.
    bool pinned = false;
    // The log's pages after the checkpoint connection's last commit: 1 when it started the log over.
    int ownCommitPages = 0;
    std::unique_ptr<BusyWait> checkpointWait;
};

} // namespace writeaheadlog

namespace {

using writeaheadlog::Clock;
using writeaheadlog::LogFile;

// How long the checkpoint thread waits for a file held by a writer.
constexpr int kThreadWaitMs = 1000;
// The longest a writer lets the log thread take the write lock before it: the
// thread's wait steps every BusyWait::kStepMs.
constexpr int kGiveWayMs = 10;

// Tries, a millisecond apart, of the copy of the last of a busy log, for the read
// of a statement that has just committed; another program's read is not waited for.
constexpr int kLastReadTries = 20;

struct Threads
{
    std::mutex lock;
    std::condition_variable syncWake;
    std::condition_variable checkpointWake;
    std::condition_variable idle;
    std::condition_variable lockTaken;
    std::vector<std::shared_ptr<LogFile>> files;
    bool started = false;
    int syncMs = WriteAheadLog::kSyncMs;
    int retryMs = WriteAheadLog::kRetryMs;
    int quietMs = WriteAheadLog::kQuietMs;
    std::atomic<int> syncs{0};
    std::atomic<int> checkpoints{0};
    std::atomic<int> startOvers{0};
    std::atomic<int> roomWaits{0};
};

// Never freed: the threads may still run while the process ends.
Threads &threads()
{
    static auto *state = new Threads;
    return *state;
}

bool sameFile(const LogFile &file, const struct stat &info)
{
    return file.device == info.st_dev && file.inode == info.st_ino;
}

bool hasMovedFile(sqlite3 *db)
{
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0;
}

// The statement's first value as text, and SQLite's result code.
int firstText(sqlite3 *db, const char *sql, QByteArray &text)
{
    sqlite3_stmt *statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    const int finalized = sqlite3_finalize(statement);
    return code == SQLITE_OK ? finalized : code;
}

// A commit's sync stays cheap and its pages go into the file before the log starts over.
void setUpConnection(sqlite3 *db)
{
    const QByteArray limit = "pragma journal_size_limit = " + QByteArray::number(WriteAheadLog::kLogLimitBytes);
    sqlite3_exec(db, "pragma synchronous = normal", nullptr, nullptr, nullptr);
    sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr);
}

// Starts the connection's log over, once every page of it is in the file, with a
// write of nothing new (the schema's user version written as it is): the sync of
// the new log's header is taken now, on the calling thread, and the log is cut
// back to its limit. When a commit came in between, it started the log over
// already, and the write only adds a page to it. Whether the write ran.
bool startLogOver(sqlite3 *db)
{
    QByteArray version;
    if (firstText(db, "pragma user_version", version) != SQLITE_OK || version.isEmpty())
        return false;
    const QByteArray write = "pragma user_version = " + version;
    return sqlite3_exec(db, write.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 logBytes(const LogFile &file)
{
    struct stat info;
    return file.logFd >= 0 && ::fstat(file.logFd, &info) == 0 ? qint64(info.st_size) : 0;
}

// A connection of the checkpoint thread's own, opened by the path only while the
// file there is still the one the log belongs to; null otherwise.
sqlite3 *openOwnConnection(const LogFile &file, BusyWait &wait)
{
    sqlite3 *db = nullptr;
    struct stat info;
    if (sqlite3_open_v2(file.path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || hasMovedFile(db) || ::stat(file.path.constData(), &info) != 0 || !sameFile(file, info)) {
        sqlite3_close(db);
        return nullptr;
    }
    wait.install(db);
    setUpConnection(db);
    // SQLite's own checkpoint after this connection's commits would empty the log with
    // no pin held, and the next reply's commit would start it over.
    sqlite3_wal_autocheckpoint(db, 0);
    return db;
}

// The checkpoint connection's commits: how long the log is after each.
int ownCommit(void *file, sqlite3 *, const char *, int pages)
{
    static_cast<LogFile *>(file)->ownCommitPages = pages;
    return SQLITE_OK;
}

bool openCheckpointConnections(LogFile &file)
{
    file.checkpointWait = std::make_unique<BusyWait>(kThreadWaitMs, &file.cancelWaits);
    file.checkpointDb = openOwnConnection(file, *file.checkpointWait);
    file.pinDb = file.checkpointDb ? openOwnConnection(file, *file.checkpointWait) : nullptr;
    file.lockDb = file.pinDb ? openOwnConnection(file, *file.checkpointWait) : nullptr;
    if (file.checkpointDb)
        sqlite3_wal_hook(file.checkpointDb, &ownCommit, &file);
    return file.lockDb != nullptr;
}

void closeCheckpointConnections(LogFile &file)
{
    file.pinned = false;
    sqlite3_close(file.lockDb);
    sqlite3_close(file.pinDb);
    sqlite3_close(file.checkpointDb);
    file.lockDb = nullptr;
    file.pinDb = nullptr;
    file.checkpointDb = nullptr;
}

// A read of the log as it is now, held until the log has started over: while a
// reader holds part of the log nobody starts it over. Else a commit that came right
// after the copy would start it over itself, and take the sync of the new log's
// header on the committing thread.
bool pin(LogFile &file)
{
    file.pinned = sqlite3_exec(file.pinDb, "begin; select count(*) from sqlite_master", nullptr, nullptr, nullptr)
                  == SQLITE_OK;
    if (!file.pinned)
        sqlite3_exec(file.pinDb, "rollback", nullptr, nullptr, nullptr);
    return file.pinned;
}

void unpin(LogFile &file)
{
    if (file.pinned)
        sqlite3_exec(file.pinDb, "rollback", nullptr, nullptr, nullptr);
    file.pinned = false;
}

// A passive checkpoint by the connection: it copies what no reader still needs,
// waiting for nobody. Whether all of the log is in the file now.
bool copyLog(sqlite3 *db, int &code)
{
    int log = -1;
    int copied = -1;
    code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    return code == SQLITE_OK && log == copied;
}

// `begin immediate` on a connection of the thread. When it makes room on the disk
// (`first`), a writer that comes between two of the wait's steps lets the thread
// have the lock first: commits that follow one another closely would take it again
// and again otherwise. Any other start-over waits for the writers.
bool lockFile(LogFile &file, sqlite3 *db, bool first)
{
    Threads &state = threads();
    if (first) {
        const std::lock_guard<std::mutex> locker(state.lock);
        file.lockWanted = true;
    }
    const bool locked = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::lock_guard<std::mutex> locker(state.lock);
    file.lockWanted = false;
    state.lockTaken.notify_all();
    return locked;
}

// Starts the copied log over by a write of the checkpoint connection (see
// startLogOver), cut to nothing when the disk is short of room, in the transaction
// that holds the write lock; the pin goes first. Whether the log started over: a
// commit that came between the copy and the lock left it going on.
bool startOver(LogFile &file, bool cutToNothing)
{
    sqlite3 *db = file.checkpointDb;
    unpin(file);
    // A long log is cut back in steps: all at once, the cut of hundreds of megabytes
    // holds the write lock for a noticeable moment.
    const qint64 limit = cutToNothing ? 0
                                      : qMax(WriteAheadLog::kLogLimitBytes,
                                             logBytes(file) - WriteAheadLog::kCutStepBytes);
    const QByteArray cut = "pragma journal_size_limit = " + QByteArray::number(limit);
    sqlite3_exec(db, cut.constData(), nullptr, nullptr, nullptr);
    startLogOver(db);
    file.ownCommitPages = 0;
    const bool committed = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed)
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    setUpConnection(db);
    const bool startedOver = committed && file.ownCommitPages == 1;
    if (startedOver)
        ++threads().startOvers;
    return startedOver;
}

// The log copied and started over while commits go on: the writers wait meanwhile,
// for the copy of what came since the last one and the new log's header. The log is
// pinned where it ends, so that no commit starts it over; the checkpoint
// connection, whose read begins once all of it is in the file, does. Whether to
// try again later.
bool copyAndStartOverNow(LogFile &file, bool cutToNothing)
{
    unpin(file);
    if (!lockFile(file, file.lockDb, true))
        return true;
    int code = SQLITE_OK;
    bool copied = pin(file) && copyLog(file.checkpointDb, code);
    // The last commit's statement keeps its read until it is reset, just after its commit.
    for (int tries = 0; !copied && code == SQLITE_OK && file.pinned && tries < kLastReadTries; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        copied = copyLog(file.checkpointDb, code);
    }
    const bool whole = copied
                       && sqlite3_exec(file.checkpointDb, "begin; select count(*) from sqlite_master", nullptr,
                                       nullptr, nullptr)
                              == SQLITE_OK;
    sqlite3_exec(file.lockDb, "rollback", nullptr, nullptr, nullptr);
    if (!whole) {
        // Part of the log kept by another program's reader.
        sqlite3_exec(file.checkpointDb, "rollback", nullptr, nullptr, nullptr);
        unpin(file);
        return true;
    }
    ++threads().checkpoints;
    // The write lock, by a write; a commit that came in between leaves the read behind: it cannot write.
    if (!startLogOver(file.checkpointDb)) {
        sqlite3_exec(file.checkpointDb, "rollback", nullptr, nullptr, nullptr);
        unpin(file);
        return true;
    }
    return !startOver(file, cutToNothing);
}

// One round of the checkpoint thread on the file: the log copied into the file,
// and started over once all of it is there. When the disk is short of room it is
// started over at once, cut to nothing, the writers held off for the last of it.
// Whether to try again later.
bool checkpointOnce(LogFile &file, bool cutToNothing)
{
    if (!file.checkpointDb && !openCheckpointConnections(file)) {
        closeCheckpointConnections(file);
        return false;
    }
    sqlite3 *db = file.checkpointDb;
    // A file moved or removed keeps its log as it is: nobody writes it any more.
    if (hasMovedFile(db)) {
        unpin(file);
        return false;
    }
    // A pin kept from the last try holds a log that was whole.
    if (!file.pinned) {
        if (!pin(file))
            return true;
        int log = -1;
        int copied = -1;
        const int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
        if (code == SQLITE_OK && log <= 0) {
            unpin(file);
            return false;
        }
        if (code != SQLITE_OK || log != copied) {
            // Commits that came after the pin are not copied; a reader may keep part of it.
            unpin(file);
            return cutToNothing ? copyAndStartOverNow(file, cutToNothing) : true;
        }
        ++threads().checkpoints;
    }
    // The write lock first, then the pin goes: the write below is the first into the
    // emptied log, and starts it over with the header's sync here. A writer that keeps
    // the lock meanwhile leaves the pin held, and the log whole, for the next try.
    if (!lockFile(file, db, cutToNothing))
        return true;
    if (!startOver(file, cutToNothing))
        return cutToNothing ? copyAndStartOverNow(file, cutToNothing) : true;
    // A log grown beside a reader past the limit is cut back once it starts over.
    return logBytes(file) > WriteAheadLog::kLogLimitBytes;
}

// Waits (the lock held, as given) until one file's work of a kind is due: the
// file whose work is due first among those that want it.
template <typename Wanted, typename DueAt>
std::shared_ptr<LogFile> nextDue(std::unique_lock<std::mutex> &locker, std::condition_variable &wake, Wanted wanted,
                                 DueAt dueAt)
{
    for (;;) {
        std::shared_ptr<LogFile> first;
        for (const std::shared_ptr<LogFile> &file : threads().files) {
            if (wanted(*file) && (!first || dueAt(*file) < dueAt(*first)))
                first = file;
        }
        if (!first)
            wake.wait(locker);
        else if (dueAt(*first) > Clock::now())
            wake.wait_until(locker, dueAt(*first));
        else
            return first;
    }
}

void syncLoop()
{
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    for (;;) {
        const std::shared_ptr<LogFile> due = nextDue(
            locker, state.syncWake, [](const LogFile &file) { return file.unsynced && file.logFd >= 0; },
            [](const LogFile &file) { return file.syncDue; });
        // Commits from now on wait for the next sync; those before are in this one.
        due->unsynced = false;
        due->syncing = true;
        const int fd = due->logFd;
        locker.unlock();
        const bool synced = ::fdatasync(fd) == 0;
        if (!synced)
            qWarning() << "the project database's log could not be synced:" << due->path;
        locker.lock();
        due->syncing = false;
        if (synced)
            ++state.syncs;
        state.idle.notify_all();
    }
}

void checkpointLoop()
{
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    for (;;) {
        const std::shared_ptr<LogFile> due = nextDue(
            locker, state.checkpointWake,
            [](const LogFile &file) { return file.checkpointWanted && file.held == 0; },
            [](const LogFile &file) { return file.checkpointDue; });
        due->checkpointWanted = false;
        due->checkpointing = true;
        const bool cutToNothing = due->shortOfRoom;
        due->shortOfRoom = false;
        // Workers give way to a start-over that makes room; a long log can wait for them.
        due->startOverWaiting = cutToNothing;
        due->urgent = false;
        const int startedOver = state.startOvers;
        locker.unlock();
        const bool again = checkpointOnce(*due, cutToNothing);
        locker.lock();
        due->checkpointing = false;
        due->startOverWaiting = false;
        // Room was made: writes may try again.
        if (state.startOvers != startedOver) {
            due->noRoomUntil = Clock::time_point();
            if (cutToNothing)
                due->nearlyFull = false;
        }
        // A commit meanwhile may have asked for one sooner.
        if (again && !due->moved && due->connections > 0) {
            due->shortOfRoom = due->shortOfRoom || cutToNothing;
            const Clock::time_point retry = Clock::now() + std::chrono::milliseconds(state.retryMs);
            if (!due->checkpointWanted || due->checkpointDue > retry)
                due->checkpointDue = retry;
            due->checkpointWanted = true;
        }
        state.idle.notify_all();
    }
}

void startThreads(Threads &state)
{
    if (state.started)
        return;
    state.started = true;
    std::thread(syncLoop).detach();
    std::thread(checkpointLoop).detach();
}

void waitIdle(Threads &state, std::unique_lock<std::mutex> &locker, const LogFile &file)
{
    state.idle.wait(locker, [&file] { return !file.syncing && !file.checkpointing; });
}

// Holds the file from the checkpoint thread while a connection writes the log out
// itself: a running checkpoint ends its waits at once and is waited for, none
// starts meanwhile, and its pin goes (SQLite does not wait for another
// checkpoint, and the pin would keep the log from being emptied). What the thread
// was asked to do stays asked.
class HeldFromThread
{
public:
    explicit HeldFromThread(LogFile &file) : m_file(file)
    {
        Threads &state = threads();
        std::unique_lock<std::mutex> locker(state.lock);
        ++m_file.held;
        m_file.cancelWaits = true;
        state.idle.wait(locker, [this] { return !m_file.checkpointing; });
        locker.unlock();
        unpin(m_file);
    }
    ~HeldFromThread()
    {
        Threads &state = threads();
        const std::lock_guard<std::mutex> locker(state.lock);
        if (--m_file.held == 0)
            m_file.cancelWaits = false;
        state.checkpointWake.notify_one();
    }
    HeldFromThread(const HeldFromThread &) = delete;
    HeldFromThread &operator=(const HeldFromThread &) = delete;

private:
    LogFile &m_file;
};

} // namespace

WriteAheadLog::WriteAheadLog(sqlite3 *db, std::shared_ptr<LogFile> file, BusyWait &wait)
    : m_db(db), m_file(std::move(file)), m_wait(wait)
{
}

WriteAheadLog::~WriteAheadLog()
{
    if (m_db)
        sqlite3_wal_hook(m_db, nullptr, nullptr);
}

bool WriteAheadLog::isLogMode(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    unsigned char header[20] = {};
    // The read version alone (byte 19) decides, as it does for SQLite.
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file
           && file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK && header[19] == 2;
}

bool WriteAheadLog::turnOn(sqlite3 *db)
{
    QByteArray mode;
    const int code = firstText(db, "pragma journal_mode = wal", mode);
    if (code == SQLITE_OK && mode == "wal")
        return true;
    qWarning().noquote() << "Error: the project database could not be turned to a write-ahead log:"
                         << (code == SQLITE_OK ? QString::fromLatin1(mode) : QString::fromUtf8(sqlite3_errstr(code)));
    return false;
}

std::unique_ptr<WriteAheadLog> WriteAheadLog::attach(sqlite3 *db, const QString &path, BusyWait &wait)
{
    if (!isLogMode(db))
        return nullptr;
    auto file = std::make_shared<LogFile>();
    file->path = QFile::encodeName(path);
    struct stat info;
    const bool here = ::stat(file->path.constData(), &info) == 0 && !hasMovedFile(db);
    if (here) {
        file->device = info.st_dev;
        file->inode = info.st_ino;
    }
    setUpConnection(db);
    QByteArray pageBytes;
    if (firstText(db, "pragma page_size", pageBytes) == SQLITE_OK && pageBytes.toLongLong() > 0)
        file->frameBytes = pageBytes.toLongLong() + 24;
    std::unique_ptr<WriteAheadLog> log(new WriteAheadLog(db, file, wait));
    if (!here) {
        log->m_moved = true;
        file->moved = true;
        return log;
    }
    Threads &state = threads();
    {
        const std::lock_guard<std::mutex> locker(state.lock);
        const auto known = std::find_if(state.files.begin(), state.files.end(), [&info](const auto &other) {
            return !other->moved && sameFile(*other, info);
        });
        if (known != state.files.end())
            log->m_file = *known;
        else
            state.files.push_back(file);
        ++log->m_file->connections;
    }
    log->m_registered = true;
    // In place of SQLite's own checkpoint at a commit, on the committing thread.
    sqlite3_wal_hook(db, &WriteAheadLog::committed, log.get());
    return log;
}

int WriteAheadLog::committed(void *self, sqlite3 *, const char *, int pages)
{
    auto *log = static_cast<WriteAheadLog *>(self);
    if (log->m_moved)
        return SQLITE_OK;
    LogFile &file = *log->m_file;
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    if (file.logFd < 0 && !file.moved) {
        locker.unlock();
        // Opened by its path once: the file must still be there.
        const int fd = log->hasMoved() ? -1 : ::open((file.path + "-wal").constData(), O_RDONLY | O_CLOEXEC);
        locker.lock();
        if (file.logFd < 0)
            file.logFd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    if (file.moved)
        return SQLITE_OK;
    const Clock::time_point now = Clock::now();
    if (!file.unsynced) {
        file.unsynced = true;
        file.syncDue = now + std::chrono::milliseconds(state.syncMs);
    }
    // The file takes at most the log's pages anew when the log is copied into it: the
    // log keeps to its share of the room left, so that the file can always take it.
    struct statvfs disk;
    const qint64 logged = 32 + qint64(pages) * file.frameBytes;
    if (file.logFd >= 0 && ::fstatvfs(file.logFd, &disk) == 0) {
        const qint64 room = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        if (logged * WriteAheadLog::kRoomShare > room)
            file.shortOfRoom = true;
        if (logged * 2 > room)
            file.nearlyFull = true;
    }
    if (file.shortOfRoom || pages >= kLogCapPages) {
        file.urgent = true;
        if (!file.checkpointWanted || file.checkpointDue > now) {
            file.checkpointWanted = true;
            file.checkpointDue = now;
        }
    } else if (pages >= kLogPages || (file.checkpointWanted && !file.urgent)) {
        // The start-over holds the write lock through a sync: it waits for a pause in the commits.
        file.checkpointWanted = true;
        file.checkpointDue = std::max(file.checkpointDue, now + std::chrono::milliseconds(state.quietMs));
    }
    startThreads(state);
    state.syncWake.notify_one();
    state.checkpointWake.notify_one();
    return SQLITE_OK;
}

bool WriteAheadLog::hasMoved()
{
    if (m_moved)
        return true;
    if (!hasMovedFile(m_db))
        return false;
    m_moved = true;
    Threads &state = threads();
    const std::lock_guard<std::mutex> locker(state.lock);
    // What was committed before still goes to the disk, wherever the file went.
    m_file->moved = true;
    m_file->checkpointWanted = false;
    return true;
}

void WriteAheadLog::settle()
{
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    m_file->checkpointWanted = false;
    state.idle.wait(locker, [this] {
        return !(m_file->unsynced && m_file->logFd >= 0) && !m_file->syncing && !m_file->checkpointing;
    });
}

int WriteAheadLog::writeOutWithin(BusyWait::Span &span, bool &whole)
{
    int log = -1;
    int copied = -1;
    int code = SQLITE_BUSY;
    // Busy without the handler's wait when another checkpoint runs (another program's).
    while ((code = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &copied)) == SQLITE_BUSY
           && span.step()) {
    }
    // A reader that holds the log keeps it from being emptied, not from being copied.
    whole = code == SQLITE_OK || (log >= 0 && log == copied);
    return code;
}

bool WriteAheadLog::writeOut()
{
    if (hasMoved())
        return false;
    const HeldFromThread held(*m_file);
    BusyWait::Span span(m_wait);
    bool whole = false;
    const int code = writeOutWithin(span, whole);
    if (code == SQLITE_OK)
        return true;
    qWarning().noquote() << "Error: the database's log could not be written into its file:" << sqlite3_errstr(code);
    return false;
}

bool WriteAheadLog::writeOutAndStartOver()
{
    if (!writeOut())
        return false;
    startLogOver(m_db);
    return true;
}

void WriteAheadLog::close(bool inTransaction)
{
    // A file already gone at the opening was never the threads'.
    if (!m_registered)
        return;
    m_registered = false;
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    const bool last = --m_file->connections == 0;
    if (!last) {
        locker.unlock();
        sqlite3_wal_hook(m_db, nullptr, nullptr);
        return;
    }
    state.files.erase(std::remove(state.files.begin(), state.files.end(), m_file), state.files.end());
    // A checkpoint under way gives up its waits: Exit has little time.
    m_file->cancelWaits = true;
    waitIdle(state, locker, *m_file);
    const bool unsynced = m_file->unsynced;
    m_file->unsynced = false;
    m_file->checkpointWanted = false;
    locker.unlock();
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    // Nothing of the threads' stays behind the last connection.
    closeCheckpointConnections(*m_file);
    if (m_file->logFd >= 0) {
        // Commits a reader kept out of the file reach the disk all the same.
        if (unsynced)
            ::fdatasync(m_file->logFd);
        ::close(m_file->logFd);
    }
    m_file->logFd = -1;
    if (inTransaction || hasMoved())
        return;
    BusyWait::Span span(m_wait, kCloseWaitMs);
    bool whole = false;
    const int written = writeOutWithin(span, whole);
    QByteArray mode;
    int code = SQLITE_BUSY;
    while ((code = firstText(m_db, "pragma journal_mode = delete", mode)) != SQLITE_OK
           && ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) && span.step()) {
    }
    if (code == SQLITE_OK && mode == "delete")
        return;
    const QString why = code == SQLITE_OK ? QStringLiteral("refused") : QString::fromUtf8(sqlite3_errstr(code));
    if (whole)
        qWarning().noquote() << "The project database stays in write-ahead-log mode (" + why
                                    + "); the file alone holds every commit:"
                             << QFile::decodeName(m_file->path);
    else if ((written & 0xff) == SQLITE_BUSY || (written & 0xff) == SQLITE_LOCKED)
        qWarning().noquote() << "The project database stays in write-ahead-log mode (" + why
                                    + "), and its last commits stay in the log beside it until another program lets "
                                      "go of the file:"
                             << QFile::decodeName(m_file->path);
    else
        qWarning().noquote() << "The project database stays in write-ahead-log mode (" + why
                                    + "), and its last commits stay in the log beside it: they could not be written "
                                      "into the file ("
                                    + QString::fromUtf8(sqlite3_errstr(written)) + "):"
                             << QFile::decodeName(m_file->path);
}

bool WriteAheadLog::makeRoom()
{
    return !hasMoved() && emptyForRoom(true);
}

bool WriteAheadLog::emptyForRoom(bool trim)
{
    Threads &state = threads();
    {
        const std::lock_guard<std::mutex> locker(state.lock);
        if (Clock::now() < m_file->noRoomUntil)
            return false;
    }
    ++state.roomWaits;
    const HeldFromThread held(*m_file);
    // Within a moment: a deletion's piece gives way to it, a reader that keeps the log never does.
    BusyWait::Span span(m_wait, kRoomWaitMs);
    bool whole = false;
    const bool made = (!trim || trimRefusedFrames()) && writeOutWithin(span, whole) == SQLITE_OK;
    const std::lock_guard<std::mutex> locker(state.lock);
    if (made) {
        m_file->nearlyFull = false;
        return true;
    }
    // The thread tries again, and the writes until then are refused at once: each
    // would wait for the same reader.
    m_file->noRoomUntil = Clock::now() + std::chrono::milliseconds(state.retryMs);
    m_file->shortOfRoom = true;
    if (!m_file->checkpointWanted || m_file->checkpointDue > m_file->noRoomUntil) {
        m_file->checkpointWanted = true;
        m_file->checkpointDue = m_file->noRoomUntil;
    }
    startThreads(state);
    state.checkpointWake.notify_one();
    return false;
}

void WriteAheadLog::beforeWrite()
{
    if (m_moved)
        return;
    Threads &state = threads();
    std::unique_lock<std::mutex> locker(state.lock);
    state.lockTaken.wait_for(locker, std::chrono::milliseconds(kGiveWayMs), [this] { return !m_file->lockWanted; });
    const bool nearlyFull = m_file->nearlyFull && Clock::now() >= m_file->noRoomUntil;
    locker.unlock();
    if (nearlyFull)
        emptyForRoom(false);
}

bool WriteAheadLog::startOverWaiting() const
{
    Threads &state = threads();
    const std::lock_guard<std::mutex> locker(state.lock);
    return m_file->startOverWaiting;
}

bool WriteAheadLog::trimRefusedFrames()
{
    sqlite3_file *log = nullptr;
    // The write lock: no commit appends to the log meanwhile, and readers read no
    // frame past the last commit.
    if (sqlite3_exec(m_db, "begin immediate", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    unsigned char header[32] = {};
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods
        && log->pMethods->xFileSize(log, &size) == SQLITE_OK && size >= qint64(sizeof header)
        && log->pMethods->xRead(log, header, sizeof header, 0) == SQLITE_OK) {
        const auto number = [](const unsigned char *bytes) {
            return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
        };
        // The log's own format: a 32-byte header, then frames of a 24-byte header and
        // a page. A frame of this round of the log carries the header's two salts; the
        // last frame of a commit, the size of the database after it.
        const qint64 frameBytes = 24 + qint64(number(header + 8));
        qint64 end = sizeof header;
        for (qint64 at = sizeof header; frameBytes > 24 && at + frameBytes <= size; at += frameBytes) {
            unsigned char frame[24] = {};
            if (log->pMethods->xRead(log, frame, sizeof frame, at) != SQLITE_OK
                || std::memcmp(frame + 8, header + 16, 8) != 0)
                break;
            if (number(frame + 4) != 0)
                end = at + frameBytes;
        }
        if (end < size)
            log->pMethods->xTruncate(log, end);
    }
    sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    return true;
}

int WriteAheadLog::syncs()
{
    return threads().syncs;
}

int WriteAheadLog::checkpoints()
{
    return threads().checkpoints;
}

int WriteAheadLog::startOvers()
{
    return threads().startOvers;
}

int WriteAheadLog::roomWaits()
{
    return threads().roomWaits;
}

void WriteAheadLog::setPeriods(int syncMs, int retryMs, int quietMs)
{
    Threads &state = threads();
    const std::lock_guard<std::mutex> locker(state.lock);
    state.syncMs = qMax(1, syncMs);
    state.retryMs = qMax(1, retryMs);
    state.quietMs = qMax(0, quietMs);
}
