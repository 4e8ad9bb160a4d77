#pragma once

// Adding a project with its own folder and database, and deleting one. Both
// go through projectFolderPath only, so no other path is ever made or removed.

#include <QString>

#include <functional>

// Builds the new project's database at the path; createProjectDatabase by default.
using ProjectDatabaseBuilder = std::function<bool(const QString &path)>;
// Removes a project's folder completely; removeProjectFolder by default.
using ProjectFolderRemover = std::function<bool(const QString &folder)>;

enum class ProjectAddResult {
    Added,
    EntryFailed,     // project.xml did not take the entry (or refused the name)
    FolderFailed,    // the folder could not be made fresh
    DatabaseFailed,  // the database file could not be built
};

// Names an import is moving its projects to, from before the first move until
// they are listed or removed again: a new project may not take one meanwhile,
// as making its folder afresh would remove the import's. Held as often as
// asked, compared ignoring case, as a folder is found. GUI thread only.
void holdProjectNames(const QStringList &names);
void releaseProjectNames(const QStringList &names);
bool isProjectNameHeld(const QString &name);
QStringList heldProjectNames();

// Appends the project to project.xml with the default properties, makes its
// folder afresh (a stale folder of that name is removed first) and builds its
// database there. A name an import holds is refused as an entry. A step that fails undoes what the earlier ones made. Whatever
// happened, g_cppSQLite3DB is afterwards closed on the file it addressed before,
// so no later statement lands in the new project.
ProjectAddResult addNewProject(const QString &name,
                               const ProjectDatabaseBuilder &build = ProjectDatabaseBuilder());

enum class ProjectDeleteResult {
    Deleted,
    Refused,         // not a listed project, a refused name, or the current project
    FolderLeft,      // the folder could not be removed completely; the entry stays
    EntryLeft,       // the folder is gone but project.xml could not be written
};

// Deletes a project other than the current one: first its folder, then its
// entry, so that a folder that stays half removed keeps its entry and the
// delete can be tried again.
ProjectDeleteResult deleteProject(const QString &name,
                                  const ProjectFolderRemover &remove = ProjectFolderRemover());

// Removes the folder with all it holds; a link is removed itself and never
// followed. True when nothing is left at the path; a file there is not removed.
bool removeProjectFolder(const QString &folder);
