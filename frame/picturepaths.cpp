#include "frame/picturepaths.h"

#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString withSuffix(const QString &name, const QString &suffix)
{
    return name.contains(suffix) ? name : name + suffix;
}

// A name from the project's rows may only name a file of its own folder.
bool isBareFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

} // namespace

bool isProjectPicture(const QString &iconName)
{
    return iconName.contains(QLatin1String("photo"));
}

QString projectPicturePath(const QString &iconName)
{
    // The name comes from the project's rows: it may only name a file of the
    // project folder itself, never reach out of it.
    if (!isBareFileName(iconName))
        return QString();
    const QString folder = projectFolderPath(currentProjectName());
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    const QString file = folder + QLatin1Char('/') + withSuffix(iconName, QStringLiteral(".png"));
    return QFile::exists(file) ? file : QString();
}

QString roomPicturePath(const QString &iconName)
{
    if (isProjectPicture(iconName))
        return projectPicturePath(iconName);
    return QCoreApplication::translate("PicturePaths", ":/myImages/jpg/room/")
        + withSuffix(iconName, QStringLiteral(".jpg"));
}

QString view3DPicturePath(const QString &iconName)
{
    if (iconName.isEmpty() || !isBareFileName(iconName))
        return QString();
    if (isProjectPicture(iconName))
        return projectPicturePath(iconName);
    return QCoreApplication::translate("PicturePaths", ":/myImages/png/3d_view/")
        + withSuffix(iconName, QStringLiteral(".png"));
}
