/*
 * Gives projects whose names the name rule refuses a free valid name, on disk and in the project
 * list. renameUnusableProjects goes through the stored names first and, when the list is
 * unreadable or has no usable name, through the folders too. Both passes call renameOne and share
 * `taken`, the names in use, and `tried`, the names already handled.
 */
#include "storage/unusableprojects.h"

#include "storage/projectfiles.h"
#include "storage/projectimport.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSet>

namespace {

QString renameText(const char *text)
{
    return QCoreApplication::translate("ProjectRename", text);
}

// Renames one project, its folder first and then, when it is listed, its entry;
// `taken` holds the names in use and gains the new one. The line for the user.
QString renameOne(const QString &from, bool listed, QStringList &taken, bool &renamed)
{
    // Set first, so that each failing return below reports false.
    renamed = false;
    const QString shown = shownProjectName(from);
    const QString folder = QDir::toNativeSeparators(databaseFolderPath() + QLatin1Char('/') + from);
    // An empty result means that no new name was found and counts as a failure below.
    const QString to = freeProjectName(usableProjectName(from), taken);
    // Only for failures that leave the folder under its old name, since the line tells the user to
    // look there.
    const auto failed = [&] {
        qWarning() << "project with an unusable name not renamed:" << from << "to" << to;
        return renameText("The project \"%1\" could not be renamed to \"%2\", and its name can no longer be used. "
                          "It was left as it is at %3.")
            .arg(shown, to, folder);
    };
    if (to.isEmpty() || !renameProjectFolder(from, to))
        return failed();
    if (listed && !renameProject(from, to)) {
        // The folder goes back to the name its entry still has.
        if (!renameProjectFolder(to, from)) {
            // Now folder and entry disagree, so the line gives the folder's new path instead of
            // the old one.
            qWarning() << "project folder renamed but its entry not:" << from << "to" << to;
            return renameText("The project \"%1\" could not be renamed to \"%2\" in the project list, and its name "
                              "can no longer be used. Its folder is now %3.")
                .arg(shown, to, QDir::toNativeSeparators(projectFolderPath(to)));
        }
        return failed();
    }
    qWarning() << "project with an unusable name renamed:" << from << "to" << to;
    // Without this, a later project whose old name leads to the same proposal could be given this
    // name too.
    taken << to;
    renamed = true;
    return renameText("The project \"%1\" is now called \"%2\": its old name can no longer be used as a folder "
                      "name.")
        .arg(shown, to);
}

} // namespace

QString renameUnusableProjects()
{
    QStringList stored;
    const bool readable = storedProjectNames(stored);
    // A copy, because renameOne appends to `taken` while the loop below runs over `stored`.
    QStringList taken = stored;
    QStringList lines;
    QSet<QString> tried;
    bool usable = false;
    for (const QString &name : stored) {
        if (isValidProjectName(name)) {
            usable = true;
            continue;
        }
        // The name becomes part of a path, so one that is not a safe component is left alone. A
        // name listed twice is handled once.
        if (!isSafePathComponent(name) || tried.contains(name))
            continue;
        tried.insert(name);
        bool renamed = false;
        lines << renameOne(name, true, taken, renamed);
        // One successful rename is enough to make the list usable and, if it was readable, to skip
        // the folder pass.
        usable = usable || renamed;
    }
    // The list is about to be built anew from the folders, which lists only usable names.
    if (!readable || !usable) {
        for (const QString &name : listProjectFolders(databaseFolderPath())) {
            // `tried` also keeps a project that failed in the first pass from being reported
            // twice.
            if (isValidProjectName(name) || !isSafePathComponent(name) || tried.contains(name)
                || !holdsOwnDatabase(name))
                continue;
            tried.insert(name);
            bool renamed = false;
            lines << renameOne(name, false, taken, renamed);
        }
    }
    return lines.join(QLatin1Char('\n'));
}
