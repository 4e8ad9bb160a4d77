#pragma once

// A fresh installation for the project pages: the application directory with
// project.xml, the current project "Home" and its database, as start-up makes
// them.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include "tests/support/nofilegrowth.h"

#include <QDir>
#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

inline bool freshInstallation()
{
    g_cppSQLite3DB.close();
    g_appDirPath = QDir::temp().filePath(QStringLiteral("app"));
    QDir(g_appDirPath).removeRecursively();
    return QDir().mkpath(g_appDirPath) && initDatabase().isEmpty();
}

// The folders in the database folder, by name.
inline QStringList projectFolders()
{
    return QDir(databaseFolderPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

inline QByteArray projectXml()
{
    QFile file(databaseFolderPath() + QStringLiteral("/project.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reads of project.xml from its making on: each open without writing, when closed. The
// opens are watched too: two like events in a row would be told as one.
class ListReads
{
public:
    ListReads()
        : m_watch(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_watch, QFile::encodeName(databaseFolderPath()).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~ListReads() { close(m_watch); }
    ListReads(const ListReads &) = delete;
    ListReads &operator=(const ListReads &) = delete;

    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((event->mask & IN_CLOSE_NOWRITE) && event->len > 0 && qstrcmp(event->name, "project.xml") == 0)
                    ++m_reads;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_reads;
    }

private:
    int m_watch;
    int m_reads = 0;
};
