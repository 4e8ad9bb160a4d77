#include "storage/projectimport.h"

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
#include <QDirIterator>
#include <QSet>
#include <QStorageInfo>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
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

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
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

ImportStepHook s_stepHook;

void reachedStep(int copied, const std::atomic<bool> *cancel)
{
    if (!s_stepHook)
        return;
    const std::atomic<bool> never{false};
    s_stepHook(copied, cancel ? *cancel : never);
}

// What a stopped import tells: nothing came in, nothing stayed.
ProjectImportResult cancelledImport(ProjectImportResult &result, const QString &unpacked)
{
    discardReceivedProjects(result);
    QDir(unpacked).removeRecursively();
    ProjectImportResult stopped;
    stopped.cancelled = true;
    return stopped;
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
    const QStringList folders =
        QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return freeName(name, foldedNames(taken + folders));
}

ProjectImportResult copyReceivedProjects(const QString &archive, const QByteArray &projectList,
                                         const std::atomic<bool> *cancel)
{
    const QStringList listed = projectNamesIn(projectList);
    ProjectImportResult result;
    if (!hasZipSignature(archive)) {
        qWarning() << "received file is no zip archive:" << archive;
        return result;
    }
    const QString unpacked = temporaryPath(QString());
    UnpackJob job;
    job.listedProjects = listed;
    job.cancel = cancel;
    if (!unpackProjects(archive, unpacked, job)) {
        QDir(unpacked).removeRecursively();
        if (cancelled(cancel))
            return cancelledImport(result, unpacked);
        result.noSpace = lacksSpaceFor(job.contentBytes);
        return result;
    }
    result.unpacked = true;
    reachedStep(0, cancel);
    // Folders with a name the rule refuses were never unpacked; the others still come in.
    for (const QString &name : qAsConst(job.leftOutFolders))
        result.skipped << shownProjectName(name) + QStringLiteral(": ")
                + (isValidProjectName(name) ? translated("it holds a file whose name cannot be used")
                                            : translated("its name cannot be a project name"));

    // The list and the database folder are read once: an archive may hold thousands of projects.
    QSet<QString> taken = foldedNames(
        listed
        + QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    for (const QString &name : listProjectFolders(unpacked)) {
        if (cancelled(cancel))
            return cancelledImport(result, unpacked);
        const QString source = unpacked + QLatin1Char('/') + name;
        const QString problem = receivedProjectProblem(source, name, cancel);
        if (cancelled(cancel))
            return cancelledImport(result, unpacked);
        if (!problem.isEmpty()) {
            result.skipped << name + QStringLiteral(": ") + problem;
            continue;
        }
        const QString newName = freeName(name, taken);
        if (newName.isEmpty()) {
            result.skipped << name + QStringLiteral(": ") + translated("its name cannot be a project name");
            continue;
        }
        const QString target = projectFolderPath(newName);
        // Copied under its new name straight away: renaming inside the unpack folder
        // could meet another folder of the archive that bears the new name.
        bool copied = !target.isEmpty() && copyFolder(source, target, false, cancel);
        if (copied && newName != name)
            copied = QFile::rename(target + QLatin1Char('/') + name + QStringLiteral(".db3"),
                                   target + QLatin1Char('/') + newName + QStringLiteral(".db3"));
        if (!copied) {
            removeProjectFolder(target);
            if (cancelled(cancel))
                return cancelledImport(result, unpacked);
            if (lacksSpaceFor(folderBytes(source))) {
                result.noSpace = true;
                result.skipped << name + QStringLiteral(": ") + translated("there is not enough free disk space");
            } else {
                result.skipped << name + QStringLiteral(": ") + translated("it could not be copied");
            }
            continue;
        }
        taken.insert(newName.toCaseFolded());
        result.importedFrom << name;
        result.imported << newName;
        reachedStep(result.imported.size(), cancel);
    }
    QDir(unpacked).removeRecursively();
    // Written out here, so that listing them is no more than a write on the GUI thread.
    if (!result.imported.isEmpty()) {
        result.listBefore = projectList;
        result.listAfter = projectListWithAdded(projectList, result.imported);
    }
    return result;
}

void setImportStepHook(const ImportStepHook &hook)
{
    s_stepHook = hook;
}

void listReceivedProjects(ProjectImportResult &result)
{
    // The entries come only after their whole folders: a listed project always has its database.
    if (result.imported.isEmpty() || replaceProjectList(result.listBefore, result.listAfter)
        || addProjects(result.imported))
        return;
    for (const QString &from : qAsConst(result.importedFrom))
        result.skipped << from + QStringLiteral(": ") + translated("the project list could not be written");
    discardReceivedProjects(result);
}

void discardReceivedProjects(ProjectImportResult &result)
{
    for (const QString &name : qAsConst(result.imported))
        removeProjectFolder(projectFolderPath(name));
    result.imported.clear();
    result.importedFrom.clear();
}

ProjectImportResult importProjects(const QString &archive)
{
    ProjectImportResult result = copyReceivedProjects(archive, projectListSnapshot());
    listReceivedProjects(result);
    return result;
}
