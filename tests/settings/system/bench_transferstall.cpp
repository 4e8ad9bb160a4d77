// How long the GUI thread stands still while the project dialogs move a large
// archive, measured as the worst lateness of a 10 ms timer from the button's
// press until the dialog's first word on the outcome, with the total time and
// the process's peak memory:
//   download  Download Server of a 250 MB archive (one project and a 250 MB
//             picture) from a stand-in cloud service on loopback, the import
//             included; the stall is also given up to the moment the import
//             starts (the transfer's own part)
//   upload    Send To Server of the open project, whose log holds 1,000,000
//             rows (a 152 MB database), to a stand-in service on loopback
//             that reads and drops the archive
//   idle      the dialog shown for a second, doing nothing: the machine's noise
// Usage (off the LAN, as a plain program):
//   unshare --net -- sh -c 'ip link set lo up && QT_QPA_PLATFORM=offscreen bench_transferstall [download|upload|idle]...'
// Run each case in a process of its own for its peak memory. A plain program,
// run by hand; not part of the tests.

#include "core/globals.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/projectdownloaddlg.h"
#include "settings/system/projectuploaddlg.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/stallmeter.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A fresh installation in the folder: project.xml and the open project "Home".
void install(const QString &root)
{
    g_cppSQLite3DB.close();
    g_appDirPath = root;
    initDatabase();
}

// One project "Big" with its database and a 250 MB picture, stored as it is.
bool makeLargeArchive(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QFile database(projectDatabasePath(QStringLiteral("Home")));
    QuaZipFile entry(&zip);
    if (!database.open(QIODevice::ReadOnly)
        || !entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Big/Big.db3")))
        || entry.write(database.readAll()) != database.size())
        return false;
    entry.close();
    QuaZipFile picture(&zip);
    if (!picture.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Big/photo_Room_1.png")), nullptr, 0, 0, 0))
        return false;
    QByteArray piece(1000 * 1000, 'p');
    for (int i = 0; i < 250; ++i) {
        piece[0] = char(i);
        if (picture.write(piece) != piece.size())
            return false;
    }
    picture.close();
    zip.close();
    return zip.getZipError() == 0;
}

// Reads every upload whole and drops it, then answers as the cloud service does.
struct DroppingService
{
    QTcpServer server;
    std::atomic<qint64> received{0};

    DroppingService()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            auto head = std::make_shared<QByteArray>();
            auto length = std::make_shared<qint64>(-1);
            auto body = std::make_shared<qint64>(0);
            QObject::connect(socket, &QIODevice::readyRead, socket, [=] {
                QByteArray chunk = socket->readAll();
                if (*length < 0) {
                    *head += chunk;
                    const int end = head->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const int at = head->toLower().indexOf("content-length:");
                    *length = head->mid(at + 15, head->indexOf('\r', at) - at - 15).trimmed().toLongLong();
                    chunk = head->mid(end + 4);
                }
                *body += chunk.size();
                received = *body;
                if (*body >= *length)
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 36\r\n\r\n"
                                  R"({"code":0,"data":{"token":"100001"}})");
            });
        });
    }
};

// Runs the stand-in service on a thread of its own, so that its reading and writing
// do not count as the dialog's: made, used and destroyed there.
template <class Service>
struct ServiceThread
{
    QThread thread;
    QObject context;
    Service *service = nullptr;

