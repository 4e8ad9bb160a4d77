#pragma once

// Project folders and archives for the transfer tests, built from the current
// project's database (a sound project database of this system).

#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectimportrun.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/sqlitetool.h"

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QRandomGenerator>
#include <QTemporaryDir>

// What a folder of a test archive holds.
enum class FolderKind {
    Project,     // "<name>.db3", a project database with the room "<name> room", and a picture
    NoDatabase,  // only a picture
    Garbage,     // "<name>.db3" holding text
    Crowded,     // a Project that also holds "<name>_1.db3", where a renamed database would go
};
Q_DECLARE_METATYPE(FolderKind)

// A copy of Home's database with one room named after the project.
inline bool writeProjectFolder(const QString &folder, const QString &name, FolderKind kind,
                               QString room = QString())
{
    if (room.isEmpty())
        room = name + QStringLiteral(" room");
    if (!QDir().mkpath(folder))
        return false;
    QFile picture(folder + QStringLiteral("/photo_Room_1.png"));
    if (!picture.open(QIODevice::WriteOnly) || picture.write("png") != 3)
        return false;
    picture.close();
    const QString database = folder + QLatin1Char('/') + name + QStringLiteral(".db3");
    switch (kind) {
    case FolderKind::NoDatabase:
        return true;
    case FolderKind::Garbage: {
        QFile file(database);
        return file.open(QIODevice::WriteOnly) && file.write("not a database at all") > 0;
    }
    case FolderKind::Crowded: {
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral("_1.db3"));
        if (!file.open(QIODevice::WriteOnly) || file.write("old copy") <= 0)
            return false;
        break;
    }
    case FolderKind::Project:
        break;
    }
    g_cppSQLite3DB.close();
    return QFile::copy(projectDatabasePath(QStringLiteral("Home")), database)
        && sqliteRun(database, QStringLiteral("delete from tbl_room; insert into tbl_room(room_name,icon_name,room_id,"
                                              "floor_id,region_id) values('%1','room_1',1,1,1);")
                                   .arg(room));
}

// A zip with one top-level folder per entry, as packProjects makes it.
inline bool writeArchive(const QString &zip, const QList<QPair<QString, FolderKind>> &folders)
{
    QTemporaryDir content;
    for (const auto &folder : folders) {
        if (!writeProjectFolder(content.filePath(folder.first), folder.first, folder.second))
            return false;
    }
    return JlCompress::compressDir(zip, content.path(), true);
}

// An archive of one project whose picture holds `pictureBytes` zero bytes after its
// database: zeros compress, so a picture of 1,000,000,000 bytes makes an archive of about 1 MB.
inline bool writeArchiveWithLargePicture(const QString &zip, const QString &name, qint64 pictureBytes)
{
    QTemporaryDir content;
    const QString folder = content.filePath(name);
    QFile database(folder + QLatin1Char('/') + name + QStringLiteral(".db3"));
    if (!writeProjectFolder(folder, name, FolderKind::Project) || !database.open(QIODevice::ReadOnly))
        return false;
    QuaZip archive(zip);
    if (!archive.open(QuaZip::mdCreate))
        return false;
    QuaZipFile out(&archive);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name + QLatin1Char('/') + database.fileName().section('/', -1)))
        || out.write(database.readAll()) != database.size())
        return false;
    out.close();
    const QByteArray zeros(1 << 20, '\0');
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name + QStringLiteral("/photo_Room_1.png")), nullptr, 0,
                  Z_DEFLATED, Z_BEST_COMPRESSION))
        return false;
    for (qint64 left = pictureBytes; left > 0; left -= zeros.size()) {
        const qint64 piece = qMin<qint64>(left, zeros.size());
        if (out.write(zeros.constData(), piece) != piece)
            return false;
    }
    out.close();
    archive.close();
    return out.getZipError() == ZIP_OK && archive.getZipError() == ZIP_OK;
}

// The room a project's database holds.
inline QString roomOf(const QString &name)
{
    return sqliteRead(projectDatabasePath(name), QStringLiteral("select room_name from tbl_room"));
}

// What the transfer left in the database folder besides the projects, once what
// a stopped or ended import removes on a thread of its own is gone.
inline QStringList transferLeftovers()
{
    ProjectImportRun::waitForBackgroundWork();
    return QDir(databaseFolderPath()).entryList(
        {QStringLiteral(".transfer-*"), QStringLiteral(".import-*")},
        QDir::AllEntries | QDir::Hidden);
}

// Random bytes as a picture in a project folder: they do not compress, so an archive
// of the project is at least this large.
inline bool addIncompressiblePicture(const QString &folder, qint64 bytes)
{
    QFile picture(folder + QStringLiteral("/photo_Room_9.png"));
    if (!picture.open(QIODevice::WriteOnly))
        return false;
    QVector<quint32> words(256 * 1024);
    for (qint64 written = 0; written < bytes;) {
        QRandomGenerator::global()->fillRange(words.data(), words.size());
        const qint64 piece = qMin<qint64>(bytes - written, words.size() * sizeof(quint32));
        if (picture.write(reinterpret_cast<const char *>(words.constData()), piece) != piece)
            return false;
        written += piece;
    }
    return true;
}
