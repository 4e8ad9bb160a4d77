#include "storage/importnames.h"

#include "storage/projectfiles.h"
#include "storage/projectname.h"

#include <QDir>

QSet<QString> foldedProjectNames(const QStringList &names)
{
    QSet<QString> folded;
    folded.reserve(names.size());
    for (const QString &name : names)
        folded.insert(name.toCaseFolded());
    return folded;
}

QStringList databaseFolderEntries()
{
    return QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString firstFreeProjectName(const QString &name, const QSet<QString> &taken)
{
    // A suffix never mends a bad name ("a:b_1" is as bad), so there is nothing to count up to.
    if (!isValidProjectName(name))
        return QString();
    QString candidate = name;
    for (int n = 1; taken.contains(candidate.toCaseFolded()); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}
