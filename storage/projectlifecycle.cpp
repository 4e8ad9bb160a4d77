#include "storage/projectlifecycle.h"

#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Puts the connection back on the file it addressed when the work began.
class ConnectionKeeper
{
public:
    ConnectionKeeper()
        : m_path(g_cppSQLite3DB.databaseName())
    {
    }
    ~ConnectionKeeper()
    {
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(m_path);
    }

private:
    QString m_path;
};

QHash<QString, int> &heldNames()
{
    static QHash<QString, int> names;
    return names;
}

} // namespace

void holdProjectNames(const QStringList &names)
{
    for (const QString &name : names)
        ++heldNames()[name.toCaseFolded()];
}

void releaseProjectNames(const QStringList &names)
{
    for (const QString &name : names) {
        const auto it = heldNames().find(name.toCaseFolded());
        if (it != heldNames().end() && --it.value() <= 0)
            heldNames().erase(it);
    }
}

bool isProjectNameHeld(const QString &name)
{
    return heldNames().contains(name.toCaseFolded());
}

QStringList heldProjectNames()
{
    return heldNames().keys();
}

bool removeProjectFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(folder);
    if (info.isDir())
        QDir(folder).removeRecursively();
    return !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink();
}

ProjectAddResult addNewProject(const QString &name, const ProjectDatabaseBuilder &build)
{
    const ConnectionKeeper keeper;
    const QString folder = projectFolderPath(name);
    if (folder.isEmpty() || isProjectNameHeld(name) || !addProject(name))
        return ProjectAddResult::EntryFailed;

    // A folder of that name left from before (a delete that failed half way)
    // belongs to no listed project: addProject has refused every listed name.
    if (!removeProjectFolder(folder) || !QDir().mkdir(folder)) {
        qWarning().noquote() << "Error: the project folder could not be made:" << folder;
        removeProject(name);
        return ProjectAddResult::FolderFailed;
    }

    const QString path = projectDatabasePath(name);
    const bool built = build ? build(path) : createProjectDatabase(path);
    if (!built) {
        qWarning().noquote() << "Error: the project database could not be built:" << path;
        g_cppSQLite3DB.close();
        removeProjectFolder(folder);
        removeProject(name);
        return ProjectAddResult::DatabaseFailed;
    }
    return ProjectAddResult::Added;
}

ProjectDeleteResult deleteProject(const QString &name, const ProjectFolderRemover &remove)
{
    const QString folder = projectFolderPath(name);
    if (folder.isEmpty())
        return ProjectDeleteResult::Refused;
    // One read of the list for the checks and the entry: with thousands of
    // projects each read costs the window tens of milliseconds.
    ProjectDeleteResult result = ProjectDeleteResult::Refused;
    const bool removed = removeProject(name, [&](const QStringList &listed, const QString &current) {
        if (!listed.contains(name) || current.isEmpty())
            return false;
        // Where case is ignored, or through a link, two names may reach one folder.
        const QString currentFolder = projectFolderPath(current);
        if (name == current || (QFileInfo::exists(folder) && QFileInfo(folder) == QFileInfo(currentFolder))) {
            qWarning().noquote() << "Refused to delete the current project's folder:" << name;
            return false;
        }
        if (!(remove ? remove(folder) : removeProjectFolder(folder))) {
            qWarning().noquote() << "Error: the project folder could not be removed completely:" << folder;
            result = ProjectDeleteResult::FolderLeft;
            return false;
        }
        result = ProjectDeleteResult::EntryLeft;
        return true;
    });
    return removed ? ProjectDeleteResult::Deleted : result;
}
