#include "core/globals.h"
#include "core/appsettings.h"
#include "storage/cloudservice.h"
#include "storage/httpclient.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/transferlimits.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/smalldisk.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(FakeCloudProjectService::Behaviour)

namespace {

const QByteArray kArchive = QByteArrayLiteral("PK\x03\x04 an archive's bytes");

// Everything one transfer announced, in order.
struct Outcome
{
    QList<int> percents;
    QList<QByteArray> finished;
    QStringList errors;

    explicit Outcome(HttpClient &client)
    {
        QObject::connect(&client, &HttpClient::signalsReplyPercent, [this](int p) { percents << p; });
        QObject::connect(&client, &HttpClient::signalsReplyFinished, [this](QByteArray d) { finished << d; });
        QObject::connect(&client, &HttpClient::signalsReplyErrorString, [this](QString e) { errors << e; });
    }
};

// Answers one request, once its body is in, with an archive: the first `lead` bytes
// at once, then `step` bytes every `gap` ms.
struct SlowService
{
    QTcpServer server;
    QPointer<QTcpSocket> socket;
    QByteArray request;
    QByteArray archive;
    int sent = 0;
    QTimer pace;

    SlowService(const QByteArray &reply, int lead, int step, int gap)
        : archive(reply)
    {
        pace.setInterval(gap);
        QObject::connect(&pace, &QTimer::timeout, [this, step] { write(step); });
        QObject::connect(&server, &QTcpServer::newConnection, [this, lead] {
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QIODevice::readyRead, [this, lead] {
                request += socket->readAll();
                const int end = request.indexOf("\r\n\r\n");
                if (end < 0 || request.size() < end + 4 + bodyLength() || pace.isActive())
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: "
                              + QByteArray::number(archive.size()) + "\r\n\r\n");
                write(lead);
                pace.start();
            });
        });
    }
    int bodyLength() const
    {
        for (const QByteArray &line : request.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toInt();
        }
        return 0;
    }
    void write(int bytes)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState || sent >= archive.size()) {
            pace.stop();
            return;
        }
        socket->write(archive.mid(sent, bytes));
        sent += bytes;
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/v1/dbDownload").arg(server.serverPort()); }
};

// Cancels the client's call from inside its wait once the service holds the request.
struct CancelWhenRequested
{
    QTimer watch;

    CancelWhenRequested(HttpClient &client, const FakeCloudProjectService &service)
    {
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &client, [this, &client, &service] {
            if (service.requests().isEmpty())
                return;
            watch.stop();
            client.cancel();
        });
        watch.start();
    }
};

