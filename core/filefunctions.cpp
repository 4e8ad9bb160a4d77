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
