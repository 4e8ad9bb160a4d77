#include "storage/projectimport.h"

#include "storage/importworkspace.h"
#include "storage/projectdatabasecheck.h"
#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStorageInfo>

#include <memory>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
}

QString skippedLine(const QString &name, const char *why)
{
    return name + QStringLiteral(": ") + translated(why);
}

// Names as a file system that ignores case compares them.
QSet<QString> foldedNames(const QStringList &names)
{
    QSet<QString> folded;
    folded.reserve(names.size());
    for (const QString &name : names)
        folded.insert(name.toCaseFolded());
    return folded;
}

QStringList databaseFolderEntries()
{
    return QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString freeName(const QString &name, const QSet<QString> &taken)
{
    // A suffix never mends a bad name ("a:b_1" is as bad), so there is nothing to count up to.
    if (!isValidProjectName(name))
        return QString();
    QString candidate = name;
    for (int n = 1; taken.contains(candidate.toCaseFolded()); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}

// Asked after a write failed: the failure came from a full disk when what was
// to be written does not fit in what is free now.
bool lacksSpaceFor(qint64 bytes)
{
    QStorageInfo disk(databaseFolderPath());
    disk.refresh();
    return disk.isValid() && disk.bytesAvailable() < bytes;
}

// SQLite plays a journal or write-ahead log found beside a database into it when
// it opens the file, and a folder's database is renamed alone: what was checked
// would not be what is opened. Only a write cut short on the sending PC leaves one.
bool holdsJournal(const QString &folder)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        for (const char *suffix : {"-journal", "-wal", "-shm"}) {
            if (entry.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

QString receivedProjectProblem(const QString &folder, const QString &name, const std::atomic<bool> *cancel)
{
    if (holdsJournal(folder))
        return translated("its database comes with a journal file");
    return projectDatabaseProblem(folder + QLatin1Char('/') + name + QStringLiteral(".db3"), true, cancel);
}

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// The hook is copied out under the lock and called outside it: a test sets it
// while an import runs, and a step may hold for as long as the test wants.
QMutex s_stepHookLock;
std::shared_ptr<const ImportStepHook> s_stepHook;

void reachedStep(ImportStep step, int count, const std::atomic<bool> *cancel)
{
    std::shared_ptr<const ImportStepHook> hook;
    {
        QMutexLocker locker(&s_stepHookLock);
        hook = s_stepHook;
    }
    if (!hook)
        return;
    const std::atomic<bool> never{false};
    (*hook)(step, count, cancel ? *cancel : never);
}

// What a stopped import tells: nothing came in, nothing stayed.
ProjectImportResult cancelledImport(ProjectImportResult &result)
{
    discardReceivedProjects(result);
    ProjectImportResult stopped;
    stopped.cancelled = true;
    return stopped;
}

QString databaseFile(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".db3");
}

// The reason for a top-level folder that unpacking left out.
QString leftOutLine(const QString &name, const UnpackJob &job)
{
    const QString shown = shownProjectName(name);
    if (!isValidProjectName(name))
        return shown + QStringLiteral(": ") + translated("its name cannot be a project name");
    if (!projectPathsFit(name))
        return shown + QStringLiteral(": ") + translated("its name is too long for a project here");
    if (job.leftOutForLength.contains(name))
        return shown + QStringLiteral(": ") + translated("it holds a file whose path is too long");
    return shown + QStringLiteral(": ") + translated("it holds a file whose name cannot be used");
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

bool hasZipSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

QStringList listProjectFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDir::Name | QDir::IgnoreCase);
}

QString freeProjectName(const QString &name, const QStringList &taken)
{
    return freeName(name, foldedNames(taken + databaseFolderEntries()));
}

ProjectImportResult stageReceivedProjects(const QString &archive, const QByteArray &projectList,
                                          const std::atomic<bool> *cancel)
{
    const QStringList listed = projectNamesIn(projectList);
    ProjectImportResult result;
    if (!hasZipSignature(archive)) {
        qWarning() << "received file is no zip archive:" << archive;
        return result;
    }
    result.workspace = makeImportWorkspace();
    if (result.workspace.isEmpty()) {
        result.noSpace = lacksSpaceFor(QFileInfo(archive).size());
        return result;
    }
    const QString unpacked = importUnpackFolder(result.workspace);
    UnpackJob job;
    job.listedProjects = listed;
    job.cancel = cancel;
    job.pieceWritten = [cancel](int pieces) { reachedStep(ImportStep::Unpacking, pieces, cancel); };
    if (!unpackProjects(archive, unpacked, job)) {
        if (cancelled(cancel))
            return cancelledImport(result);
        discardReceivedProjects(result);
        result.noSpace = lacksSpaceFor(job.contentBytes);
        return result;
    }
    result.unpacked = true;
    reachedStep(ImportStep::Unpacked, 0, cancel);
    // Folders with a name the rule refuses were never unpacked; the others still come in.
    for (const QString &name : qAsConst(job.leftOutFolders))
        result.skipped << leftOutLine(name, job);

    // The list and the database folder are read once: an archive may hold thousands of projects.
    QSet<QString> taken = foldedNames(listed + databaseFolderEntries());
    int moved = 0;
    for (const QString &name : listProjectFolders(unpacked)) {
        if (cancelled(cancel))
            return cancelledImport(result);
        // A longer name would pass every check here, and its database could never be written.
        if (!projectPathsFit(name)) {
            result.skipped << skippedLine(name, "its name is too long for a project here");
            continue;
        }
        // Under a number from here on: its database's path is then no longer than it
        // will be under its name, and no folder of the archive is in the way of a rename.
        const QString staged = QString::number(moved++);
        const QString folder = result.workspace + QLatin1Char('/') + staged;
        if (!QDir().rename(unpacked + QLatin1Char('/') + name, folder)) {
            result.skipped << skippedLine(name, "it could not be moved into place");
            continue;
        }
        const QString problem = receivedProjectProblem(folder, name, cancel);
        if (cancelled(cancel))
            return cancelledImport(result);
        if (!problem.isEmpty()) {
            result.skipped << name + QStringLiteral(": ") + problem;
            continue;
        }
        const QString newName = freeName(name, taken);
        if (newName.isEmpty()) {
            result.skipped << skippedLine(name, "its name cannot be a project name");
            continue;
        }
        if (!projectPathsFit(newName)) {
            result.skipped << skippedLine(name, "its name is too long for a project here");
            continue;
        }
        if (newName != name && !QFile::rename(databaseFile(folder, name), databaseFile(folder, newName))) {
            result.skipped << skippedLine(name, "its database could not be renamed");
            continue;
        }
        taken.insert(newName.toCaseFolded());
        result.importedFrom << name;
        result.imported << newName;
        result.staged << staged;
        reachedStep(ImportStep::Staged, result.imported.size(), cancel);
    }
    // What is left of the archive was refused; the projects wait beside it.
    QDir(unpacked).removeRecursively();
    if (result.imported.isEmpty()) {
        discardReceivedProjects(result);
        return result;
    }
    // Written out here, so that listing them is little more than a write on the GUI thread.
    result.listBefore = projectList;
    result.listAfter = projectListWithAdded(projectList, result.imported);
    return result;
}

void setImportStepHook(const ImportStepHook &hook)
{
    std::shared_ptr<const ImportStepHook> copy = hook ? std::make_shared<const ImportStepHook>(hook) : nullptr;
    QMutexLocker locker(&s_stepHookLock);
    s_stepHook.swap(copy);
}

void listReceivedProjects(ProjectImportResult &result)
{
    if (result.imported.isEmpty() || result.workspace.isEmpty())
        return;
    const QByteArray current = projectListSnapshot();
    const bool unchanged = !result.listBefore.isEmpty() && current == result.listBefore;
    // Names given meanwhile are looked for only when something changed: a project
    // listed since, or (found as a move fails) a folder made since.
    QSet<QString> taken;
    bool takenRead = false;
    const auto takenNow = [&]() -> QSet<QString> & {
        if (!takenRead) {
            taken = foldedNames(projectNamesIn(current) + databaseFolderEntries() + result.imported);
            takenRead = true;
        }
        return taken;
    };
    const QSet<QString> listedNow = unchanged ? QSet<QString>() : foldedNames(projectNamesIn(current));
    QStringList names;
    QList<QPair<QString, QString>> moves;
    for (int i = 0; i < result.imported.size(); ++i) {
        QString name = result.imported.at(i);
        if (listedNow.contains(name.toCaseFolded())) {
            name = freeName(result.importedFrom.at(i), takenNow());
            takenNow().insert(name.toCaseFolded());
        }
        names << name;
        moves.append({result.staged.at(i), name});
    }

    QStringList placed;
    QStringList placedFrom;
    QStringList placedStaged;
    const auto skipAll = [&](const char *why) {
        for (const QString &from : qAsConst(result.importedFrom))
            result.skipped << skippedLine(from, why);
    };
    // The record first: a kill while the projects move must leave them findable.
    if (!recordPlacing(result.workspace, moves)) {
        skipAll("it could not be moved into place");
        result.imported.clear();
        result.importedFrom.clear();
        result.staged.clear();
        return;
    }
    for (int i = 0; i < moves.size(); ++i) {
        const QString staged = result.workspace + QLatin1Char('/') + result.staged.at(i);
        const QString &from = result.imported.at(i);
        QString name = names.at(i);
        bool fits = projectPathsFit(name);
        bool moved = fits && placeProject(staged, from, name);
        // A folder of that name came meanwhile: the next free name, recorded before it is tried.
        while (fits && !moved && QFileInfo::exists(projectFolderPath(name))) {
            takenNow().insert(name.toCaseFolded());
            name = freeName(result.importedFrom.at(i), takenNow());
            takenNow().insert(name.toCaseFolded());
            fits = projectPathsFit(name);
            moved = fits && recordPlacingAgain(result.workspace, result.staged.at(i), name)
                && placeProject(staged, from, name);
        }
        if (!moved) {
            result.skipped << skippedLine(result.importedFrom.at(i), fits ? "it could not be moved into place"
                                                                          : "its name is too long for a project here");
            continue;
        }
        placed << name;
        placedFrom << result.importedFrom.at(i);
        placedStaged << result.staged.at(i);
    }
    reachedStep(ImportStep::Placed, placed.size(), nullptr);

    // The entries come only after their whole folders: a listed project always has its database.
    const bool asPrepared = unchanged && placed == result.imported;
    const bool listed = !placed.isEmpty()
        && ((asPrepared && replaceProjectList(result.listBefore, result.listAfter)) || addProjects(placed));
    if (listed) {
        reachedStep(ImportStep::Listed, placed.size(), nullptr);
    } else {
        // Back where they were staged; only what this import moved out a moment ago.
        for (int i = 0; i < placed.size(); ++i) {
            const QString folder = projectFolderPath(placed.at(i));
            if (!QDir().rename(folder, result.workspace + QLatin1Char('/') + placedStaged.at(i)))
                removeProjectFolder(folder);
            result.skipped << skippedLine(placedFrom.at(i), "the project list could not be written");
        }
        placed.clear();
        placedFrom.clear();
    }
    forgetPlacing(result.workspace);
    result.imported = placed;
    result.importedFrom = placedFrom;
    result.staged.clear();
}

void discardReceivedProjects(ProjectImportResult &result)
{
    if (!result.workspace.isEmpty()) {
        reachedStep(ImportStep::Clearing, 0, nullptr);
        QDir(result.workspace).removeRecursively();
    }
    result.workspace.clear();
    if (!result.staged.isEmpty()) {
        result.imported.clear();
        result.importedFrom.clear();
        result.staged.clear();
    }
}

ProjectImportResult importProjects(const QString &archive)
{
    ProjectImportResult result = stageReceivedProjects(archive, projectListSnapshot());
    listReceivedProjects(result);
    discardReceivedProjects(result);
    return result;
}
