#include "storage/databasestartup.h"

#include "core/globals.h"
#include "core/hostaddress.h"
#include "storage/commandvocabulary.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasedamage.h"
#include "storage/firmwareversions.h"
#include "storage/importworkspace.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/schema.h"
#include "storage/schemacolumns.h"
#include "storage/schemaupgrade.h"
#include "storage/securityrows.h"
#include "storage/seededcodes.h"
#include "storage/sqlvalues.h"
#include "storage/unusableprojects.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>

namespace {

const QString kNetwork = QStringLiteral("tbl_network");
const QString kIpPortMac = QStringLiteral("tbl_ip_port_mac");
const QString kVersion = QStringLiteral("tbl_version");

using Seeding = void (*)();

const QHash<QString, Seeding> &seedings()
{
    static const QHash<QString, Seeding> table = {
        {QStringLiteral("tbl_log_type"), &seedLogTypes},
        {QStringLiteral("tbl_message_type"), &seedMessageTypes},
        {QStringLiteral("tbl_message_status"), &seedMessageStatus},
        {QStringLiteral("tbl_server_ip"), &seedServerIps},
        {QStringLiteral("tbl_domain"), &seedDomains},
        {QStringLiteral("tbl_fnt_type"), &seedFunctionTypes},
        {QStringLiteral("tbl_fnt_prm1"), &seedFunctionParams},
        {QStringLiteral("tbl_comp2_item"), &seedComp2Items},
        {QStringLiteral("tbl_comp3_item"), &seedComp3Items},
        {QStringLiteral("tbl_schedule_version"), &seedScheduleVersions},
        {QStringLiteral("tbl_energy_version"), &seedEnergyVersions},
    };
    return table;
}

// Set while a new file is built in one transaction, which every step joins.
bool s_buildingNewFile = false;

// One step as one transaction: a table is never left created but half seeded,
// which no later opening would notice.
template <typename Work>
void inTransaction(Work work)
{
    if (s_buildingNewFile) {
        work();
        return;
    }
    const bool began = g_cppSQLite3DB.beginTransaction();
    work();
    if (began && !g_cppSQLite3DB.commitTransaction())
        g_cppSQLite3DB.rollbackTransaction();
}

QString emptyIfNull(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

void purgeTable(const QString &table, const QString &timeColumn, const QDateTime &now)
{
    const QString cutOff =
        now.addDays(-g_retainDays.toInt()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Names are fixed here; the times are text in an order that sorts as time.
    g_cppSQLite3DB.execSql(QStringLiteral("delete from %1 where %2 <= ?").arg(table, timeColumn), {cutOff});
}

// Older files lack columns; they are added so the stored settings survive.
void repairNetworkTable()
{
    inTransaction([] {
        if (!g_cppSQLite3DB.tableExists(kNetwork)) {
            createTable(kNetwork);
            insertDefaultNetworkRow();
            return;
        }
        addMissingColumns(kNetwork, QStringLiteral("host_ip"), emptyIfNull(g_hostIp));
        // Without its one row the network settings could never be saved.
        if (!dbHasRows(QStringLiteral("select id from tbl_network"), {}))
            insertDefaultNetworkRow();
    });
}

// Keeps the gateway modules of the ten newest update times (ties included).
void repairIpPortMacTable()
{
    inTransaction([] {
        if (!g_cppSQLite3DB.tableExists(kIpPortMac))
            createTable(kIpPortMac);
        else
            addMissingColumns(kIpPortMac);
        g_cppSQLite3DB.execSql(
            QStringLiteral("delete from tbl_ip_port_mac where update_time not in "
                           "(select update_time from tbl_ip_port_mac order by update_time desc limit 10)"));
    });
}

void createMissingTable(const QString &table)
{
    if (g_cppSQLite3DB.tableExists(table))
        return;
    inTransaction([&table] {
        if (!createTable(table))
            return;
        if (const Seeding seed = seedings().value(table))
            seed();
        if (table == kVersion)
            insertVersionRow();
    });
}

// Moves the empty file and the journals beside it out of the way, so the new
// database neither takes them over nor loses them; the names they got.
QStringList setAsideLeftovers(const QString &path)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QStringList kept;
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = path + suffix;
        if (!QFileInfo::exists(file))
            continue;
        const QString stem = file + QStringLiteral(".broken-") + time;
        QString target = stem;
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = stem + QLatin1Char('-') + QString::number(n);
        if (QFile::rename(file, target))
            kept << QDir::toNativeSeparators(target);
        else
            QFile::remove(file);
    }
    return kept;
}

} // namespace

QString projectDatabasePath(const QString &name)
{
    const QString folder = projectFolderPath(name);
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/%1.db3").arg(name);
}

