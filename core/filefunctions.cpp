#include "core/filefunctions.h"

#include <QFile>

bool copyFile(const QString &source, QString destination, bool overwrite)
{
    destination.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == destination)
        return true;
    if (!QFile::exists(source))
        return false;
    if (overwrite && QFile::exists(destination))
        QFile::remove(destination);
    if (!QFile::copy(source, destination))
        return false;
    // Files copied out of the resources arrive read-only; the copy is the user's to manage.
    QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    return true;
}

FileReplacement replaceFile(const QString &source, const QString &target, const std::function<bool()> &commit)
{
    const QString aside = target + QStringLiteral(".old");
    const bool hadOld = QFile::exists(target);
    if (hadOld) {
        // A leftover of an earlier run that could not put its file back is older still.
        QFile::remove(aside);
        if (!QFile::rename(target, aside))
            return FileReplacement::NotMoved;
    }
    const auto putBackOld = [&] { return !hadOld || QFile::rename(aside, target); };
    if (!QFile::rename(source, target))
        return putBackOld() ? FileReplacement::NotMoved : FileReplacement::NotRestored;
    if (!commit()) {
        const bool newBack = QFile::rename(target, source);
        return newBack && putBackOld() ? FileReplacement::CommitFailed : FileReplacement::NotRestored;
    }
    if (hadOld)
        QFile::remove(aside);
    return FileReplacement::Replaced;
}

QString storePictureWithRow(const QString &folder, const QString &draftFile, const QString &pictureFile,
                            const std::function<bool()> &commit, const QString &what)
{
    FileReplacement outcome = FileReplacement::NotMoved;
    if (draftFile.isEmpty())
        outcome = commit() ? FileReplacement::Replaced : FileReplacement::CommitFailed;
    else if (!folder.isEmpty())
        outcome = replaceFile(folder + QLatin1Char('/') + draftFile, folder + QLatin1Char('/') + pictureFile, commit);
    switch (outcome) {
    case FileReplacement::Replaced:
        return QString();
    case FileReplacement::NotMoved:
        return QStringLiteral("The picture cannot be stored; nothing was saved, please choose the picture again");
    case FileReplacement::CommitFailed:
        return QStringLiteral("The %1 could not be saved; nothing was changed").arg(what);
    case FileReplacement::NotRestored:
        break;
    }
    return QStringLiteral("The %1 could not be saved, and its old picture is left as %2.old in the project folder")
        .arg(what, pictureFile);
}
