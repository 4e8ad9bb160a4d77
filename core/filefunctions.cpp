#include "core/filefunctions.h"

#include <QFile>
#include <QFileInfo>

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

namespace {

// `target` + ".old", or ".old.1", ".old.2" ... when that is taken: an old file set
// aside by an earlier failed save is the user's, told where it is.
QString freeAsideName(const QString &target)
{
    const QString aside = target + QStringLiteral(".old");
    QString name = aside;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = aside + QLatin1Char('.') + QString::number(n);
    return name;
}

} // namespace

FileReplacement replaceFile(const QString &source, const QString &target, const std::function<bool()> &commit,
                            QString *keptAs)
{
    const bool hadOld = QFile::exists(target);
    const QString aside = hadOld ? freeAsideName(target) : QString();
    // rename() never replaces a file, so nothing set aside before is lost.
    if (hadOld && !QFile::rename(target, aside))
        return FileReplacement::NotMoved;
    const auto putBackOld = [&] { return !hadOld || QFile::rename(aside, target); };
    const auto notRestored = [&] {
        if (keptAs && hadOld && QFile::exists(aside))
            *keptAs = aside;
        return FileReplacement::NotRestored;
    };
    if (!QFile::rename(source, target))
        return putBackOld() ? FileReplacement::NotMoved : notRestored();
    if (!commit()) {
        const bool newBack = QFile::rename(target, source);
        return newBack && putBackOld() ? FileReplacement::CommitFailed : notRestored();
    }
    if (hadOld)
        QFile::remove(aside);
    return FileReplacement::Replaced;
}

QString storePictureWithRow(const QString &folder, const QString &draftFile, const QString &pictureFile,
                            const std::function<bool()> &commit, const QString &what)
{
    FileReplacement outcome = FileReplacement::NotMoved;
    QString keptAs;
    if (draftFile.isEmpty())
        outcome = commit() ? FileReplacement::Replaced : FileReplacement::CommitFailed;
    else if (!folder.isEmpty())
        outcome = replaceFile(folder + QLatin1Char('/') + draftFile, folder + QLatin1Char('/') + pictureFile, commit,
                              &keptAs);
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
    // Without an old picture only the new file stayed at its name, which the row does not name.
    if (keptAs.isEmpty())
        return QStringLiteral("The %1 could not be saved; nothing was changed").arg(what);
    return QStringLiteral("The %1 could not be saved, and its old picture is left as %2 in the project folder")
        .arg(what, QFileInfo(keptAs).fileName());
}
