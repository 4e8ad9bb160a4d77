#include "storage/projectswitch.h"

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasecopy.h"
#include "storage/databasedamage.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Pages of the current project's file copied per step of a new project's copy.
constexpr int kCopyPagesPerStep = 1024;

// Every table of project data, emptied in this order; the seeded lists and the
// remembered gateway modules stay.
const char *const kProjectDataTables[] = {
    "tbl_log",           "tbl_region",           "tbl_floor",
    "tbl_room",          "tbl_3d_view_manager",  "tbl_3d_view_light",
    "tbl_3d_air_conditioner", "tbl_3d_view_sensor", "tbl_light",
    "tbl_air_conditioner", "tbl_power_meter",    "tbl_mood",
    "tbl_mood_light_status", "tbl_mood_air_conditioner_status", "tbl_mood_command",
    "tbl_weather",       "tbl_health_sensor",    "tbl_security",
    "tbl_sensor",        "tbl_water_manager",    "tbl_panel",
    "tbl_voq",           "tbl_message",          "tbl_message_log",
    "tbl_network",
};

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectSwitch", text);
}

// Moves a file that failed validation out of the way instead of deleting it.
// An empty file (what opening a missing one leaves) holds nothing and is removed.
// `backup` is the new file name, empty when nothing was kept.
bool setAside(const QString &path, QString &backup)
{
    backup.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.size() == 0)
        return QFile::remove(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString target = path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, target)) {
        qWarning().noquote() << "Error: cannot set aside" << path;
        return false;
    }
    qWarning().noquote() << "Project database failed validation, kept as" << target;
    backup = QFileInfo(target).fileName();
    return true;
}

// Through SQLite, never as a plain file: the newest commits may still be in the
// file's log, and closing a handle of a file this process holds open would drop
// the process's locks on it.
bool copyDatabase(const QString &source, const QString &path)
{
    QFile::remove(path);
    DatabaseCopy copy;
    DatabaseCopy::State state = copy.begin(source, path);
    while (state == DatabaseCopy::State::Copying)
        state = copy.step(kCopyPagesPerStep);
    if (state == DatabaseCopy::State::Done)
        return true;
    QFile::remove(path);
    return false;
}

void reopenCurrentProject()
{
    const QString current = projectDatabasePath(currentProjectName());
    if (!current.isEmpty())
        createTables(current);
}

} // namespace

bool createProjectDatabase(const QString &path)
{
    const QString source = projectDatabasePath(currentProjectName());
    const bool sameFile = !source.isEmpty() && QFileInfo(source) == QFileInfo(path);
    const bool copied = !source.isEmpty() && !sameFile && QFileInfo::exists(source) && copyDatabase(source, path);

    g_cppSQLite3DB.close();
    if (!copied) {
        // Emptying a copy needs a current project file; build the whole schema instead.
        qWarning("No current project database to copy; building a new one.");
        QFile::remove(path);
        g_cppSQLite3DB.setDatabaseName(path);
        completeProjectDatabase();
        return dbHasRows(QStringLiteral("select name from tbl_version where name = ?"), {QStringLiteral("voq")});
    }
    g_cppSQLite3DB.setDatabaseName(path);

    // A copy that keeps any project row is not a new project: all or nothing.
    if (g_cppSQLite3DB.beginTransaction()) {
        bool ok = true;
        for (const char *table : kProjectDataTables)
            ok = ok && g_cppSQLite3DB.execSql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        ok = ok && insertDefaultNetworkRow();
        ok = ok && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_last_update"));
        ok = ok && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_version"));
        ok = ok && insertVersionRow();
        if (ok && g_cppSQLite3DB.commitTransaction())
            return true;
        g_cppSQLite3DB.rollbackTransaction();
    }
    qWarning().noquote() << "Error: the new project database could not be emptied:" << path;
    return false;
}

bool switchProject(const QString &name, const ReformatNotice &notice)
{
    const QString folder = projectFolderPath(name);
    if (folder.isEmpty())
        return false;
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    const QString path = projectDatabasePath(name);
    // A damaged file may still name itself a project database; it is never opened.
    const QString damage = databaseDamage(path);
    if (damage.isEmpty() && isProjectDatabase(path)) {
        createTables(path);
    } else {
        g_cppSQLite3DB.close();
        const QString why = damage.isEmpty()
            ? QString()
            : QLatin1Char(' ') + translated("The project \"%1\" could not be opened: %2.").arg(name, damage);
        QString backup;
        if (!setAside(path, backup)) {
            if (notice)
                notice(translated("Illegally formatted databases,the database cannot be set aside and the "
                                  "project was not opened!")
                       + why);
            reopenCurrentProject();
            return false;
        }
        QString text = translated("Illegally formatted databases,the database will be formatted!") + why;
        if (!backup.isEmpty())
            text += QLatin1Char(' ') + translated("The old file is kept in the project folder as %1.").arg(backup);
        if (notice)
            notice(text);
        createProjectDatabase(path);
        loadNetworkSettings();
    }

    // The switch stands for this run; the person must know the next start opens the old project.
    QString networkType;
    if (!setCurrentProject(name, QStringLiteral("network_type"), networkType)) {
        emit g_broadcastSocket.signalsInformation(
            translated("The project list could not be written: %1 will not be the current project at the next "
                       "start!")
                .arg(name));
    }
    g_networkType = networkType.toInt();
    emit g_broadcastSocket.signalsProjectStateChanged(name);
    emit g_broadcastSocket.signalsNetworkStateChanged(false);
    emit g_broadcastSocket.signalsNetworkOpen();
    return true;
}
