#include "storage/projectfiles.h"

#include "core/filefunctions.h"
#include "core/globals.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"
#include "storage/projectpack.h"
#include "storage/transferlimits.h"
#include "storage/zipdirectory.h"

#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/unzip.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <memory>

namespace {

// How far an entry's name may be trusted.
enum class EntryName {
    Unsafe,   // some component could lead elsewhere ("..", a drive, a separator): the archive is refused
    Refused,  // safe, but some component is no usable name: its top-level folder is left out
    TooLong,  // safe and usable, but some component is longer than a file system takes: the same
    Usable,
};

// An entry name is a relative path. Every component must stay where it is put,
// which rules out "..", absolute paths, drive letters and backslashes that
// Windows would read as separators; a component the name rule refuses besides
// (a control character, nothing visible), or one no file system here takes,
// costs only its own project folder.
EntryName classifyEntryName(QString name)
{
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty())
        return EntryName::Unsafe;
    EntryName result = EntryName::Usable;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (!isSafePathComponent(part))
            return EntryName::Unsafe;
        if (!isValidProjectName(part))
            result = EntryName::Refused;
        else if (result == EntryName::Usable && part.toUtf8().size() > kMaxFileNameBytes)
            result = EntryName::TooLong;
    }
    return result;
}

bool isPlainEntry(const ZipEntry &entry)
{
    // Unix file type bits: only regular files and folders (or none recorded).
    const quint32 type = (entry.externalAttributes >> 16) & 0170000;
    return type == 0 || type == 0100000 || type == 0040000;
}

// The entry's name as its bytes say. The zip library decodes them through a
// text codec that takes a leading U+FEFF for a byte order mark and drops it,
// which would turn "\uFEFF/\uFEFF.db3" into an absolute path.
QString entryName(const ZipEntry &entry, QTextCodec *archiveCodec)
{
    // General purpose flag bit 11: the name is UTF-8 whatever the archive's codec.
    QTextCodec *codec = (entry.flags & 0x800) ? QTextCodec::codecForName("UTF-8") : archiveCodec;
    const std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder(QTextCodec::IgnoreHeader));
    return decoder->toUnicode(entry.name);
}

// An entry as the check found it, to be extracted.
struct CheckedEntry
{
    QString name;
    ZipEntry entry;
};

// What of a checked archive is not extracted: the top-level folders that hold
// a refused name (in the archive's order), those among them for a name or path
// too long, and refused files at the top level. Each is looked up once per
// entry, so the lookups are sets: an archive may hold thousands of them.
struct LeftOut
{
    QStringList folders;
    QSet<QString> folderSet;
    QSet<QString> tooLong;
    QSet<QString> files;

    void addFolder(const QString &folder, bool forLength)
    {
        if (forLength)
            tooLong.insert(folder);
        if (folderSet.contains(folder))
            return;
        folderSet.insert(folder);
        folders << folder;
    }

    bool contains(const CheckedEntry &checked) const
    {
        if (checked.entry.nameCut)
            return true;
        const int slash = checked.name.indexOf(QLatin1Char('/'));
        return slash < 0 ? files.contains(checked.name) : folderSet.contains(checked.name.left(slash));
    }
};

