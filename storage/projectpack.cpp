#include "storage/projectpack.h"

#include "core/stephook.h"
#include "storage/databasecopy.h"
#include "storage/projectfiles.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What is read, compressed and written at a time, and the pages of a database copied at a time.
constexpr qint64 kPackPieceBytes = 1024 * 1024;
constexpr int kPackPagesPerStep = 256;

StepHook<int> s_packHook;

bool isJournalOf(const QString &file, const QString &database)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        if (file == database + QLatin1String(suffix))
            return true;
    }
    return false;
}

// The state of one pack on its thread.
struct Packer
{
    const ProjectPackJob &job;
    QuaZip &zip;
    QByteArray buffer = QByteArray(int(kPackPieceBytes), Qt::Uninitialized);
    int entries = 0;

    bool cancelled() const { return job.cancel && job.cancel->load(std::memory_order_relaxed); }

    void entryWritten()
    {
        ++entries;
        s_packHook.reach(entries, job.cancel);
    }

    // A folder entry, stored, as the zip library's own packing writes one.
    bool addFolderEntry(const QString &entry, const QString &folder)
    {
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry, folder), nullptr, 0, 0)) {
            qWarning() << "pack: cannot add" << entry << "to the archive";
            return false;
        }
        out.close();
        entryWritten();
        return out.getZipError() == ZIP_OK;
    }

    bool addFile(const QString &entry, const QString &path)
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning() << "pack: cannot read" << path << in.errorString();
            return false;
        }
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry, path))) {
            qWarning() << "pack: cannot add" << entry << "to the archive";
            return false;
        }
        qint64 got = 0;
        while ((got = in.read(buffer.data(), buffer.size())) > 0) {
            if (cancelled() || out.write(buffer.constData(), got) != got)
                return false;
        }
        out.close();
        if (got < 0 || out.getZipError() != ZIP_OK) {
            qWarning() << "pack: cannot pack" << path;
            return false;
        }
        entryWritten();
        return true;
    }

    // The project's database as of one moment: its copy made beforehand, or one made
    // now; a file that is no database goes in as it is.
    bool addDatabase(const QString &name, const QString &entry, const QString &path)
    {
        // A copy goes as soon as it is packed: here, off the GUI thread, however large it is.
        QString copy = job.databaseCopies.value(name);
        if (!copy.isEmpty()) {
            const bool added = addFile(entry, copy);
            QFile::remove(copy);
            return added;
        }
        copy = packedDatabaseCopyPath(job.workFolder, name);
        DatabaseCopy database;
        DatabaseCopy::State state = database.begin(path, copy, job.cancel);
        while (state == DatabaseCopy::State::Copying && !cancelled())
            state = database.step(kPackPagesPerStep);
        database.abandon();
        bool added = false;
        if (state == DatabaseCopy::State::Done)
            added = addFile(entry, copy);
        else if (state == DatabaseCopy::State::NotADatabase)
            added = addFile(entry, path);
        QFile::remove(copy);
        return added;
    }

    bool addFolder(const QString &folder, const QString &entry, const QString &project)
    {
        if (cancelled() || !addFolderEntry(entry + QLatin1Char('/'), folder))
            return false;
        // Links are left out, as in a copy of the folder: one could loop, or reach what is not the project's.
        const QDir dir(folder);
        const QDir::Filters kinds = QDir::NoDotAndDotDot | QDir::NoSymLinks;
        for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | kinds, QDir::Name | QDir::IgnoreCase)) {
            if (!addFolder(sub.absoluteFilePath(), entry + QLatin1Char('/') + sub.fileName(), QString()))
                return false;
        }
        const QString database = project.isEmpty() ? QString() : project + QStringLiteral(".db3");
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files | kinds, QDir::Name | QDir::IgnoreCase)) {
            if (cancelled())
                return false;
            const QString name = file.fileName();
            const QString fileEntry = entry + QLatin1Char('/') + name;
            // A copy made by SQLite is whole by itself: a journal beside it would be played back into it.
            if (!database.isEmpty() && isJournalOf(name, database))
                continue;
            const bool added = name == database ? addDatabase(project, fileEntry, file.absoluteFilePath())
                                                : addFile(fileEntry, file.absoluteFilePath());
            if (!added)
                return false;
        }
        return true;
    }
};

} // namespace

QString packedDatabaseCopyPath(const QString &workFolder, const QString &name)
{
    return workFolder + QLatin1Char('/') + name + QStringLiteral(".db3");
}

void setPackStepHook(const PackStepHook &hook)
{
    s_packHook.set(hook);
}

bool writeProjectArchive(const ProjectPackJob &job)
{
    QuaZip zip(job.archive);
    if (job.archive.isEmpty() || !zip.open(QuaZip::mdCreate)) {
        qWarning() << "pack: cannot create the archive" << job.archive;
        return false;
    }
    Packer packer{job, zip};
    bool packed = true;
    for (const QString &name : job.names) {
        const QString folder = projectFolderPath(name);
        if (folder.isEmpty() || !QDir(folder).exists())
            continue;
        packed = packer.addFolder(folder, name, name);
        if (!packed)
            break;
    }
    zip.close();
    packed = packed && !packer.cancelled() && zip.getZipError() == ZIP_OK;
    if (!packed)
        QFile::remove(job.archive);
    return packed;
}
