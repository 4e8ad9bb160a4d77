// How long the GUI thread stands still while the download dialog imports a
// received archive, measured as the worst lateness of a 10 ms timer from the
// moment the archive is complete until the dialog has said how the import
// ended, and the import's total time. Three archives, each within every limit
// of a received archive:
//   big    one project whose database is 1 GiB: 4,000 log rows of 262,143 characters
//   many   4,999 projects as this system makes them (a fresh project database each)
//   names  3,900 directory records with distinct 65,535-byte names
// and, as "close", how long closing the dialog takes while the import writes a
// picture of 1,000,000,000 bytes (an archive of about 1 MB), closed once 100 MB
// of it are written.
// Usage (off the LAN, as the dialog announces its code on the bus):
//   unshare --net -- sh -c 'ip link set lo up && bench_importstall [--inputs DIR] [big|many|names|close]...'
// DIR keeps the archives between runs (they take a while to make); by default
// a temporary folder. Run each case in a process of its own for its peak memory.
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/projectdownloaddlg.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectlist.h"
#include "storage/schema.h"
#include "tests/settings/system/freshprojects.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/sendtimes.h"
#include "tests/support/stallmeter.h"

#include <quazip/JlCompress.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool runSql(const QString &path, const QStringList &statements)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = true;
            for (const QString &sql : statements)
                ok = ok && query.exec(sql);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

bool makeBig(const QString &archive, const QString &work)
{
    const QString folder = work + QStringLiteral("/big/Big");
    QDir().mkpath(folder);
    const QString db = folder + QStringLiteral("/Big.db3");
    return writeFreshProject(db)
        && runSql(db, {QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 4000) "
                                      "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                      "select 0,'North-Ground-Lounge','light_'||x,printf('%.*c',262143,'x'),"
                                      "'2024-01-01 00:00:00' from c")})
        && JlCompress::compressDir(archive, work + QStringLiteral("/big"), true);
}

bool makeMany(const QString &archive, const QString &work)
{
    qint64 databaseBytes = 0;
    const bool made = makeFreshProjectsArchive(archive, work, 4999, &databaseBytes);
    std::printf("  a fresh project database: %lld bytes\n", static_cast<long long>(databaseBytes));
    return made;
}

// Written byte by byte: stored entries with short local records, and a
// directory whose records carry names of 65,535 bytes, all different.
bool makeNames(const QString &archive)
{
    constexpr int kEntries = 3900;
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    QList<quint32> offsets;
    for (int i = 0; i < kEntries; ++i) {
        offsets << quint32(file.pos());
        const QByteArray name = QByteArray::number(i);
        out << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21)
            << quint32(0) << quint32(0) << quint32(0) << quint16(name.size()) << quint16(0);
        out.writeRawData(name.constData(), name.size());
    }
    const quint32 directory = quint32(file.pos());
    QByteArray name(65535, 'n');
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray number = QByteArray::number(i);
        name.replace(0, number.size(), number);
        out << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << quint16(0)
            << quint16(0x21) << quint32(0) << quint32(0) << quint32(0) << quint16(name.size()) << quint16(0)
            << quint16(0) << quint16(0) << quint16(0) << quint32(0) << offsets.at(i);
        out.writeRawData(name.constData(), name.size());
    }
    const quint32 size = quint32(file.pos()) - directory;
    out << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(kEntries) << quint16(kEntries) << size
        << directory << quint16(0);
    return out.status() == QDataStream::Ok;
}

