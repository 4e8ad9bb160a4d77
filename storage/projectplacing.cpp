#include "storage/projectplacing.h"

#include "storage/importnames.h"
#include "storage/importworkspace.h"
#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString databaseFile(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".db3");
}

// Moves one staged project to its name, first its database; false, with
// nothing moved, when either does not go.
bool placeProject(const QString &staged, const QString &from, const QString &name)
{
    if (from != name && !QFile::rename(databaseFile(staged, from), databaseFile(staged, name)))
        return false;
    // Never onto anything that is there: the rename refuses an existing target.
    if (QDir().rename(staged, projectFolderPath(name)))
        return true;
    if (from != name)
        QFile::rename(databaseFile(staged, name), databaseFile(staged, from));
    return false;
}

} // namespace

ProjectPlacing::ProjectPlacing(const ProjectImportResult &staged)
    : m_result(staged)
{
}

QSet<QString> &ProjectPlacing::takenNow()
{
    // Read only when something changed: a project listed since, a name held, a folder made.
    if (!m_takenRead) {
        m_taken = foldedProjectNames(projectNamesIn(m_current) + databaseFolderEntries() + heldProjectNames()
                                     + m_result.imported + m_names);
        m_takenRead = true;
    }
    return m_taken;
}

void ProjectPlacing::hold(const QString &name)
{
    holdProjectNames({name});
    m_held << name;
    takenNow().insert(name.toCaseFolded());
}

void ProjectPlacing::begin()
{
    m_current = projectListSnapshot();
    const bool unchanged = !m_result.listBefore.isEmpty() && m_current == m_result.listBefore;
    const QSet<QString> listedNow = unchanged ? QSet<QString>() : foldedProjectNames(projectNamesIn(m_current));
    QList<QPair<QString, QString>> moves;
    for (int i = 0; i < m_result.imported.size(); ++i) {
        QString name = m_result.imported.at(i);
        if (listedNow.contains(name.toCaseFolded()) || isProjectNameHeld(name)) {
            name = firstFreeProjectName(m_result.importedFrom.at(i), takenNow());
            takenNow().insert(name.toCaseFolded());
        }
        m_names << name;
        moves.append({m_result.staged.at(i), name});
    }
    holdProjectNames(m_names);
    m_held = m_names;
    // The record first: a kill while the projects move must leave them findable.
    m_recorded = recordPlacing(m_result.workspace, moves);
    if (!m_recorded) {
        for (const QString &from : qAsConst(m_result.importedFrom))
            m_result.skipped << importSkippedLine(from, "it could not be moved into place");
        m_next = m_names.size();
    }
}

bool ProjectPlacing::placeSome(int count)
{
    for (; m_next < m_names.size() && count > 0; ++m_next, --count) {
        const int i = m_next;
        const QString staged = m_result.workspace + QLatin1Char('/') + m_result.staged.at(i);
        const QString &from = m_result.imported.at(i);
        QString name = m_names.at(i);
        bool fits = projectPathsFit(name);
        bool moved = fits && placeProject(staged, from, name);
        // A folder of that name came meanwhile: the next free name, recorded before it is tried.
        while (fits && !moved && QFileInfo::exists(projectFolderPath(name))) {
            takenNow().insert(name.toCaseFolded());
            name = firstFreeProjectName(m_result.importedFrom.at(i), takenNow());
            hold(name);
            fits = projectPathsFit(name);
            moved = fits && recordPlacingAgain(m_result.workspace, m_result.staged.at(i), name)
                && placeProject(staged, from, name);
        }
        if (!moved) {
            m_result.skipped << importSkippedLine(m_result.importedFrom.at(i),
                                                  fits ? "it could not be moved into place"
                                                       : "its name is too long for a project here");
            continue;
        }
        m_placed << name;
        m_placedFrom << m_result.importedFrom.at(i);
        m_placedStaged << m_result.staged.at(i);
    }
    return m_next == m_names.size();
}

ProjectImportResult ProjectPlacing::finish()
{
    reachedImportStep(ImportStep::Placed, m_placed.size(), nullptr);
    // The entries come only after their whole folders: a listed project always has its database.
    const bool asPrepared = m_current == m_result.listBefore && m_placed == m_result.imported;
    const bool listed = !m_placed.isEmpty()
        && ((asPrepared
             && (replaceProjectListWithFile(m_result.listBefore, m_result.listPrepared)
                 || replaceProjectList(m_result.listBefore, m_result.listAfter)))
            || addProjects(m_placed));
    if (listed) {
        reachedImportStep(ImportStep::Listed, m_placed.size(), nullptr);
    } else {
        // Back where they were staged; only what this import moved out a moment ago.
        for (int i = 0; i < m_placed.size(); ++i) {
            const QString folder = projectFolderPath(m_placed.at(i));
            if (!QDir().rename(folder, m_result.workspace + QLatin1Char('/') + m_placedStaged.at(i)))
                removeProjectFolder(folder);
            m_result.skipped << importSkippedLine(m_placedFrom.at(i), "the project list could not be written");
        }
        m_placed.clear();
        m_placedFrom.clear();
    }
    if (m_recorded)
        forgetPlacing(m_result.workspace);
    releaseProjectNames(m_held);
    m_held.clear();
    ProjectImportResult result = m_result;
    result.imported = m_placed;
    result.importedFrom = m_placedFrom;
    result.staged.clear();
    return result;
}

ProjectImportResult ProjectPlacing::abandon()
{
    ProjectImportResult result = m_result;
    result.placed = m_placed;
    return result;
}
