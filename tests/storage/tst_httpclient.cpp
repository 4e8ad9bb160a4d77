#include "core/globals.h"
#include "core/appsettings.h"
#include "storage/cloudservice.h"
#include "storage/httpclient.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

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
        client.download(QString(), QStringLiteral("1"));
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
        client.download(service.url("/v1/dbDownload"), token);

        QCOMPARE(outcome.finished, QList<QByteArray>{kArchive});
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
        QTest::newRow("refused connection") << true << "closed" << B::Normal << 0 << "refused";
        QTest::newRow("not found") << true << "/v1/elsewhere" << B::Normal << 0 << "server replied";
        QTest::newRow("server error") << false << "/v1/dbDownload" << B::Status << 500 << "";
        QTest::newRow("redirect") << true << "/v1/dbUpload" << B::Status << 301 << "HTTP status 301";
        QTest::newRow("unknown code") << false << "/v1/dbDownload" << B::Normal << 0 << "not a project archive";
        QTest::newRow("reply too large") << false << "/v1/dbDownload" << B::HugeLength << 0 << "too large";
        QTest::newRow("cut short") << false << "/v1/dbDownload" << B::DropMidBody << 0 << "";
        QTest::newRow("stalled") << true << "/v1/dbUpload" << B::Stall << 0 << "timed out";
    }

    // Every failure gives exactly one error and no success, before the call returns.
    void failures()
    {
        QFETCH(bool, isUpload);
        QFETCH(QString, path);
        QFETCH(FakeCloudProjectService::Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QString, error);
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
        client.setTimeout(300);
        Outcome outcome(client);
        if (isUpload)
            client.upload(url, writeTemp(kArchive), 0);
        else
            client.download(url, behaviour == FakeCloudProjectService::Behaviour::Normal ? "999" : "1234");
        QCOMPARE(outcome.finished.size(), 0);
        QCOMPARE(outcome.errors.size(), 1);
        QVERIFY2(outcome.errors.first().contains(error), qPrintable(outcome.errors.first()));
    }

    // A second call while one runs (from a slot inside the wait) is not started and says nothing.
    void oneTransferAtATime()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Stall);
        HttpClient client;
        client.setTimeout(300);
        Outcome outcome(client);
        QTimer::singleShot(50, &client, [&] {
            QTest::ignoreMessage(QtWarningMsg, "a transfer is already running; download not started");
            client.download(service.url("/v1/dbDownload"), "1");
        });
        client.upload(service.url("/v1/dbUpload"), writeTemp(kArchive), 0);
        QCOMPARE(outcome.errors.size(), 1);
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

        client.download(service.url("/v1/dbDownload"), token);
        QCOMPARE(outcome.finished.size(), 2);
        const QString received = temporaryPath(".zip");
        QFile file(received);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(outcome.finished.last());
        file.close();
        const QString folder = temporaryPath(QString());
        QVERIFY(unpackProjects(received, folder));
        QFile back(folder + "/Home/Home.db3");
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray(50000, 'd'));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
