#include "storage/importworkspace.h"

#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kPlacing = QStringLiteral("placing");

QString placingPath(const QString &workspace)
{
    return workspace + QLatin1Char('/') + kPlacing;
}

QByteArray placingLine(const QString &staged, const QString &name)
{
    return (staged + QLatin1Char('/') + name).toUtf8() + '\n';
}

// The moves a record names, the later line for a folder counting. A line that is
// not a number and a valid project name was not written here and names nothing.
QHash<QString, QString> readPlacing(const QString &workspace)
{
    QHash<QString, QString> moves;
    QFile file(placingPath(workspace));
    if (!file.open(QIODevice::ReadOnly))
        return moves;
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const int slash = text.indexOf(QLatin1Char('/'));
        const QString staged = text.left(slash);
        const QString name = text.mid(slash + 1);
        if (slash > 0 && number.match(staged).hasMatch() && isValidProjectName(name))
            moves.insert(staged, name);
    }
    return moves;
}

// Takes back the projects an import moved to their names but did not get listed:
// a folder that left the workspace went to the name its record gives, and a name
// project.xml does not hold was never listed.
void takeBackUnlisted(const QString &workspace, const QStringList &listed)
{
    const QHash<QString, QString> moves = readPlacing(workspace);
    const QSet<QString> names(listed.cbegin(), listed.cend());
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        const QFileInfo staged(workspace + QLatin1Char('/') + it.key());
        if (staged.exists() || staged.isSymLink() || names.contains(it.value()))
            continue;
        const QString folder = projectFolderPath(it.value());
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            continue;
        qWarning() << "project of an import cut short, never listed, removed:" << it.value();
        removeProjectFolder(folder);
    }
}

} // namespace

QString makeImportWorkspace()
{
    const QString path = databaseFolderPath() + QStringLiteral("/.import-") + randomTemporaryId();
    if (!QDir().mkdir(path)) {
        qWarning() << "cannot make the import's folder:" << path;
        return QString();
    }
    return path;
}

QString importUnpackFolder(const QString &workspace)
{
    return workspace + QStringLiteral("/unpacked");
}

bool isImportWorkspaceName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.import-[0-9a-f]{16}$"));
    return pattern.match(name).hasMatch();
}

bool recordPlacing(const QString &workspace, const QList<QPair<QString, QString>> &moves)
{
    QByteArray text;
    for (const auto &move : moves)
        text += placingLine(move.first, move.second);
    // Whole or not at all: a record cut short would leave moved projects unnamed. Written
    // aside and renamed, without waiting for the disk: the moves that follow are
    // metadata the file system orders after it, and a wait here would hold the window
    // for as long as the import's own writes take to reach the disk.
    const QString part = placingPath(workspace) + QStringLiteral(".part");
    QFile file(part);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()
        && file.flush();
    file.close();
    return written && QFile::rename(part, placingPath(workspace));
}

bool recordPlacingAgain(const QString &workspace, const QString &staged, const QString &name)
{
    QFile file(placingPath(workspace));
    const QByteArray line = placingLine(staged, name);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size() && file.flush();
}

void forgetPlacing(const QString &workspace)
{
    QFile::remove(placingPath(workspace));
}

void clearImportWorkspace(const QString &workspace)
{
    // The record before the folders it names: a clear cut short must not leave it naming
    // a staged folder that is gone, which the next start would take for one moved to its
    // name, and then remove a folder of that name that someone else made.
    forgetPlacing(workspace);
    QDir(workspace).removeRecursively();
}

void sweepUnfinishedImports()
{
    const QString database = databaseFolderPath();
    const QFileInfoList entries =
        QDir(database).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList listed;
    bool readable = false;
    bool read = false;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink())
            continue;
        if (isTemporaryTransferName(name)) {
            qWarning() << "transfer file of a run cut short removed:" << name;
            if (entry.isDir())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
            continue;
        }
        if (!entry.isDir() || !isImportWorkspaceName(name))
            continue;
        if (!read) {
            readable = storedProjectNames(listed);
            read = true;
        }
        qWarning() << "folder of an import cut short removed:" << name;
        // Without the list nothing tells a listed project from one that is not: all stay.
        if (readable)
            takeBackUnlisted(entry.absoluteFilePath(), listed);
        clearImportWorkspace(entry.absoluteFilePath());
    }
}
