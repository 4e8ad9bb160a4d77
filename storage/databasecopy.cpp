#include "storage/databasecopy.h"

#include <QDebug>
#include <QFile>

#include <sqlite3.h>

namespace {

bool isNotADatabase(int code)
{
    return (code & 0xff) == SQLITE_NOTADB;
}

} // namespace

DatabaseCopy::~DatabaseCopy()
{
    release();
}

DatabaseCopy::State DatabaseCopy::begin(sqlite3 *source, const QString &copy)
{
    release();
    if (!source) {
        qWarning() << "database copy: no connection to copy from";
        return m_state = State::Failed;
    }
    return start(source, copy);
}

DatabaseCopy::State DatabaseCopy::start(sqlite3 *source, const QString &copy)
{
    if (openCopy(copy) != State::Copying)
        return m_state;
    m_backup = sqlite3_backup_init(m_copy, "main", source, "main");
    if (!m_backup)
        return fail("cannot begin", m_copy);
    return m_state = State::Copying;
}

DatabaseCopy::State DatabaseCopy::begin(const QString &source, const QString &copy, const std::atomic<bool> *cancel)
{
    release();
    m_wait.setLimit(kBusyWaitMs, cancel);
    const QByteArray path = QFile::encodeName(source);
    // Read and write, for a journal left by a crash must be played back before
    // the file is read; never made where there is none.
    int code = sqlite3_open_v2(path.constData(), &m_ownSource, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close(m_ownSource);
        m_ownSource = nullptr;
        code = sqlite3_open_v2(path.constData(), &m_ownSource, SQLITE_OPEN_READONLY, nullptr);
    }
    if (code != SQLITE_OK)
        return fail("cannot open the source", m_ownSource);
    m_wait.install(m_ownSource);
    // One read transaction for the whole copy: the file is read as of one moment.
    code = sqlite3_exec(m_ownSource, "begin; select count(*) from sqlite_master;", nullptr, nullptr, nullptr);
    if (isNotADatabase(code)) {
        release();
        return m_state = State::NotADatabase;
    }
    if (code != SQLITE_OK)
        return fail("cannot read the source", m_ownSource);
    return start(m_ownSource, copy);
}

DatabaseCopy::State DatabaseCopy::openCopy(const QString &copy)
{
    const QByteArray path = QFile::encodeName(copy);
    if (QFile::exists(copy) || sqlite3_open_v2(path.constData(), &m_copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                               nullptr) != SQLITE_OK)
        return fail("cannot create the copy", m_copy);
    // Scratch until done: no journal, no waiting for the disk at the end.
    if (sqlite3_exec(m_copy, "pragma journal_mode = off; pragma synchronous = off;", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return fail("cannot set up the copy", m_copy);
    return m_state = State::Copying;
}

DatabaseCopy::State DatabaseCopy::step(int pages)
{
    if (m_state != State::Copying)
        return m_state;
    const int code = sqlite3_backup_step(m_backup, qMax(1, pages));
    switch (code) {
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return m_state;
    case SQLITE_DONE:
        break;
    default:
        if (isNotADatabase(code)) {
            release();
            return m_state = State::NotADatabase;
        }
        qWarning() << "database copy: a step failed:" << sqlite3_errstr(code);
        release();
        return m_state = State::Failed;
    }
    const int finished = sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (finished != SQLITE_OK)
        return fail("cannot finish", m_copy);
    // A copy of a file in write-ahead-log mode is marked so too: the copy goes as a
    // file of its own, with no log beside it, as every copy always went.
    if (sqlite3_exec(m_copy, "pragma journal_mode = delete", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot finish", m_copy);
    // Closing writes out what the copy's cache still holds.
    if (sqlite3_close(m_copy) != SQLITE_OK)
        return fail("cannot close the copy", m_copy);
    m_copy = nullptr;
    release();
    return m_state = State::Done;
}

void DatabaseCopy::abandon()
{
    release();
    if (m_state == State::Copying)
        m_state = State::Failed;
}

DatabaseCopy::State DatabaseCopy::fail(const char *what, sqlite3 *db)
{
    qWarning() << "database copy:" << what << (db ? sqlite3_errmsg(db) : "");
    release();
    return m_state = State::Failed;
}

void DatabaseCopy::release()
{
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (m_copy)
        sqlite3_close(m_copy);
    m_copy = nullptr;
    // Closing ends the read transaction.
    if (m_ownSource)
        sqlite3_close(m_ownSource);
    m_ownSource = nullptr;
}