// One project whose picture holds 1,000,000,000 zero bytes: an archive of about 1 MB.
bool makeClose(const QString &archive, const QString &work)
{
    g_appDirPath = work;
    initDatabase();
    g_cppSQLite3DB.close();
    return writeArchiveWithLargePicture(archive, QStringLiteral("Big"), 1000000000LL);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The dialog as the hand-over leaves it when the sending PC's archive is complete, in an
// installation of its own; false when the archive cannot be handed to it.
bool handOver(ProjectDownloadDlg &dialog, const QString &root, const QString &archive)
{
    g_cppSQLite3DB.close();
    g_appDirPath = root;
    initDatabase();
    g_hostIp = QStringLiteral("127.0.0.1");
    dialog.setServerPort(freePort());
    dialog.codeEdit()->setText(QStringLiteral("42"));
    dialog.show();
    dialog.pushButtonDownloadDevice_clicked();
    return ::link(QFile::encodeName(archive).constData(), QFile::encodeName(dialog.archivePath()).constData()) == 0
        || QFile::copy(archive, dialog.archivePath());
}

void measure(const char *what, const QString &archive)
{
    QTemporaryDir root;
    SendTimes quiet;
    ProjectDownloadDlg dialog;
    if (!handOver(dialog, root.path(), archive)) {
        std::printf("%s: the archive cannot be handed to the dialog\n", what);
        return;
    }

    StallMeter meter;
    // The first word on the import ends it (a second one may name what was left out).
    const QStringList said = measureUntil(meter, &dialog, &MyDialog::signalsInformation, [&dialog] {
        QMetaObject::invokeMethod(&dialog, "slotsReplyFinished");
    });

    std::printf("%-6s total %8.0f ms   longest stall %8.1f ms   ticks %6d   imported %5d   peak %5ld MB\n", what,
                meter.totalMs(), meter.worstMs(), meter.ticks(), int(projectNames().size()) - 1, peakMegabytes());
    std::printf("       said: %s\n", qPrintable(said.join(QStringLiteral(" | ")).left(200)));
    std::fflush(stdout);
}

// The picture being written: unpacked in the import's own folder, or copied under its
// project's name where an import copies after unpacking.
qint64 pictureWritten(const QString &database)
{
    QStringList places{database + QStringLiteral("/Big/photo_Room_1.png")};
    for (const QString &work : QDir(database).entryList({QStringLiteral(".import-*")}, QDir::Dirs | QDir::Hidden))
        places << database + QLatin1Char('/') + work + QStringLiteral("/unpacked/Big/photo_Room_1.png");
    qint64 size = 0;
    for (const QString &place : qAsConst(places))
        size = qMax(size, QFileInfo(place).size());
    return size;
}

// The dialog closed once 100 MB of the picture of 1,000,000,000 bytes are written: how long
// the close takes, and the GUI thread's longest stall from the hand-over until 200 ms after it.
void measureClose(const QString &archive)
{
    QTemporaryDir root;
    SendTimes quiet;
    auto *dialog = new ProjectDownloadDlg;
    if (!handOver(*dialog, root.path(), archive)) {
        std::printf("close: the archive cannot be handed to the dialog\n");
        return;
    }
    const QString database = root.path() + QStringLiteral("/database");
    StallMeter meter;
    QEventLoop loop;
    qint64 closedAt = 0;
    qint64 closeNs = 0;
    meter.onTick = [&](qint64 now) {
        if (closedAt || pictureWritten(database) < 100000000)
            return;
        QElapsedTimer close;
        close.start();
        dialog->close();
        delete dialog;
        closeNs = close.nsecsElapsed();
        closedAt = now;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
    };
    meter.start();
    QMetaObject::invokeMethod(dialog, "slotsReplyFinished", Qt::QueuedConnection);
    loop.exec();
    meter.stop();
    std::printf("close  closed after %6.0f ms   the close took %8.1f ms   longest stall %8.1f ms   peak %5ld MB\n",
                closedAt / 1e6, closeNs / 1e6, meter.worstMs(), peakMegabytes());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList cases;
    QString inputs;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--inputs") && i + 1 < argc)
            inputs = QString::fromLocal8Bit(argv[++i]);
        else
            cases << argument;
    }
    if (cases.isEmpty())
        cases = QStringList{QStringLiteral("big"), QStringLiteral("many"), QStringLiteral("names")};
    QTemporaryDir temporary;
    if (inputs.isEmpty())
        inputs = temporary.path();
    QDir().mkpath(inputs);
    g_retainDays = QStringLiteral("3650000");

    for (const QString &name : qAsConst(cases)) {
        const QString archive = inputs + QLatin1Char('/') + name + QStringLiteral(".zip");
        if (!QFile::exists(archive)) {
            std::printf("making %s.zip\n", qPrintable(name));
            std::fflush(stdout);
            QTemporaryDir work(inputs + QStringLiteral("/work-XXXXXX"));
            g_appDirPath = work.path();
            const bool made = name == QLatin1String("big")    ? makeBig(archive, work.path())
                : name == QLatin1String("many")                ? makeMany(archive, work.path())
                : name == QLatin1String("names")               ? makeNames(archive)
                : name == QLatin1String("close")               ? makeClose(archive, work.path())
                                                               : false;
            if (!made) {
                std::printf("%s: cannot be made\n", qPrintable(name));
                QFile::remove(archive);
                return 1;
            }
            std::printf("  %lld bytes\n", static_cast<long long>(QFileInfo(archive).size()));
        }
        if (name == QLatin1String("close"))
            measureClose(archive);
        else
            measure(qPrintable(name), archive);
    }
    return 0;
}