// Reads the archive's directory and checks every entry before anything is
// extracted; what may not be extracted goes to leftOut.
bool checkArchive(const QString &archive, QList<CheckedEntry> &checked, LeftOut &leftOut, qint64 &content)
{
    QList<ZipEntry> entries;
    if (!readZipDirectory(archive, entries))
        return false;
    // The codec the zip library decodes names with; the archive is not opened here.
    QTextCodec *codec = QuaZip(archive).getFileNameCodec();
    qint64 total = 0;
    // Paths as a file system that ignores case finds them: a second entry would replace the first.
    QSet<QString> paths;
    for (const ZipEntry &entry : qAsConst(entries)) {
        // Of a cut name only the top folder is known; a file at the top is left out quietly.
        const QString name = entryName(entry, codec);
        const EntryName kind = entry.nameCut && name.isEmpty() ? EntryName::TooLong : classifyEntryName(name);
        QString path = name;
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (kind == EntryName::Unsafe) {
            qWarning() << "archive refused: unsafe entry name" << name;
            return false;
        }
        if (!isPlainEntry(entry)) {
            qWarning() << "archive refused: link or special file" << name;
            return false;
        }
        if (entry.size > quint64(kMaxUnpackedBytes) || (total += qint64(entry.size)) > kMaxUnpackedBytes) {
            qWarning() << "archive refused: content larger than" << kMaxUnpackedBytes << "bytes";
            return false;
        }
        if (!entry.nameCut) {
            if (paths.contains(path.toCaseFolded())) {
                qWarning() << "archive refused: it holds the entry" << name << "twice";
                return false;
            }
            paths.insert(path.toCaseFolded());
        }
        if (kind != EntryName::Usable || entry.nameCut) {
            qWarning() << "archive entry with an unusable or overlong name left out:" << name.left(100);
            const int slash = name.indexOf(QLatin1Char('/'));
            if (slash < 0)
                leftOut.files.insert(name);
            else
                leftOut.addFolder(name.left(slash), kind == EntryName::TooLong || entry.nameCut);
        }
        checked.append({name, entry});
    }
    content = total;
    return true;
}

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Writes the zip library's current entry to the file, counting and summing
// what is written: the library compares the checksum only when the announced
// size was read whole, and a stream that ends early would pass as sound.
bool extractEntry(unzFile zip, const CheckedEntry &checked, const QString &path, QByteArray &buffer,
                  const UnpackJob &job)
{
    QFile out(path);
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    if (!out.open(QIODevice::WriteOnly)) {
        unzCloseCurrentFile(zip);
        return false;
    }
    QuaCrc32 crc;
    quint64 written = 0;
    int pieces = 0;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0) {
        if (cancelled(job.cancel) || out.write(buffer.constData(), got) != got) {
            unzCloseCurrentFile(zip);
            return false;
        }
        crc.update(QByteArray::fromRawData(buffer.constData(), got));
        written += quint64(got);
        if (job.pieceWritten)
            job.pieceWritten(++pieces);
    }
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    if (got < 0 || !closed || !out.flush())
        return false;
    if (written != checked.entry.size || crc.value() != checked.entry.crc) {
        qWarning() << "archive refused: the entry" << checked.name << "gives" << written << "bytes, not the"
                   << checked.entry.size << "it announces, or not its checksum";
        return false;
    }
    return true;
}

// Extracts every checked entry that is not left out; false at the first one
// that cannot be read whole or written. The zip library walks the directory
// once, and must find the records the check read, in the same places.
bool extractArchive(const QString &archive, const QString &folder, const QList<CheckedEntry> &checked,
                    const LeftOut &leftOut, const UnpackJob &job)
{
    // The zip library cannot open an archive without entries; there is nothing to extract.
    if (checked.isEmpty())
        return true;
    QuaZip quazip(archive);
    if (!quazip.open(QuaZip::mdUnzip))
        return false;
    unzFile zip = quazip.getUnzFile();
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry != quint64(checked.size())) {
        qWarning() << "archive refused: the zip library reads another directory:" << archive;
        return false;
    }
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    // Opening made the first entry the current one.
    for (int i = 0; i < checked.size(); ++i) {
        if (cancelled(job.cancel))
            return false;
        if ((i > 0 && unzGoToNextFile(zip) != UNZ_OK) || unzGetOffset64(zip) != checked.at(i).entry.offset) {
            qWarning() << "archive refused: the zip library reads another directory:" << archive;
            return false;
        }
        if (leftOut.contains(checked.at(i)))
            continue;
        const QString &name = checked.at(i).name;
        const QString path = QDir::cleanPath(root + name);
        // The names were checked; this only keeps a slip there from writing elsewhere.
        if (!path.startsWith(root))
            return false;
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()) || !extractEntry(zip, checked.at(i), path, buffer, job))
            return false;
    }
    return true;
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The path with the links of its existing part resolved, so that neither a link
// nor ".." hides where it leads. The part that does not exist yet is kept.
QString resolvedPath(const QString &path)
{
    QString existing = cleanAbsolute(path);
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return cleanAbsolute(path);
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = parent;
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

// The path is the folder or lies below it. Names are compared ignoring case,
// as they are where the file system ignores it.
bool isWithin(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.compare(folder, Qt::CaseInsensitive) == 0 || path.startsWith(prefix, Qt::CaseInsensitive);
}

// The unpack folder is emptied first, so it may neither be, hold nor lie in the
// database folder or a project's folder. Inside the database folder only the
// application's own temporary entries qualify: their names begin with a dot,
// which a project folder's never does.
bool isDisposableFolder(const QString &folder, const QStringList &listedProjects)
{
    if (folder.isEmpty() || QFileInfo(folder).isSymLink())
        return false;
    const QString target = resolvedPath(folder);
    const QString database = resolvedPath(databaseFolderPath());
    if (isWithin(database, target))
        return false;
    if (isWithin(target, database)
        && !target.mid(database.size() + 1).section(QLatin1Char('/'), 0, 0).startsWith(QLatin1Char('.')))
        return false;
    // A project folder may itself be a link to a folder elsewhere.
    for (const QString &name : listedProjects) {
        const QString project = resolvedPath(projectFolderPath(name));
        if (isWithin(target, project) || isWithin(project, target))
            return false;
    }
    return true;
}

} // namespace

