#pragma once

// Another connection of this process holding an SQLite file's write lock, as a
// list deletion's piece does: taken on a thread and a connection of its own,
// and let go (committed) once a connection of this process waits for the file,
// the way a piece gives way; or on release(). A write that does not wait for
// the file (refused at once) leaves it held until release() or the object goes.

#include "storage/cppsqlite3db.h"

#include <QSemaphore>
#include <QString>

#include <atomic>
#include <thread>

class HeldWriter
{
public:
    explicit HeldWriter(const QString &path)
    {
        m_thread = std::thread([this, path] {
            {
                CppSQLite3DB db;
                db.setDatabaseName(path);
                m_held = db.execSql(QStringLiteral("begin immediate"));
                m_taken.release();
                if (m_held) {
                    while (!m_go.tryAcquire(1, 1)) {
                        if (db.othersWaiting()) {
                            m_sawWaiter = true;
                            break;
                        }
                    }
                    db.commitTransaction();
                    m_held = false;
                }
            }
        });
        m_taken.acquire();
    }
    ~HeldWriter() { release(); }
    HeldWriter(const HeldWriter &) = delete;
    HeldWriter &operator=(const HeldWriter &) = delete;

    bool isHeld() const { return m_held; }
    // Whether it let go because another connection waited for the file.
    bool sawWaiter() const { return m_sawWaiter; }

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
    std::atomic<bool> m_sawWaiter{false};
    QSemaphore m_taken;
    QSemaphore m_go;
};
