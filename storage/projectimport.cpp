#include "storage/projectimport.h"

#include "core/stephook.h"
#include "storage/importnames.h"
#include "storage/importworkspace.h"
#include "storage/projectdatabasecheck.h"
#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"
#include "storage/projectplacing.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <limits>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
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

StepHook<ImportStep, int> s_stepHook;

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
    return firstFreeProjectName(name, foldedProjectNames(taken + databaseFolderEntries()));
}

QString importSkippedLine(const QString &name, const char *why)
{
    return name + QStringLiteral(": ") + translated(why);
}

void reachedImportStep(ImportStep step, int count, const std::atomic<bool> *cancel)
{
    s_stepHook.reach(step, count, cancel);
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
    job.pieceWritten = [cancel](int pieces) { reachedImportStep(ImportStep::Unpacking, pieces, cancel); };
    if (!unpackProjects(archive, unpacked, job)) {
        if (cancelled(cancel))
            return cancelledImport(result);
        discardReceivedProjects(result);
        result.noSpace = lacksSpaceFor(job.contentBytes);
        return result;
    }
    result.unpacked = true;
    reachedImportStep(ImportStep::Unpacked, 0, cancel);
    // Folders with a name the rule refuses were never unpacked; the others still come in.
    for (const QString &name : qAsConst(job.leftOutFolders))
        result.skipped << leftOutLine(name, job);

    // The list and the database folder are read once: an archive may hold thousands of projects.
    QSet<QString> taken = foldedProjectNames(listed + databaseFolderEntries());
    int moved = 0;
    for (const QString &name : listProjectFolders(unpacked)) {
        if (cancelled(cancel))
            return cancelledImport(result);
        // A longer name would pass every check here, and its database could never be written.
        if (!projectPathsFit(name)) {
            result.skipped << importSkippedLine(name, "its name is too long for a project here");
            continue;
        }
        // Under a number from here on: its database's path is then no longer than it
        // will be under its name, and no folder of the archive is in the way of a rename.
        const QString staged = QString::number(moved++);
        const QString folder = result.workspace + QLatin1Char('/') + staged;
        if (!QDir().rename(unpacked + QLatin1Char('/') + name, folder)) {
            result.skipped << importSkippedLine(name, "it could not be moved into place");
            continue;
        }
        const QString problem = receivedProjectProblem(folder, name, cancel);
        if (cancelled(cancel))
            return cancelledImport(result);
        if (!problem.isEmpty()) {
            result.skipped << name + QStringLiteral(": ") + problem;
            continue;
        }
        const QString newName = firstFreeProjectName(name, taken);
        if (newName.isEmpty()) {
            result.skipped << importSkippedLine(name, "its name cannot be a project name");
            continue;
        }
        if (!projectPathsFit(newName)) {
            result.skipped << importSkippedLine(name, "its name is too long for a project here");
            continue;
        }
        if (newName != name && !QFile::rename(databaseFile(folder, name), databaseFile(folder, newName))) {
            result.skipped << importSkippedLine(name, "its database could not be renamed");
            continue;
        }
        taken.insert(newName.toCaseFolded());
        result.importedFrom << name;
        result.imported << newName;
        result.staged << staged;
        reachedImportStep(ImportStep::Staged, result.imported.size(), cancel);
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
    const QString prepared = result.workspace + QStringLiteral("/list");
    if (!cancelled(cancel) && writePreparedProjectList(prepared, result.listAfter))
        result.listPrepared = prepared;
    return result;
}

void setImportStepHook(const ImportStepHook &hook)
{
    s_stepHook.set(hook);
}

void listReceivedProjects(ProjectImportResult &result)
{
    if (result.imported.isEmpty() || result.workspace.isEmpty())
        return;
    ProjectPlacing placing(result);
    placing.begin();
    while (!placing.placeSome(std::numeric_limits<int>::max())) {
    }
    result = placing.finish();
}

void discardReceivedProjects(ProjectImportResult &result)
{
    if (!result.workspace.isEmpty()) {
        reachedImportStep(ImportStep::Clearing, 0, nullptr);
        // Moved out by this import a moment ago and never listed; their names are still held.
        for (const QString &name : qAsConst(result.placed))
            removeProjectFolder(projectFolderPath(name));
        forgetPlacing(result.workspace);
        reachedImportStep(ImportStep::Clearing, 1, nullptr);
        clearImportWorkspace(result.workspace);
    }
    result.placed.clear();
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