QString databaseFolderPath()
{
    return g_appDirPath + QStringLiteral("/database");
}

QString projectFolderPath(const QString &name)
{
    if (!isValidProjectName(name)) {
        qWarning() << "refused project name:" << name;
        return QString();
    }
    return databaseFolderPath() + QLatin1Char('/') + name;
}

bool projectPathsFit(const QString &name)
{
    // SQLite's longest path, and what it appends for the journal.
    constexpr int kSqlitePathBytes = 512;
    const QByteArray journal = QByteArrayLiteral(".db3-journal");
    if (name.toUtf8().size() + journal.size() > kMaxFileNameBytes)
        return false;
    // SQLite opens the path with its links resolved; an import asks once per project.
    thread_local QString asked;
    thread_local QString resolved;
    if (asked != databaseFolderPath() || resolved.isEmpty()) {
        asked = databaseFolderPath();
        resolved = QFileInfo(asked).canonicalFilePath();
    }
    const QString folder = resolved.isEmpty() ? cleanAbsolute(asked) : resolved;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name + QLatin1Char('/') + name);
    return path.size() + journal.size() <= kSqlitePathBytes;
}

QString temporaryPath(const QString &suffix)
{
    const QString folder = databaseFolderPath() + QStringLiteral("/.transfer-");
    QString path;
    do {
        path = folder + randomTemporaryId() + suffix;
    } while (QFileInfo::exists(path));
    return path;
}

QString randomTemporaryId()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

bool isTemporaryTransferName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.transfer-[0-9a-f]{16}(\\.zip)?$"));
    return pattern.match(name).hasMatch();
}

void removeProjectPicture(const QString &name)
{
    QString file = name;
    if (!file.contains(QStringLiteral(".png")))
        file += QStringLiteral(".png");
    if (!isValidProjectName(file)) {
        qWarning() << "refused picture name:" << name;
        return;
    }
    QString project;
    if (!currentProjectName(project))
        return;
    const QString folder = projectFolderPath(project);
    if (QDir(folder).exists() && QFile::exists(folder + QLatin1Char('/') + file))
        QFile::remove(folder + QLatin1Char('/') + file);
}

bool copyFolder(const QString &source, const QString &destination, bool overwrite, const std::atomic<bool> *cancel)
{
    const QDir from(source);
    if (source.isEmpty() || !from.exists())
        return false;
    if (!QDir(destination).exists() && !QDir().mkdir(destination))
        return false;
    // Links are left out: one pointing at its own parent would never end, and
    // one pointing elsewhere would copy what is not the project's.
    const QFileInfoList entries = from.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (cancelled(cancel))
            return false;
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        const bool copied = entry.isDir()
            ? copyFolder(entry.absoluteFilePath(), target, overwrite, cancel)
            : copyFile(entry.absoluteFilePath(), target, overwrite);
        if (!copied)
            return false;
    }
    return true;
}

