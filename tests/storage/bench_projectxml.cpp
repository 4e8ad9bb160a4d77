// Start-up cost of a long project list: times upgradeProjectXml and the whole
// initDatabase on a project.xml of many projects (10,000 unless the first
// argument says otherwise), and the one write that lists as many received
// projects at the end of an import. A plain program, run by hand; not part of
// the tests.

#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Every project without "electricity_rental", so the upgrade has to add one to each.
bool writeList(int count)
{
    QFile file(g_appDirPath + QStringLiteral("/database/project.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general>\n";
    out << "    <current>\n        <name>Home</name>\n    </current>\n";
    for (int i = 0; i < count; ++i) {
        const QString name = i == 0 ? QStringLiteral("Home") : QStringLiteral("Project %1").arg(i);
        out << "    <project>\n        <name>" << name << "</name>\n"
            << "        <electricity_price>0.0</electricity_price>\n"
            << "        <indoor_temperature_low>20</indoor_temperature_low>\n"
            << "        <indoor_temperature_high>35</indoor_temperature_high>\n"
            << "        <network_type>0</network_type>\n    </project>\n";
    }
    out << "</general>\n";
    return true;
}

void report(const char *what, qint64 ms)
{
    std::printf("%-58s %8lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir root;
    if (!root.isValid() || count < 1)
        return 1;
    g_appDirPath = root.path();
    g_retainDays = QStringLiteral("30");
    std::printf("project.xml with %d projects\n", count);

    // A first start makes the database folder and Home's database.
    initDatabase();
    g_cppSQLite3DB.close();

    QElapsedTimer clock;
    if (!writeList(count))
        return 1;
    const QStringList names = projectNames();
    clock.start();
    upgradeProjectXml(names);
    report("upgradeProjectXml, every project lacking the rental", clock.elapsed());

    clock.restart();
    upgradeProjectXml(names);
    report("upgradeProjectXml, nothing to add", clock.elapsed());

    if (!writeList(count))
        return 1;
    clock.restart();
    initDatabase();
    report("initDatabase, every project lacking the rental", clock.elapsed());
    g_cppSQLite3DB.close();

    clock.restart();
    initDatabase();
    report("initDatabase, list up to date", clock.elapsed());
    g_cppSQLite3DB.close();

    // An import lists all its projects in one write, on the GUI thread.
    QFile::remove(g_appDirPath + QStringLiteral("/database/project.xml"));
    if (!createProjectXml())
        return 1;
    QStringList received;
    for (int i = 1; i < count; ++i)
        received << QStringLiteral("Received %1").arg(i);
    clock.restart();
    const bool listed = addProjects(received);
    report("addProjects, the received projects into a list of Home", clock.elapsed());
    return listed ? 0 : 1;
}