// A path in the temporary folder where nothing is yet, for a download's archive.
QString freshPath()
{
    static int count = 0;
    const QString path = QDir::tempPath() + QStringLiteral("/download-%1.zip").arg(++count);
    QFile::remove(path);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeTemp(const QByteArray &content)
{
    const QString path = QDir::tempPath() + QStringLiteral("/upload-%1.zip").arg(content.size());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useApplicationNames();
        g_appDirPath = QCoreApplication::applicationDirPath();
    }

    void serviceUrls_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("upload");
        QTest::addColumn<QString>("download");
        QTest::newRow("default reaches nobody")
            << "" << "http://192.0.2.1:6001/v1/dbUpload" << "http://192.0.2.1:6001/v1/dbDownload";
        QTest::newRow("host name")
            << "cloud.example.org" << "http://cloud.example.org:6001/v1/dbUpload"
            << "http://cloud.example.org:6001/v1/dbDownload";
        QTest::newRow("path smuggled in") << "example.org/x?y=" << "" << "";
        QTest::newRow("user smuggled in") << "me@example.org" << "" << "";
    }

    // The service's host is a setting; the port and paths are fixed, and a host is only a host.
    void serviceUrls()
    {
        QFETCH(QString, host);
        QFETCH(QString, upload);
        QFETCH(QString, download);
        setIniValue("project", "cloud_host", host);
        QCOMPARE(cloudUploadUrl(), upload);
        QCOMPARE(cloudDownloadUrl(), download);
    }

    void nothingSent_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("debugLine");
        const QString url = QStringLiteral("http://127.0.0.1:9/v1/dbUpload");
        QTest::newRow("empty url") << "" << writeTemp(kArchive) << "";
        QTest::newRow("empty path") << url << "" << "";
        QTest::newRow("zero-length file") << url << writeTemp(QByteArray()) << "file open failed";
        QTest::newRow("missing file") << url << "/nonexistent/a.zip" << "file open failed";
    }

    // Calls that cannot send return at once without any signal.
    void nothingSent()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QFETCH(QString, debugLine);
        HttpClient client;
        Outcome outcome(client);
        if (!debugLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));
        client.upload(url, path, 0);
        client.download(QString(), QStringLiteral("1"), freshPath());
        QVERIFY(outcome.percents.isEmpty() && outcome.finished.isEmpty() && outcome.errors.isEmpty());
    }

    void percent_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("quarter") << qint64(50) << qint64(200) << 25;
        QTest::newRow("truncated") << qint64(1) << qint64(3) << 33;
        QTest::newRow("nothing known") << qint64(0) << qint64(0) << 100;
        QTest::newRow("unknown total") << qint64(10) << qint64(-1) << 100;
        QTest::newRow("beyond 32 bits") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024 << 75;
    }

    // Progress is done * 100 / total on 64 bits, 100 while either is unknown.
    void percent()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        for (const char *slot : {"loadProgress", "downloadProgress"}) {
            HttpClient client;
            Outcome outcome(client);
            QVERIFY(QMetaObject::invokeMethod(&client, slot, Q_ARG(qint64, done), Q_ARG(qint64, total)));
            QCOMPARE(outcome.percents, QList<int>{percent});
        }
    }

    // An upload carries the archive with its headers; the service's reply arrives before the call returns.
    void upload()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        HttpClient client;
        Outcome outcome(client);
        client.upload(service.url("/v1/dbUpload"), writeTemp(kArchive), 0);

        QCOMPARE(outcome.errors, QStringList());
        QCOMPARE(outcome.finished, QList<QByteArray>{R"({"code":0,"data":{"token":"100001"}})"});
        QCOMPARE(outcome.percents.last(), 100);
        QCOMPARE(service.requests().size(), 1);
        const auto request = service.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v1/dbUpload"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/zip"));
        QCOMPARE(request.headers.value("devicetype"), QByteArray("0"));
        QCOMPARE(request.headers.value("content-length"), QByteArray::number(kArchive.size()));
        QVERIFY(!request.headers.contains("transfertoken"));
        QCOMPARE(request.body, kArchive);
    }

    void downloadRequest_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("digits stay a string") << "0123";
        QTest::newRow("text") << "ab\"c";
    }

    // The download body is exactly one JSON member "token", indented, as a string.
    void downloadRequest()
    {
        QFETCH(QString, token);
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.store(token.toUtf8(), kArchive);
        HttpClient client;
        Outcome outcome(client);
        const QString archive = freshPath();
        client.download(service.url("/v1/dbDownload"), token, archive);

        // The archive went to its file; the signal carries none of it.
        QCOMPARE(outcome.finished, QList<QByteArray>{QByteArray()});
        QCOMPARE(readFile(archive), kArchive);
        const auto request = service.requests().first();
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QString escaped = token;
        escaped.replace("\"", "\\\"");
        QCOMPARE(request.body, QStringLiteral("{\n    \"token\": \"%1\"\n}\n").arg(escaped).toUtf8());
    }

    void failures_data()
    {
        using B = FakeCloudProjectService::Behaviour;
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<QString>("path");
        QTest::addColumn<B>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("idle");
        // Only the stalled case may meet the idle time-out: shortened there, left alone elsewhere.
        QTest::newRow("refused connection") << true << "closed" << B::Normal << 0 << "refused" << 0;
        QTest::newRow("not found") << true << "/v1/elsewhere" << B::Normal << 0 << "server replied" << 0;
        QTest::newRow("server error") << false << "/v1/dbDownload" << B::Status << 500 << "" << 0;
        QTest::newRow("redirect") << true << "/v1/dbUpload" << B::Status << 301 << "HTTP status 301" << 0;
        QTest::newRow("unknown code") << false << "/v1/dbDownload" << B::Normal << 0 << "not a project archive" << 0;
        QTest::newRow("reply too large") << false << "/v1/dbDownload" << B::HugeLength << 0 << "too large" << 0;
        // No length announced: stopped as it grows, 256 MiB through (the bound's real size).
        QTest::newRow("reply growing too large") << false << "/v1/dbDownload" << B::Endless << 0 << "too large" << 0;
        QTest::newRow("cut short") << false << "/v1/dbDownload" << B::DropMidBody << 0 << "" << 0;
        QTest::newRow("stalled") << true << "/v1/dbUpload" << B::Stall << 0 << "timed out" << 300;
    }

    // Every failure gives exactly one error and no success, before the call returns.
    void failures()
    {
        QFETCH(bool, isUpload);
        QFETCH(QString, path);
        QFETCH(FakeCloudProjectService::Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, idle);
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(behaviour, status);
        service.store("1234", kArchive);
        QString url = service.url(path);
        if (path == "closed") {
            // A port that was free a moment ago: nobody listens once the probe is gone.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        }
        HttpClient client;
        if (idle > 0)
            client.setTimeout(idle);
        Outcome outcome(client);
        const QString archive = freshPath();
        if (isUpload)
            client.upload(url, writeTemp(kArchive), 0);
        else
            client.download(url, behaviour == FakeCloudProjectService::Behaviour::Normal ? "999" : "1234", archive);
        QCOMPARE(outcome.finished.size(), 0);
        QCOMPARE(outcome.errors.size(), 1);
        QVERIFY2(outcome.errors.first().contains(error), qPrintable(outcome.errors.first()));
        // No more than the bound ever reaches the archive file.
        QVERIFY(QFileInfo(archive).size() <= kMaxArchiveBytes);
    }

    void downloadFileFailures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("file already there") << "taken";
        QTest::newRow("folder missing") << "nowhere";
        QTest::newRow("disk full half way") << "full";
    }

    // An archive file that cannot be made or written ends the download as a failure in the
    // dialog's words, never as a whole archive; one that cannot be made sends nothing.
    void downloadFileFailures()
    {
        QFETCH(QString, where);
        const QByteArray archive = "PK\x03\x04" + QByteArray(4 * 1024 * 1024, 'a');
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.store("1234", archive);
        QTemporaryDir folder;
        QString path = folder.filePath("a.zip");
        std::unique_ptr<SmallDisk> disk;
        if (where == "taken") {
            QFile taken(path);
            QVERIFY(taken.open(QIODevice::WriteOnly) && taken.write("mine") == 4);
        } else if (where == "nowhere") {
            path = folder.filePath("gone/a.zip");
        } else {
            disk = std::make_unique<SmallDisk>(folder.path(), 1024 * 1024);
            if (!disk->isMounted())
                QSKIP("mounting a small disk needs root");
        }
        HttpClient client;
        Outcome outcome(client);
        if (where != "full")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the download's archive"));
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write the download's archive"));
        client.download(service.url("/v1/dbDownload"), "1234", path);

        QCOMPARE(outcome.errors, QStringList{"Failed to open file!"});
        QVERIFY(outcome.finished.isEmpty());
        QCOMPARE(service.requests().size(), where == "full" ? 1 : 0);
        if (where == "taken")
            QCOMPARE(readFile(path), QByteArray("mine"));
    }

    // A second call while one runs (from a slot inside the wait) is not started and says nothing.
    void oneTransferAtATime()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Stall);
        HttpClient client;
        Outcome outcome(client);
        // Once the first request is in, the second call is tried; then the service answers
        // the first at last, which ends it whatever the machine's load.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, &client, [&] {
            if (service.requests().isEmpty())
                return;
            watch.stop();
            QTest::ignoreMessage(QtWarningMsg, "a transfer is already running; download not started");
            client.download(service.url("/v1/dbDownload"), "1", freshPath());
            for (QTcpSocket *socket : service.findChildren<QTcpSocket *>())
                socket->write("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n");
        });
        watch.start();
        client.upload(service.url("/v1/dbUpload"), writeTemp(kArchive), 0);
        QCOMPARE(outcome.errors.size(), 1);
        QCOMPARE(outcome.finished.size(), 0);
        QCOMPARE(service.requests().size(), 1);
    }

    void tooSlow_data()
    {
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("grace");
        QTest::addColumn<bool>("timedOut");
        const QByteArray small = "PK\x03\x04" + QByteArray(296, 'x');
        const QByteArray large = "PK\x03\x04" + QByteArray(19996, 'x');
        // Each byte restarts the idle timer; only the bound on the whole transfer ends these.
        QTest::newRow("upload's reply trickled") << true << small << 0 << 1 << 20 << 1000 << 200 << true;
        QTest::newRow("download trickled") << false << small << 0 << 1 << 20 << 1000 << 200 << true;
        // 10000 bytes at 100 per second hold the line for 100 seconds beyond the grace.
        QTest::newRow("pause earned by the bytes before")
            << false << large << 10000 << 10000 << 1500 << 100 << 1000 << false;
    }

    // A transfer that falls below the minimum rate ends timed out, not before its grace;
    // one that got ahead may pause.
    void tooSlow()
    {
        QFETCH(bool, isUpload);
        QFETCH(QByteArray, archive);
        QFETCH(int, lead);
        QFETCH(int, step);
        QFETCH(int, gap);
        QFETCH(int, rate);
        QFETCH(int, grace);
        QFETCH(bool, timedOut);
        SlowService service(archive, lead, step, gap);
        QVERIFY(service.server.listen(QHostAddress::LocalHost));
        HttpClient client;
        client.setMinimumRate(rate, grace);
        Outcome outcome(client);
        QElapsedTimer clock;
        clock.start();
        const QString path = freshPath();
        if (isUpload)
            client.upload(service.url(), writeTemp(kArchive), 0);
        else
            client.download(service.url(), "1234", path);
        if (timedOut) {
            QCOMPARE(outcome.errors, QStringList{"The transfer timed out."});
            QVERIFY(outcome.finished.isEmpty());
            QVERIFY(clock.elapsed() >= grace);
        } else {
            QCOMPARE(outcome.errors, QStringList());
            QCOMPARE(outcome.finished.size(), 1);
            QCOMPARE(readFile(path), archive);
        }
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<bool>("fromOutside");
        QTest::newRow("upload") << true << false;
        QTest::newRow("download") << false << false;
        // The application quitting ends every event loop, the wait's among them.
        QTest::newRow("download, the wait ended from outside") << false << true;
    }

    // A cancel from inside the wait ends the request on the wire: the service sees the
    // connection end long before the archive is through, nothing more reaches the file,
    // and the call says so, once, before the cancel returns.
    void cancel()
    {
        QFETCH(bool, isUpload);
        QFETCH(bool, fromOutside);
        constexpr qint64 kSize = 64LL * 1024 * 1024;
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        QVERIFY(service.storeLarge("1234", kSize));
        // The upload goes no faster than the service reads.
        if (isUpload)
            service.setReadRate(1024 * 1024);
        HttpClient client;
        Outcome outcome(client);
        const QString archive = freshPath();
        int errorsAtCancel = -1;
        qint64 fileAtCancel = 0;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, &client, [&] {
            if ((isUpload ? service.receivedBytes() : QFileInfo(archive).size()) < 1024 * 1024)
                return;
            watch.stop();
            fileAtCancel = QFileInfo(archive).size();
            if (fromOutside) {
                QCoreApplication::exit();
                return;
            }
            client.cancel();
            errorsAtCancel = outcome.errors.size();
            client.cancel();
        });
        watch.start();
        if (isUpload)
            client.upload(service.url("/v1/dbUpload"), writeTemp("PK\x03\x04" + QByteArray(kSize - 4, '\0')), 0);
        else
            client.download(service.url("/v1/dbDownload"), "1234", archive);
        const qint64 fileAtReturn = QFileInfo(archive).size();
        if (fromOutside) {
            // A quit leaves every later wait ended at once until an application loop has run.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }

        QCOMPARE(errorsAtCancel, fromOutside ? -1 : 1);
        QCOMPARE(outcome.errors, QStringList{"The transfer was cancelled."});
        QVERIFY(outcome.finished.isEmpty());
        QVERIFY(client.cancelled());
        // What the connection still held is read; then the service finds it closed.
        service.setReadRate(0);
        QTRY_VERIFY_WITH_TIMEOUT(service.closedConnections() == 1 || !service.requests().isEmpty(), 60000);
        QCOMPARE(service.requests().size(), isUpload ? 0 : 1);
        if (isUpload)
            QVERIFY2(service.receivedBytes() < kSize / 2, qPrintable(QString::number(service.receivedBytes())));
        else
            QVERIFY2(service.streamedBytes() < kSize / 2, qPrintable(QString::number(service.streamedBytes())));
        QCOMPARE(QFileInfo(archive).size(), fileAtReturn);
        if (!fromOutside)
            QCOMPARE(fileAtReturn, fileAtCancel);
        // A cancel once the call has returned has nothing to end.
        client.cancel();
        QCOMPARE(outcome.errors.size(), 1);
    }

    void oneOutcome_data()
    {
        using B = FakeCloudProjectService::Behaviour;
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<QString>("path");
        QTest::addColumn<B>("behaviour");
        QTest::addColumn<QString>("error");
        QTest::newRow("upload's success") << true << "/v1/dbUpload" << B::Normal << "";
        QTest::newRow("download's success") << false << "/v1/dbDownload" << B::Normal << "";
        QTest::newRow("failure") << true << "/v1/elsewhere" << B::Normal << "server replied";
        QTest::newRow("cancelled in the wait") << true << "/v1/dbUpload" << B::Stall << "The transfer was cancelled.";
    }

    // A cancel from a slot of the outcome comes after the call is done: no second outcome
    // follows the first, and a slot that cancels on every outcome does not call itself again.
    void oneOutcome()
    {
        QFETCH(bool, isUpload);
        QFETCH(QString, path);
        QFETCH(FakeCloudProjectService::Behaviour, behaviour);
        QFETCH(QString, error);
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(behaviour);
        service.store("1234", kArchive);
        HttpClient client;
        Outcome outcome(client);
        // Bounded, so that outcomes that call for more fail this test rather than overflow the stack.
        const auto cancelAgain = [&] {
            if (outcome.finished.size() + outcome.errors.size() < 10)
                client.cancel();
        };
        connect(&client, &HttpClient::signalsReplyFinished, &client, cancelAgain);
        connect(&client, &HttpClient::signalsReplyErrorString, &client, cancelAgain);
        std::unique_ptr<CancelWhenRequested> canceller;
        if (behaviour == FakeCloudProjectService::Behaviour::Stall)
            canceller = std::make_unique<CancelWhenRequested>(client, service);
        const QString archive = freshPath();
        if (isUpload)
            client.upload(service.url(path), writeTemp(kArchive), 0);
        else
            client.download(service.url(path), "1234", archive);

        if (error.isEmpty()) {
            QCOMPARE(outcome.errors, QStringList());
            QCOMPARE(outcome.finished.size(), 1);
            if (!isUpload)
                QCOMPARE(readFile(archive), kArchive);
        } else {
            QCOMPARE(outcome.finished.size(), 0);
            QCOMPARE(outcome.errors.size(), 1);
            QVERIFY2(outcome.errors.first().contains(error), qPrintable(outcome.errors.first()));
        }
        QCOMPARE(client.cancelled(), behaviour == FakeCloudProjectService::Behaviour::Stall);
    }

    void cancelledEndsWithTheCall_data()
    {
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<QString>("error");
        QTest::newRow("download to a file that cannot be made") << false << "Failed to open file!";
        QTest::newRow("upload of an archive over the bound") << true << "The archive is too large.";
    }

    // The dialogs take an error for their own cancel while cancelled() holds: a call that
    // fails before it posts anything, after a cancelled one, is not taken for a cancel.
    void cancelledEndsWithTheCall()
    {
        QFETCH(bool, isUpload);
        QFETCH(QString, error);
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Stall);
        HttpClient client;
        Outcome outcome(client);
        {
            CancelWhenRequested canceller(client, service);
            client.upload(service.url("/v1/dbUpload"), writeTemp(kArchive), 0);
        }
        QCOMPARE(outcome.errors, QStringList{"The transfer was cancelled."});
        QVERIFY(client.cancelled());

        QList<bool> cancelledAtError;
        connect(&client, &HttpClient::signalsReplyErrorString, &client,
                [&] { cancelledAtError << client.cancelled(); });
        QTemporaryDir folder;
        if (isUpload) {
            // Sparse: its size is all that is read before the call refuses it.
            QFile large(folder.filePath("large.zip"));
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(kMaxArchiveBytes + 1));
            large.close();
            QTest::ignoreMessage(QtDebugMsg, "file too large");
            client.upload(service.url("/v1/dbUpload"), large.fileName(), 0);
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the download's archive"));
            client.download(service.url("/v1/dbDownload"), "1234", folder.filePath("gone/a.zip"));
        }
        QCOMPARE(outcome.errors, (QStringList{"The transfer was cancelled.", error}));
        QCOMPARE(cancelledAtError, QList<bool>{false});
        QVERIFY(!client.cancelled());
        QCOMPARE(service.requests().size(), 1);
    }

    // Projects packed, uploaded, fetched back by their code and unpacked arrive unchanged.
    void roundTripThroughService()
    {
        QVERIFY(QDir().mkpath(databaseFolderPath() + "/Home"));
        QVERIFY(createProjectXml());
        QFile db(databaseFolderPath() + "/Home/Home.db3");
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(50000, 'd'));
        db.close();
        const QString archive = temporaryPath(".zip");
        QVERIFY(packProjects({"Home"}, archive));

        FakeCloudProjectService service;
        QVERIFY(service.listen());
        HttpClient client;
        Outcome outcome(client);
        client.upload(service.url("/v1/dbUpload"), archive, 0);
        QCOMPARE(outcome.finished.size(), 1);
        const QJsonObject reply = QJsonDocument::fromJson(outcome.finished.first()).object();
        QCOMPARE(reply.value("code").toInt(-1), 0);
        const QString token = reply.value("data").toObject().value("token").toString();

        const QString received = temporaryPath(".zip");
        client.download(service.url("/v1/dbDownload"), token, received);
        QCOMPARE(outcome.finished.size(), 2);
        const QString folder = temporaryPath(QString());
        QVERIFY(unpackProjects(received, folder));
        QFile back(folder + "/Home/Home.db3");
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray(50000, 'd'));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