bool packProjects(const QStringList &names, const QString &archive)
{
    ProjectPackJob job;
    for (const QString &name : names) {
        if (!isValidProjectName(name)) {
            qWarning() << "refused project name:" << name;
            return false;
        }
        if (!job.names.contains(name))
            job.names << name;
    }
    if (archive.isEmpty())
        return false;
    // A transfer's dot name: no project's folder, and swept by the next start when a
    // kill leaves it behind.
    const QString work = temporaryPath(QString());
    if (!QDir().mkdir(work)) {
        qWarning() << "cannot create a pack folder:" << work;
        return false;
    }
    job.archive = archive;
    job.workFolder = work;
    // Nothing writes meanwhile: the calling thread is the one that would.
    const bool packed = writeProjectArchive(job);
    QDir(work).removeRecursively();
    return packed;
}

bool unpackProjects(const QString &archive, const QString &folder, QStringList *leftOutFolders)
{
    UnpackJob job;
    job.listedProjects = projectNames();
    const bool unpacked = unpackProjects(archive, folder, job);
    if (unpacked && leftOutFolders)
        *leftOutFolders = job.leftOutFolders;
    return unpacked;
}

bool unpackProjects(const QString &archive, const QString &folder, UnpackJob &job)
{
    job.leftOutFolders.clear();
    job.leftOutForLength.clear();
    job.contentBytes = 0;
    if (!QFileInfo(archive).isFile())
        return false;
    if (!isDisposableFolder(folder, job.listedProjects)) {
        qWarning() << "refused unpack folder:" << folder;
        return false;
    }
    QList<CheckedEntry> checked;
    LeftOut leftOut;
    if (!checkArchive(archive, checked, leftOut, job.contentBytes))
        return false;
    QDir(folder).removeRecursively();
    if (!QDir().mkdir(folder)) {
        qWarning() << "cannot create unpack folder:" << folder;
        return false;
    }
    if (!extractArchive(archive, folder, checked, leftOut, job)) {
        if (!cancelled(job.cancel))
            qWarning() << "archive extracted incompletely:" << archive;
        // Half an import is worse than none: the folder made here goes again.
        QDir(folder).removeRecursively();
        return false;
    }
    job.leftOutFolders = leftOut.folders;
    job.leftOutForLength = leftOut.tooLong;
    return true;
}

bool renameProjectFolder(const QString &from, const QString &to)
{
    if (!isSafePathComponent(from) || !isSafePathComponent(to)) {
        qWarning() << "refused project rename:" << from << "to" << to;
        return false;
    }
    const QString source = databaseFolderPath() + QLatin1Char('/') + from;
    const QString target = databaseFolderPath() + QLatin1Char('/') + to;
    const QFileInfo folder(source);
    if (!folder.exists() && !folder.isSymLink())
        return true;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        qWarning() << "project folder not renamed, the name is taken:" << to;
        return false;
    }
    // Moving a folder that is also a listed project's would take that project along.
    for (const QString &name : projectNames()) {
        if (QFileInfo(projectFolderPath(name)) == folder) {
            qWarning() << "project folder not renamed, it is also the folder of" << name;
            return false;
        }
    }
    // The journals go with the database: one left behind would no longer be played back.
    QList<QPair<QString, QString>> moved;
    const auto undo = [&moved] {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            QFile::rename(it->second, it->first);
    };
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = source + QLatin1Char('/') + from + QStringLiteral(".db3") + suffix;
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
            continue;
        const QString renamed = source + QLatin1Char('/') + to + QStringLiteral(".db3") + suffix;
        if (!QFile::rename(file, renamed)) {
            qWarning() << "project database not renamed:" << file << "to" << renamed;
            undo();
            return false;
        }
        moved.append({file, renamed});
    }
    if (!QDir().rename(source, target)) {
        qWarning() << "project folder not renamed:" << source << "to" << target;
        undo();
        return false;
    }
    return true;
}

void clearFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}
