/*
 * Takes the raw handle of an open Qt connection and hangs a commit hook on it that points into
 * this object. The connection must therefore stay open until the counter is destroyed, which
 * unhooks it.
 */
#pragma once

// Counts the commits SQLite makes on the connection g_cppSQLite3DB holds (the
// only open one in the program) while it lives.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>

#include <sqlite3.h>

class CommitCounter
{
public:
    CommitCounter()
    {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            // Passing false keeps the lookup from opening a closed connection.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                m_handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
        }
        if (m_handle)
            sqlite3_commit_hook(m_handle, &CommitCounter::counted, &m_commits);
    }
    ~CommitCounter()
    {
        if (m_handle)
            sqlite3_commit_hook(m_handle, nullptr, nullptr);
    }
    CommitCounter(const CommitCounter &) = delete;
    CommitCounter &operator=(const CommitCounter &) = delete;

    bool isHooked() const { return m_handle; }
    int commits() const { return m_commits; }

private:
    static int counted(void *commits)
    {
        ++*static_cast<int *>(commits);
        // Zero lets the commit proceed; any other value would make SQLite roll it back.
        return 0;
    }
    sqlite3 *m_handle = nullptr;
    int m_commits = 0;
};
