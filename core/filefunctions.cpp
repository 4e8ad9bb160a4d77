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
