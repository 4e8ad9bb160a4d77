#include "storage/httpclient.h"
#include "storage/httpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QByteArray kAnswer =
    QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nPOST data received!");

QByteArray head(qint64 length, const QByteArray &extra = QByteArray())
{
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/zip\r\ndeviceType: 0\r\n"
        + extra + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray body(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

QString writeArchive(const QString &name, const QByteArray &content)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// What the owner of a server sees.
struct Owner
{
    QList<QByteArray> pieces;
    QByteArray archive;  // the pieces since the last post began
    int starts = 0;
    QList<int> percents;
    int finished = 0;
    QStringList errors;

    explicit Owner(HttpServer &server)
    {
        QObject::connect(&server, &HttpServer::signalsDownloadStarted, [this] {
            ++starts;
            archive.clear();
        });
        QObject::connect(&server, &HttpServer::signalsDownloadData, [this](QByteArray d) {
            pieces << d;
            archive += d;
        });
        QObject::connect(&server, &HttpServer::signalsReplyPercent, [this](int p) { percents << p; });
        QObject::connect(&server, &HttpServer::signalsReplyFinished, [this] { ++finished; });
        QObject::connect(&server, &HttpServer::signalsReplyErrorString, [this](QString e) { errors << e; });
    }
    QByteArray data() const { return pieces.isEmpty() ? QByteArray() : pieces.join(); }
};

// A raw sender whose every write reaches the server as a read of its own.
struct Sender
{
    QTcpSocket socket;
    QByteArray answer;

    bool connectTo(const HttpServer &server)
    {
        QObject::connect(&socket, &QIODevice::readyRead, [this] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        return socket.waitForConnected(5000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
        // Long enough for the server to take it as one read before the next write.
        QTest::qWait(30);
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // One byte at a time, each after a pause, until the server answers or lets go, or
    // `limit` bytes are out.
    void trickle(char byte, int limit)
    {
        for (int i = 0; i < limit && !closed() && answer.isEmpty() && socket.bytesAvailable() == 0; ++i) {
            socket.write(&byte, 1);
            socket.flush();
            QTest::qWait(20);
        }
    }
};

} // namespace

class TestHttpServer : public QObject
{
    Q_OBJECT

private:
    static bool listen(HttpServer &server) { return server.listen(QHostAddress::LocalHost, 0); }

    // An outside client (curl) posting the archive at `path` as another PC does.
    static void curlPost(QProcess &curl, const HttpServer &server, const QString &path, int seconds)
    {
        curl.start("curl", {"--silent", "--show-error", "--max-time", QString::number(seconds), "-H", "Expect:",
                            "-H", "Content-Type: application/zip", "-H", "deviceType: 0",
                            "--data-binary", "@" + path,
                            QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())});
    }

    // After whatever came before, an honest sender still gets its archive through whole.
    static void honestPostGoesThrough(HttpServer &server, Owner &owner, const QByteArray &token = QByteArray())
    {
        const int finished = owner.finished;
        const QByteArray b = body(700);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        sender.send(head(b.size(), token.isEmpty() ? token : "transferToken: " + token + "\r\n") + b);
        QTRY_COMPARE(owner.finished, finished + 1);
        QCOMPARE(owner.archive, b);
        QTRY_COMPARE(sender.answer, kAnswer);
    }

private slots:
    void pieces_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<int>>("percents");
        const QByteArray b = body(1000);
        QTest::newRow("one read") << QList<QByteArray>{head(1000) + b} << QList<QByteArray>{b} << QList<int>{100};
        QTest::newRow("head with the first part")
            << QList<QByteArray>{head(1000) + b.left(400), b.mid(400, 400), b.mid(800)}
            << QList<QByteArray>{b.left(400), b.mid(400, 400), b.mid(800)} << QList<int>{40, 80, 100};
        QTest::newRow("head alone")
            << QList<QByteArray>{head(1000), b.left(500), b.mid(500)}
            << QList<QByteArray>{QByteArray(), b.left(500), b.mid(500)} << QList<int>{0, 50, 100};
        // Cut inside the method, inside a header line and between the two line ends of the blank line.
        const QByteArray h = head(1000);
        const QList<QByteArray> split{h.left(2), h.mid(2, 30), h.mid(32, h.size() - 34), h.right(2), b};
        QTest::newRow("head split over reads")
            << split << QList<QByteArray>{QByteArray(), b} << QList<int>{0, 100};
    }

    // The body goes to the owner piece by piece, the head never; the answer comes once all has arrived.
    void pieces()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<int>, percents);
        HttpServer server;
        QVERIFY(listen(server));
        Owner owner(server);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        QByteArray sent;
        int headDone = -1;
        for (int i = 0; i < writes.size(); ++i) {
            QVERIFY(sender.answer.isEmpty());
            sender.send(writes.at(i));
            sent += writes.at(i);
            if (headDone < 0 && sent.contains("\r\n\r\n"))
                headDone = i;
            // Once the head is whole every write yields one piece; waiting for it keeps writes apart.
            if (headDone >= 0)
                QTRY_COMPARE(owner.pieces.size(), i - headDone + 1);
        }
        QTRY_COMPARE(owner.finished, 1);
        QCOMPARE(owner.pieces, pieces);
        QCOMPARE(owner.percents, percents);
        QVERIFY(owner.errors.isEmpty());
        QTRY_COMPARE(sender.answer, kAnswer);
        // The connection stays open until the owner releases the server.
        QVERIFY(!sender.closed());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("larger than the cap")
            << head(9000000000LL) + "PK" << QByteArray("HTTP/1.1 413") << "The archive is too large.";
        QTest::newRow("no length")
            << QByteArray("POST / HTTP/1.1\r\nHost: x\r\n\r\nPK") << QByteArray("HTTP/1.1 411") << "Invalid data.";
        QTest::newRow("length not a number")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 12abc\r\n\r\nPK") << QByteArray("HTTP/1.1 411")
            << "Invalid data.";
        QTest::newRow("two lengths")
            << head(4, "Content-Length: 9\r\n") + "PK.." << QByteArray("HTTP/1.1 411") << "Invalid data.";
        QTest::newRow("chunked")
            << head(4, "Transfer-Encoding: chunked\r\n") + "PK.." << QByteArray("HTTP/1.1 411") << "Invalid data.";
        QTest::newRow("longer than announced")
            << head(4) + "PK..more" << QByteArray("HTTP/1.1 400") << "Invalid data.";
        // Never admitted: turned away, and the owner hears nothing of it.
        QTest::newRow("endless head")
            << QByteArray("POST / HTTP/1.1\r\nX: ") + QByteArray(20000, 'x') << QByteArray("HTTP/1.1 431")
            << QString();
        QTest::newRow("a browser's GET") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n")
                                         << QByteArray("HTTP/1.1 405") << QString();
        QTest::newRow("GET with a body")
            << QByteArray("GET / HTTP/1.1\r\nContent-Length: 2\r\n\r\nPK") << QByteArray("HTTP/1.1 405")
            << QString();
        QTest::newRow("lower-case method") << head(2).toLower() + "PK" << QByteArray("HTTP/1.1 405") << QString();
        QTest::newRow("no request at all") << QByteArray("\x16\x03\x01\x02\x00\x01", 6)
                                           << QByteArray("HTTP/1.1 400") << QString();
    }

    // A request that cannot be an honest archive is refused whole: never finished, the sender
    // told so; the server goes on waiting for an honest one.
    void refused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QFETCH(QString, error);
        HttpServer server;
        QVERIFY(listen(server));
        Owner owner(server);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        sender.send(request);
        QTRY_VERIFY(sender.closed());
        QVERIFY2(sender.answer.startsWith(status), sender.answer.constData());
        QVERIFY(!sender.answer.contains("200 OK"));
        QCOMPARE(owner.finished, 0);
        // A report is queued: it would be there by the time the next sender is through.
        honestPostGoesThrough(server, owner);
        QCOMPARE(owner.errors, error.isEmpty() ? QStringList() : QStringList{error});
    }

    // A sender that stops early, by closing or by going quiet, is never finished; once admitted
    // it is reported once, before that (a port scan, a head cut off) not at all.
    void interrupted_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("error");
        const QByteArray inBody = head(1000) + body(300);
        QTest::newRow("closes in the body") << inBody << true << "The transfer was interrupted.";
        QTest::newRow("stalls in the body") << inBody << false << "The transfer was interrupted.";
        const QByteArray inHead = QByteArrayLiteral("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        QTest::newRow("closes in the head") << inHead << true << QString();
        QTest::newRow("stalls in the head") << inHead << false << QString();
        QTest::newRow("port scan") << QByteArray() << true << QString();
    }

    void interrupted()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, closes);
        QFETCH(QString, error);
        HttpServer server;
        server.setIdleTimeout(200);
        QVERIFY(listen(server));
        Owner owner(server);
        QSignalSpy accepted(&server, &QTcpServer::newConnection);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        if (!sent.isEmpty())
            sender.send(sent);
        if (closes)
            sender.socket.disconnectFromHost();
        QTRY_VERIFY(sender.closed());
        QCOMPARE(owner.finished, 0);
        const int headEnd = sent.indexOf("\r\n\r\n");
        QCOMPARE(owner.data().size(), headEnd < 0 ? 0 : sent.size() - headEnd - 4);
        // Until the server has taken the connection and seen it close, it holds the one slot.
        QTRY_COMPARE(accepted.count(), 1);
        QTRY_VERIFY(server.findChildren<QTcpSocket *>().isEmpty());
        honestPostGoesThrough(server, owner);
        QCOMPARE(owner.errors, error.isEmpty() ? QStringList() : QStringList{error});
    }

    // A post broken off in its body leaves nothing in the next one: that archive begins afresh
    // and holds exactly the second sender's bytes.
    void abortedPostLeavesNothingBehind()
    {
        HttpServer server;
        QVERIFY(listen(server));
        Owner owner(server);
        {
            Sender first;
            QVERIFY(first.connectTo(server));
            first.send(head(1000) + QByteArray(400, 'X'));
            QTRY_COMPARE(owner.archive.size(), 400);
            first.socket.abort();
            QTRY_COMPARE(owner.errors, QStringList{"The transfer was interrupted."});
        }
        honestPostGoesThrough(server, owner);
        QCOMPARE(owner.starts, 2);
        QVERIFY(!owner.archive.contains('X'));
    }

    void tooSlow_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QStringList>("errors");
        // Each byte restarts the idle timer; only an overall bound ends these. A head never
        // finished was never admitted: the owner does not hear of it.
        QTest::newRow("head trickled") << QByteArray("POST / HTTP/1.1\r\nX-Padding: ") << QStringList();
        QTest::newRow("body trickled") << head(100000) + "PK" << QStringList{"The transfer was interrupted."};
    }

    // A sender that keeps the one slot by trickling its head or its body is let go and
    // told so, once its time is up and not before.
    void tooSlow()
    {
        QFETCH(QByteArray, start);
        QFETCH(QStringList, errors);
        const int deadline = 300;
        HttpServer server;
        server.setHeadDeadline(deadline);
        server.setMinimumRate(1000, deadline);
        QVERIFY(listen(server));
        Owner owner(server);
        Sender sender;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sender.connectTo(server));
        sender.send(start);
        sender.trickle('x', 500);
        QTRY_VERIFY(sender.closed());
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= deadline, QByteArray::number(took).constData());
        // A byte that crosses the server's letting go resets the connection, and with it
        // the answer; when one arrives it says why.
        QVERIFY2(sender.answer.isEmpty() || sender.answer.startsWith("HTTP/1.1 408"), sender.answer.constData());
        QTRY_COMPARE(owner.errors, errors);
        QCOMPARE(owner.finished, 0);
    }

    // Body bytes earn time: a sender that got ahead may pause past the grace, and the
    // head's deadline does not reach into the body.
    void pauseEarnedByBody()
    {
        HttpServer server;
        server.setHeadDeadline(200);
        server.setMinimumRate(100, 1000);
        QVERIFY(listen(server));
        Owner owner(server);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        const QByteArray b = body(20000);
        // 10000 bytes at 100 per second hold the line for 100 seconds beyond the grace.
        sender.send(head(b.size()) + b.left(10000));
        QTest::qWait(1500);
        QVERIFY(!sender.closed());
        sender.send(b.mid(10000));
        QTRY_COMPARE(owner.finished, 1);
        QCOMPARE(owner.data(), b);
        QVERIFY(owner.errors.isEmpty());
    }

    // A connection that opens and closes without a byte is nobody's transfer; the wait goes on.
    void emptyConnectionIgnored()
    {
        HttpServer server;
        QVERIFY(listen(server));
        Owner owner(server);
        {
            Sender probe;
            QVERIFY(probe.connectTo(server));
            probe.socket.disconnectFromHost();
            QTest::qWait(50);
        }
        Sender sender;
        QVERIFY(sender.connectTo(server));
        sender.send(head(2) + "PK");
        QTRY_COMPARE(owner.finished, 1);
        QVERIFY(owner.errors.isEmpty());
    }

    // While one sender is at it, and after it, others are turned away; the archive holds only its bytes.
    void oneTransferAtATime()
    {
        HttpServer server;
        QVERIFY(listen(server));
        Owner owner(server);
        Sender first;
        QVERIFY(first.connectTo(server));
        first.send(head(1000) + body(1000).left(500));
        Sender second;
        QVERIFY(second.connectTo(server));
        second.send(head(1000) + QByteArray(1000, 'X'));
        QTRY_VERIFY(second.closed());
        QVERIFY(second.answer.startsWith("HTTP/1.1 503"));
        first.send(body(1000).mid(500));
        QTRY_COMPARE(owner.finished, 1);
        first.socket.disconnectFromHost();
        QTRY_VERIFY(first.closed());
        Sender third;
        QVERIFY(third.connectTo(server));
        third.send(head(2) + "PK");
        QTRY_VERIFY(third.closed());
        QVERIFY(third.answer.startsWith("HTTP/1.1 503"));
        QCOMPARE(owner.data(), body(1000));
        QCOMPARE(owner.finished, 1);
        QVERIFY(owner.errors.isEmpty());
    }

    void token_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<bool>("accepted");
        const auto whole = [](const QByteArray &header) { return QList<QByteArray>{head(2, header) + "PK"}; };
        QTest::newRow("right token") << whole("transferToken: s3cret\r\n") << true;
        QTest::newRow("header name in other case") << whole("TRANSFERTOKEN: s3cret\r\n") << true;
        QTest::newRow("wrong token") << whole("transferToken: s3creT\r\n") << false;
        QTest::newRow("no token") << whole(QByteArray()) << false;
        const QByteArray start = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        // The rest of this head never comes: the token alone must settle it.
        QTest::newRow("wrong token, head unfinished") << QList<QByteArray>{start + "transferToken: s3creT\r\n"}
                                                      << false;
        QTest::newRow("wrong token cut inside its name")
            << QList<QByteArray>{start + "transferTo", "ken: nope\r\n"} << false;
        // A value is judged only once its line is complete.
        QTest::newRow("right token cut inside its value")
            << QList<QByteArray>{start + "transferToken: s3", "cret\r\nContent-Length: 2\r\n\r\nPK"} << true;
    }

    // With a per-transfer token set, only a request that carries it is taken; a wrong one
    // is refused as soon as its line has arrived, not when the head ends or its time is up,
    // and the owner's wait goes on for the sender with the right one.
    void token()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(bool, accepted);
        HttpServer server;
        server.setTransferToken("s3cret");
        QVERIFY(listen(server));
        Owner owner(server);
        Sender sender;
        QVERIFY(sender.connectTo(server));
        for (const QByteArray &bytes : writes)
            sender.send(bytes);
        if (accepted) {
            QTRY_COMPARE(owner.finished, 1);
        } else {
            // A head left unfinished would end by its deadline, with another status.
            QTRY_VERIFY_WITH_TIMEOUT(sender.closed(), 60000);
            QVERIFY2(sender.answer.startsWith("HTTP/1.1 403"), sender.answer.constData());
            QVERIFY(owner.pieces.isEmpty());
            honestPostGoesThrough(server, owner, "s3cret");
            QCOMPARE(owner.starts, 1);
        }
        QCOMPARE(owner.errors, QStringList());
    }

    // Our own client hands an archive over; its upload ends with the answer when the receiver lets go.
    void clientHandOver()
    {
        auto *server = new HttpServer;
        server->setTransferToken("t0ken");
        QVERIFY(listen(*server));
        Owner owner(*server);
        // The owner releases the server from its end signal, as the download dialog does.
        connect(server, &HttpServer::signalsReplyFinished, server, &QObject::deleteLater);
        QPointer<HttpServer> alive(server);

        const QByteArray archive = "PK\x03\x04" + body(300000);
        const QString path = writeArchive("handover.zip", archive);
        QVERIFY(!path.isEmpty());

        HttpClient client;
        QList<QByteArray> finished;
        QStringList errors;
        connect(&client, &HttpClient::signalsReplyFinished, this, [&](QByteArray d) { finished << d; });
        connect(&client, &HttpClient::signalsReplyErrorString, this, [&](QString e) { errors << e; });
        client.upload(QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort()), path, 0, "t0ken");

        QCOMPARE(errors, QStringList());
        QCOMPARE(finished, QList<QByteArray>{"POST data received!"});
        QVERIFY(alive.isNull());
        QCOMPARE(owner.data(), archive);
        QCOMPARE(owner.finished, 1);
    }

    // The receiver refusing the transfer is never success for our sending client.
    void clientSeesRefusal()
    {
        HttpServer server;
        server.setTransferToken("expected");
        QVERIFY(listen(server));
        const QString path = writeArchive("refused.zip", "PK\x03\x04" + body(1000));
        QVERIFY(!path.isEmpty());
        HttpClient client;
        int finished = 0;
        QStringList errors;
        connect(&client, &HttpClient::signalsReplyFinished, this, [&] { ++finished; });
        connect(&client, &HttpClient::signalsReplyErrorString, this, [&](QString e) { errors << e; });
        client.upload(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), path, 0, "other");
        QCOMPARE(finished, 0);
        QCOMPARE(errors.size(), 1);
    }

    // An outside client (curl) posts an archive and gets the answer once the receiver is released.
    void curlHandOver()
    {
        auto *server = new HttpServer;
        QVERIFY(listen(*server));
        Owner owner(*server);
        connect(server, &HttpServer::signalsReplyFinished, server, &QObject::deleteLater);

        const QByteArray archive = "PK\x03\x04" + body(200000);
        const QString path = writeArchive("curl.zip", archive);
        QVERIFY(!path.isEmpty());

        QProcess curl;
        curlPost(curl, *server, path, 20);
        QVERIFY(curl.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 25000);
        QCOMPARE(curl.exitCode(), 0);
        QCOMPARE(curl.readAllStandardOutput(), QByteArray("POST data received!"));
        QCOMPARE(owner.data(), archive);
        QCOMPARE(owner.percents.last(), 100);
    }

    // A fast sender and an owner slow to write each piece (a disk under load): the pieces stay
    // small, the sender waits. Unbounded, what piled up meanwhile came as one piece of many
    // MiB, whose write held the window.
    void fastSenderSlowOwner()
    {
        auto *server = new HttpServer;
        QVERIFY(listen(*server));
        Owner owner(*server);
        connect(server, &HttpServer::signalsDownloadData, server, [] { QThread::msleep(5); });
        connect(server, &HttpServer::signalsReplyFinished, server, &QObject::deleteLater);

        const QByteArray archive = "PK\x03\x04" + body(48 << 20);
        const QString path = writeArchive("fast.zip", archive);
        QVERIFY(!path.isEmpty());

        QProcess curl;
        curlPost(curl, *server, path, 120);
        QVERIFY(curl.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 125000);
        QCOMPARE(curl.exitCode(), 0);
        QCOMPARE(owner.data(), archive);
        int largest = 0;
        for (const QByteArray &piece : qAsConst(owner.pieces))
            largest = qMax(largest, piece.size());
        QVERIFY2(largest <= 1024 * 1024, qPrintable(QString::number(largest)));
    }
};

QTEST_GUILESS_MAIN(TestHttpServer)
#include "tst_httpserver.moc"