    explicit ServiceThread(const std::function<void(Service &)> &setUp)
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&context, [this, setUp] {
            service = new Service;
            setUp(*service);
        }, Qt::BlockingQueuedConnection);
    }
    ~ServiceThread()
    {
        QMetaObject::invokeMethod(&context, [this] { delete service; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

// Presses the button from inside a loop that the stall meter shares, until the dialog first says something.
void measure(const char *what, MyDialog &dialog, const std::function<void()> &press,
             const std::function<bool()> &transferEnded)
{
    StallMeter meter;
    double transferWorst = -1;
    double transferTime = 0;
    meter.onTick = [&](qint64 now) {
        if (transferWorst < 0 && transferEnded && transferEnded()) {
            transferWorst = meter.worstBeforeTailMs();
            transferTime = now / 1e6;
        }
    };
    dialog.show();
    const QStringList said = measureUntil(meter, &dialog, &MyDialog::signalsInformation, press);
    std::printf("%-8s total %8.0f ms   longest stall %8.1f ms (from %.0f ms on)   peak %5ld MB\n", what, meter.totalMs(),
                meter.worstMs(), meter.worstAtMs(), peakMegabytes());
    if (transferWorst >= 0)
        std::printf("         until the import began %8.0f ms   longest stall %8.1f ms\n", transferTime, transferWorst);
    std::printf("         said: %s\n", qPrintable(said.join(QStringLiteral(" | ")).left(200)));
    std::fflush(stdout);
}

void download(const QString &root)
{
    install(root);
    const QString archive = root + QStringLiteral("/large.zip");
    if (!makeLargeArchive(archive)) {
        std::printf("download: the archive cannot be made\n");
        return;
    }
    std::printf("download: %lld bytes\n", static_cast<long long>(QFileInfo(archive).size()));
    ServiceThread<FakeCloudProjectService> service([&archive](FakeCloudProjectService &it) {
        it.listen();
        it.storeFile("555", archive);
    });
    ProjectDownloadDlg dialog;
    dialog.setCloudUrl(service.service->url(QStringLiteral("/v1/dbDownload")));
    dialog.codeEdit()->setText(QStringLiteral("555"));
    measure("download", dialog, [&dialog] { dialog.pushButtonDownloadServer_clicked(); },
            [&dialog] { return dialog.importing(); });
}

void upload(const QString &root)
{
    install(root);
    g_cppSQLite3DB.execSql(
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000) "
                       "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                       "select 0,'North-Ground-Lounge','light_'||(x % 500),printf('Light %d switched on at 75%%',x),"
                       "'2024-01-01 00:00:00' from c"));
    std::printf("upload: a database of %lld bytes\n",
                static_cast<long long>(QFileInfo(projectDatabasePath(QStringLiteral("Home"))).size()));
    ServiceThread<DroppingService> service([](DroppingService &it) { it.server.listen(QHostAddress::LocalHost, 0); });
    ProjectUploadDlg dialog;
    dialog.setCloudUrl(QStringLiteral("http://127.0.0.1:%1/v1/dbUpload").arg(service.service->server.serverPort()));
    dialog.selectedProjects = QStringList{QStringLiteral("Home")};
    measure("upload", dialog, [&dialog] { dialog.pushButtonSendToServer_clicked(); }, nullptr);
    std::printf("         archive sent: %lld bytes\n", static_cast<long long>(service.service->received.load()));
}

// The dialog shown for a second, doing nothing: what the machine's own load makes of the timer.
void idle(const QString &root)
{
    install(root);
    ProjectUploadDlg dialog;
    measure("idle", dialog,
            [&dialog] { QTimer::singleShot(1000, &dialog, [&dialog] { emit dialog.signalsInformation(QString()); }); },
            nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList cases;
    for (int i = 1; i < argc; ++i)
        cases << QString::fromLocal8Bit(argv[i]);
    if (cases.isEmpty())
        cases = QStringList{QStringLiteral("download"), QStringLiteral("upload")};
    g_retainDays = QStringLiteral("3650000");
    for (const QString &name : qAsConst(cases)) {
        QTemporaryDir root;
        if (name == QLatin1String("download"))
            download(root.path());
        else if (name == QLatin1String("upload"))
            upload(root.path());
        else if (name == QLatin1String("idle"))
            idle(root.path());
        else
            std::printf("%s: no such case\n", qPrintable(name));
    }
    return 0;
}
