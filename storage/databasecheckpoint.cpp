#include "storage/databasecheckpoint.h"

#include <QDebug>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the checkpoint's own statements wait for a file held by a writer.
constexpr int kBusyWaitMs = 1000;

// What a file's log waits for.
struct Pending
{
    QByteArray path;
    // Its pages go into the file.
    bool checkpoint = false;
    // Commits not yet on the disk, since then.
    bool unsynced = false;
    Clock::time_point since;
};

struct Checkpoints
{
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<Pending> pending;
    QByteArray running;
    bool started = false;
    std::atomic<int> completed{0};
    std::atomic<int> synced{0};
};

// Never freed: the thread may still run while the process ends.
Checkpoints &checkpoints()
{
    static auto *state = new Checkpoints;
    return *state;
}

void checkpoint(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    // Never made: a file gone meanwhile has no log left to write.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // The log is synced before its pages go into the file, and the file after:
    // a commit of its own needs no sync of its own.
    sqlite3_exec(db, "pragma synchronous = normal", nullptr, nullptr, nullptr);
    // A connection finds the file's log at its first read.
    int log = -1;
    int copied = -1;
    if (sqlite3_exec(db, "pragma schema_version", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK
        && log > 0 && log == copied) {
        DatabaseCheckpoint::startLogOver(db);
        ++checkpoints().completed;
    }
    // Closed as the file's last connection, it writes the rest and removes the log.
    sqlite3_close(db);
}

// The log's commits onto the disk, without a lock: nobody waits for it, and
// its pages stay in the log.
void sync(const QByteArray &path)
{
    const QByteArray log = path + "-wal";
    const int fd = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fdatasync(fd) == 0)
        ++checkpoints().synced;
    else
        qWarning() << "the project database's log could not be synced:" << log;
    ::close(fd);
}

void checkpointLoop()
{
    Checkpoints &state = checkpoints();
    std::unique_lock<std::mutex> locker(state.lock);
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        auto due = state.pending.end();
        for (auto it = state.pending.begin(); it != state.pending.end(); ++it) {
            const Clock::time_point at =
                it->checkpoint ? now : it->since + std::chrono::milliseconds(DatabaseCheckpoint::kSyncMs);
            if (at < next) {
                next = at;
                due = it;
            }
        }
        if (due == state.pending.end()) {
            state.wake.wait(locker);
            continue;
        }
        if (next > now) {
            state.wake.wait_until(locker, next);
            continue;
        }
        const Pending work = *due;
        state.pending.erase(due);
        state.running = work.path;
        locker.unlock();
        // A checkpoint syncs the log before it writes the file.
        if (work.checkpoint)
            checkpoint(work.path);
        else
            sync(work.path);
        locker.lock();
        state.running.clear();
        state.idle.notify_all();
    }
}

} // namespace

void DatabaseCheckpoint::committed(const QByteArray &path, int pages)
{
    Checkpoints &state = checkpoints();
    const std::lock_guard<std::mutex> locker(state.lock);
    auto it = std::find_if(state.pending.begin(), state.pending.end(),
                           [&path](const Pending &pending) { return pending.path == path; });
    if (it == state.pending.end()) {
        state.pending.push_back(Pending{path});
        it = state.pending.end() - 1;
    }
    if (!it->unsynced) {
        it->unsynced = true;
        it->since = Clock::now();
    }
    // One under way may have missed the newest commits: asked again, it runs once more.
    it->checkpoint = it->checkpoint || pages >= kLogPages;
    if (!state.started) {
        state.started = true;
        std::thread(checkpointLoop).detach();
    }
    state.wake.notify_one();
}

void DatabaseCheckpoint::settle(const QByteArray &path)
{
    Checkpoints &state = checkpoints();
    std::unique_lock<std::mutex> locker(state.lock);
    state.pending.erase(std::remove_if(state.pending.begin(), state.pending.end(),
                                       [&path](const Pending &pending) { return pending.path == path; }),
                        state.pending.end());
    state.idle.wait(locker, [&state, &path] { return state.running != path; });
}

int DatabaseCheckpoint::completed()
{
    return checkpoints().completed;
}

int DatabaseCheckpoint::synced()
{
    return checkpoints().synced;
}

void DatabaseCheckpoint::startLogOver(sqlite3 *db)
{
    sqlite3_stmt *read = nullptr;
    if (sqlite3_prepare_v2(db, "pragma user_version", -1, &read, nullptr) != SQLITE_OK)
        return;
    const bool known = sqlite3_step(read) == SQLITE_ROW;
    const int version = known ? sqlite3_column_int(read, 0) : 0;
    sqlite3_finalize(read);
    if (!known)
        return;
    const QByteArray write = "pragma user_version = " + QByteArray::number(version);
    sqlite3_exec(db, write.constData(), nullptr, nullptr, nullptr);
}
