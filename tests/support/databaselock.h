#pragma once

// Holds an SQLite file's write lock as a commit does while the disk syncs:
// every other connection, a reader too, finds the file busy. The lock is taken
// on a connection and a thread of its own, so that the test's thread may wait
// on the code under test meanwhile. It is let go on release(), or after
// `patienceMs` by itself: code that waits for the file without looking at its
// cancel then ends the test with a failure (see isHeld) instead of hanging it.
// With `readersPass`, it holds the write lock alone, as a writer of another
// connection does before its commit: reads go on, every write finds the file busy.

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <thread>

class DatabaseLock
{
public:
    explicit DatabaseLock(const QString &path, int patienceMs = 60000, bool readersPass = false)
    {
        static std::atomic<int> s_count{0};
        const QString name = QStringLiteral("database lock %1").arg(s_count++);
        m_thread = std::thread([this, path, name, patienceMs, readersPass] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                m_held = db.open() && QSqlQuery(db).exec(readersPass ? QStringLiteral("begin immediate") : QStringLiteral("begin exclusive"));
                m_taken.release();
                if (m_held) {
                    m_go.tryAcquire(1, patienceMs);
                    m_held = false;
                    QSqlQuery(db).exec(QStringLiteral("rollback"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_taken.acquire();
    }
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Taken, and not let go yet.
    bool isHeld() const { return m_held; }

    // Lets go and waits until it has.
    void release()
    {
        if (!m_thread.joinable())
            return;
        m_go.release();
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_held{false};
    QSemaphore m_taken;
    QSemaphore m_go;
};
