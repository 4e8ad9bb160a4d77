#include "storage/projectimport.h"

#include "storage/projectfiles.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
}

bool containsIgnoringCase(const QStringList &names, const QString &name)
{
    for (const QString &taken : names) {
        if (taken.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Reads the checks' answers on a connection of its own, which is removed again.
QString checkDatabase(const QString &path)
{
    const QString connection = QStringLiteral("import-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Read-only: a file that is no database is neither made nor changed.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = translated("its database cannot be opened");
        } else {
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("pragma quick_check")) || !check.next()
                || check.value(0).toString() != QLatin1String("ok")) {
                problem = translated("its database is damaged");
            } else {
                QSqlQuery version(db);
                if (!version.exec(QStringLiteral("select name from tbl_version")) || !version.next()
                    || version.value(0).toString() != QLatin1String("voq"))
                    problem = translated("it holds no project database");
            }
            check.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}

} // namespace

bool hasZipSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

QStringList listProjectFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDir::Name | QDir::IgnoreCase);
}

QString projectDatabaseProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return translated("it holds no project database");
    if (info.size() == 0)
        return translated("its database is empty");
    return checkDatabase(path);
}

QString freeProjectName(const QString &name, const QStringList &taken)
{
    const QStringList folders =
        QDir(databaseFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A suffix never mends a bad name ("a:b_1" is as bad), so there is nothing to count up to.
    if (!isValidProjectName(name))
        return QString();
    QString candidate = name;
    for (int n = 1; containsIgnoringCase(taken, candidate)
                    || containsIgnoringCase(folders, candidate);
         ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}

ProjectImportResult importProjects(const QString &archive)
{
    ProjectImportResult result;
    if (!hasZipSignature(archive)) {
        qWarning() << "received file is no zip archive:" << archive;
        return result;
    }
    const QString unpacked = temporaryPath(QString());
    if (!unpackProjects(archive, unpacked)) {
        QDir(unpacked).removeRecursively();
        return result;
    }
    result.unpacked = true;

    QStringList taken = projectNames();
    for (const QString &name : listProjectFolders(unpacked)) {
        const QString source = unpacked + QLatin1Char('/') + name;
        const QString problem = projectDatabaseProblem(source + QLatin1Char('/') + name + QStringLiteral(".db3"));
        if (!problem.isEmpty()) {
            result.skipped << QStringLiteral("%1: %2").arg(name, problem);
            continue;
        }
        const QString newName = freeProjectName(name, taken);
        if (newName.isEmpty()) {
            result.skipped << QStringLiteral("%1: %2").arg(name, translated("its name cannot be a project name"));
            continue;
        }
        const QString target = projectFolderPath(newName);
        // Copied under its new name straight away: renaming inside the unpack folder
        // could meet another folder of the archive that bears the new name.
        bool copied = !target.isEmpty() && copyFolder(source, target, false);
        if (copied && newName != name)
            copied = QFile::rename(target + QLatin1Char('/') + name + QStringLiteral(".db3"),
                                   target + QLatin1Char('/') + newName + QStringLiteral(".db3"));
        // The entry comes only after the whole folder: a listed project always has its database.
        if (!copied) {
            removeProjectFolder(target);
            result.skipped << QStringLiteral("%1: %2").arg(name, translated("it could not be copied"));
            continue;
        }
        if (!addProject(newName)) {
            removeProjectFolder(target);
            result.skipped << QStringLiteral("%1: %2").arg(name, translated("the project list could not be written"));
            continue;
        }
        taken << newName;
        result.imported << newName;
    }
    QDir(unpacked).removeRecursively();
    return result;
}
