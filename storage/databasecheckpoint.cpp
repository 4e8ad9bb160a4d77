#include "storage/databasecheckpoint.h"

#include <QDebug>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// How long the checkpoint's own statements wait for a file held by a writer.
constexpr int kBusyWaitMs = 1000;

struct Checkpoints
{
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<QByteArray> pending;
    QByteArray running;
    bool started = false;
    std::atomic<int> completed{0};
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

void run()
{
    Checkpoints &state = checkpoints();
    std::unique_lock<std::mutex> locker(state.lock);
    for (;;) {
        state.wake.wait(locker, [&state] { return !state.pending.empty(); });
        state.running = state.pending.front();
        state.pending.pop_front();
        const QByteArray path = state.running;
        locker.unlock();
        checkpoint(path);
        locker.lock();
        state.running.clear();
        state.idle.notify_all();
    }
}

} // namespace

void DatabaseCheckpoint::request(const QByteArray &path)
{
    Checkpoints &state = checkpoints();
    const std::lock_guard<std::mutex> locker(state.lock);
    // One under way may have missed the newest commits: asked again, it runs once more.
    for (const QByteArray &waiting : state.pending) {
        if (waiting == path)
            return;
    }
    if (!state.started) {
        state.started = true;
        std::thread(run).detach();
    }
    state.pending.push_back(path);
    state.wake.notify_one();
}

void DatabaseCheckpoint::settle(const QByteArray &path)
{
    Checkpoints &state = checkpoints();
    std::unique_lock<std::mutex> locker(state.lock);
    for (auto it = state.pending.begin(); it != state.pending.end();) {
        if (*it == path)
            it = state.pending.erase(it);
        else
            ++it;
    }
    state.idle.wait(locker, [&state, &path] { return state.running != path; });
}

int DatabaseCheckpoint::completed()
{
    return checkpoints().completed;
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