QString initDatabase()
{
    const QString databaseFolder = databaseFolderPath();
    if (!QDir(databaseFolder).exists())
        QDir().mkpath(databaseFolder);

    // Before anything reads or names a project: what an import cut short made and
    // never listed goes, or it would be listed, or crowd out the names it took.
    sweepUnfinishedImports();

    // Before anything reads the list: a project whose name the rule now refuses
    // would drop out of it, and a current one would be replaced.
    const QString renamed = renameUnusableProjects();
    const auto told = [&renamed](const QString &text) -> QString {
        if (renamed.isEmpty() || text.isEmpty())
            return renamed + text;
        return renamed + QStringLiteral("\n\n") + text;
    };

    QStringList names;
    projectNames(names);
    // A list from an earlier start means its current project had a database.
    const bool listedBefore = !names.isEmpty();
    if (names.isEmpty())
        createProjectXml();
    upgradeProjectXml(names);

    QString current;
    if (!currentProjectName(current)) {
        // A list without a usable current project opens its first project.
        const QStringList listed = projectNames();
        if (listed.isEmpty()) {
            qWarning("Error: no project to open.");
            return told(QString());
        }
        current = listed.first();
        qWarning().noquote() << "No current project in project.xml; opening" << current;
        setCurrentProject(current);
    }

    const QString folder = projectFolderPath(current);
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    setHostIpStore([](const QString &hostIp) {
        g_cppSQLite3DB.execSql(QStringLiteral("update tbl_network set host_ip = ?"), {hostIp});
    });
    const QString path = projectDatabasePath(current);
    const QString damage = databaseDamage(path);
    if (!damage.isEmpty()) {
        qWarning().noquote() << "Error: project database not opened:" << path << damage;
        // Later statements fail on an empty database instead of writing into the damaged file.
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.setDatabaseName(QStringLiteral(":memory:"));
        return told(QCoreApplication::translate("DatabaseStartup",
                                                "The project \"%1\" could not be opened: %2. It was left untouched "
                                                "at %3.")
                        .arg(current, damage, QDir::toNativeSeparators(path)));
    }
    QString lost;
    if (listedBefore && !QFileInfo(path).isDir() && QFileInfo(path).size() == 0) {
        const QStringList kept = setAsideLeftovers(path);
        lost = QCoreApplication::translate("DatabaseStartup",
                                           "The database of the project \"%1\" was missing or empty at %2 "
                                           "(deleted or emptied while the application was running). A new, "
                                           "empty database was made.")
                   .arg(current, QDir::toNativeSeparators(path));
        if (!kept.isEmpty())
            lost += QLatin1Char(' ')
                + QCoreApplication::translate("DatabaseStartup", "What was left of the old one is kept as %1.")
                      .arg(kept.join(QStringLiteral(", ")));
        qWarning().noquote() << "Project database missing or empty, made anew:" << path << kept;
    }
    createTables(path);
    return told(lost);
}

void createTables(const QString &path)
{
    g_cppSQLite3DB.close();
    g_cppSQLite3DB.setDatabaseName(path);
    completeProjectDatabase();
    loadNetworkSettings();
}

void completeProjectDatabase()
{
    // A new file is built and seeded in one transaction: one commit, with its few
    // syncs to disk, instead of one per table.
    s_buildingNewFile = g_cppSQLite3DB.tables().isEmpty() && g_cppSQLite3DB.beginTransaction();
    for (const QString &table : projectTables()) {
        if (table == kNetwork) {
            repairNetworkTable();
        } else if (table == kIpPortMac) {
            repairIpPortMacTable();
        } else {
            createMissingTable(table);
            const QString index = createIndexSql(table);
            if (!index.isEmpty())
                g_cppSQLite3DB.execSql(index);
            if (table == QLatin1String("tbl_log"))
                purgeTable(table, QStringLiteral("log_time"), QDateTime::currentDateTime());
            else if (table == QLatin1String("tbl_message_log"))
                purgeTable(table, QStringLiteral("recv_time"), QDateTime::currentDateTime());
        }
    }
    if (s_buildingNewFile) {
        s_buildingNewFile = false;
        if (!g_cppSQLite3DB.commitTransaction())
            g_cppSQLite3DB.rollbackTransaction();
    }
    upgradeDatabase();
    // Room security passwords of older versions were stored in the clear.
    hashClearSecurityPasswords();
    // From here on a reply's commit waits for no sync to disk, on the GUI thread.
    g_cppSQLite3DB.useWriteAheadLog();
    // The file alone holds the whole schema and its seeded rows: a copy of it as a
    // plain file, while the application runs, is a project database too.
    g_cppSQLite3DB.checkpoint();
}

bool isProjectDatabase(const QString &path)
{
    g_cppSQLite3DB.close();
    g_cppSQLite3DB.setDatabaseName(path);
    if (!g_cppSQLite3DB.tableExists(kVersion))
        return false;
    if (!g_cppSQLite3DB.fieldExists(QStringLiteral("name"), kVersion))
        return false;
    QString name;
    if (!dbValueString(QStringLiteral("select name from tbl_version"), {}, QStringLiteral("name"), name))
        return false;
    return name == QLatin1String("voq");
}

void loadNetworkSettings()
{
    g_ipPortMac.clear();
    g_networkPassword.clear();
    g_serverIp.clear();
    g_domainName.clear();
    g_hostIp.clear();
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select * from tbl_network"));
    if (!query.next())
        return;
    const QSqlRecord row = query.record();
    const auto text = [&row](const char *column) {
        const int index = row.indexOf(QLatin1String(column));
        return index < 0 ? QString() : row.value(index).toString();
    };
    g_ipPortMac = text("ip_port_mac");
    g_networkPassword = text("password");
    g_serverIp = text("server_ip");
    g_domainName = text("domain_name");
    g_hostIp = text("host_ip");
}

void purgeLogs(const QDateTime &now)
{
    purgeTable(QStringLiteral("tbl_log"), QStringLiteral("log_time"), now);
    purgeTable(QStringLiteral("tbl_message_log"), QStringLiteral("recv_time"), now);
}

bool insertDefaultNetworkRow()
{
    const QString empty(QLatin1String(""));
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_network(subnet_id,device_id,ip_port_mac,password,server_ip,domain_name,"
                       "host_ip,server_type,static_server_ip,static_domain) values(?,?,?,?,?,?,?,?,?,?)"),
        {0, 0, empty, empty, empty, empty, emptyIfNull(g_hostIp), 0, empty, empty});
}

bool insertVersionRow()
{
    return g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_version(name,version,date) values(?,?,?)"),
                           {QStringLiteral("voq"), currentSchemaVersionText(),
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
}
