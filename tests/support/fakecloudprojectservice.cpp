/*
 * Plays an HTTP service that stores uploaded archives under tokens and hands them out again, with
 * switchable failures. Bytes from each connection gather in a buffer of its own until a full
 * request is there; it is then recorded and answered by the current behaviour. Reading runs on
 * readyRead, or on a timer when a read rate is set. Large and endless bodies go out piece by piece
 * as the connection drains.
 */
#include "fakecloudprojectservice.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <memory>

namespace {

// What the service streams at a time.
constexpr qint64 kPiece = 1024 * 1024;

} // namespace

FakeCloudProjectService::FakeCloudProjectService(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeCloudProjectService::acceptConnection);
    m_pace = new QTimer(this);
    m_pace->setInterval(10);
    connect(m_pace, &QTimer::timeout, this, &FakeCloudProjectService::readPaced);
}

void FakeCloudProjectService::setReadRate(qint64 bytesPerSecond)
{
    m_readRate = bytesPerSecond;
    // A small buffer: the rest waits in the connection, where it holds the client back.
    for (QTcpSocket *socket : m_buffers.keys())
        socket->setReadBufferSize(m_readRate > 0 ? 64 * 1024 : 0);
    if (m_readRate > 0) {
        m_pace->start();
    } else {
        m_pace->stop();
        // With the limit lifted, bytes already waiting in the sockets may bring no further
        // readyRead, so they are fetched here.
        readPaced();
    }
}

void FakeCloudProjectService::readPaced()
{
    // The timer fires about 100 times a second, so each tick takes a hundredth of the rate: 50000
    // bytes per second means 500 a tick. Rates below 100 still read one byte, as zero would never
    // make progress. -1 stands for no limit.
    const qint64 most = m_readRate > 0 ? qMax<qint64>(1, m_readRate / 100) : -1;
    // keys() gives a copy, so a connection that closes during the loop may leave m_buffers;
    // readFrom() skips sockets no longer in it.
    for (QTcpSocket *socket : m_buffers.keys())
        readFrom(socket, most);
}

bool FakeCloudProjectService::listen()
{
    // Port 0 lets the system choose a free port, which port() reports afterwards.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

bool FakeCloudProjectService::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

quint16 FakeCloudProjectService::port() const
{
    return m_server.serverPort();
}

QString FakeCloudProjectService::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void FakeCloudProjectService::setBehaviour(Behaviour behaviour, int status)
{
    // Looked up when a request is answered, so a change also affects connections that are already
    // open, but not a stream already running.
    m_behaviour = behaviour;
    m_status = status;
}

void FakeCloudProjectService::store(const QByteArray &token, const QByteArray &archive)
{
    m_store.insert(token, archive);
}

QByteArray FakeCloudProjectService::stored(const QByteArray &token) const
{
    return m_store.value(token);
}

void FakeCloudProjectService::storeFile(const QByteArray &token, const QString &path)
{
    m_files.insert(token, path);
}

bool FakeCloudProjectService::storeLarge(const QByteArray &token, qint64 bytes)
{
    // Hex keeps any token usable as a file name: "1" is stored as 31.zip.
    const QString path = m_largeFiles.filePath(QString::fromLatin1(token.toHex()) + QStringLiteral(".zip"));
    QFile file(path);
    // Sparse: written at once, and read back as fast as the connection takes it.
    if (!file.open(QIODevice::WriteOnly) || file.write("PK\x03\x04") != 4 || !file.resize(bytes))
        return false;
    storeFile(token, path);
    return true;
}

// Sends a body in pieces and then closes the connection. next gives the following piece and ends
// the body with an empty one; without next, zero bytes are sent up to kEndlessBytes. The caller
// must have written the response head already.
void FakeCloudProjectService::stream(QTcpSocket *socket, std::function<QByteArray()> next)
{
    // Shared, because connect() keeps a copy of the lambda and both copies must count the same
    // body.
    auto sent = std::make_shared<qint64>(0);
    const auto pump = [this, socket, next, sent] {
        // A piece more only once the last is nearly gone: the body never waits in memory whole.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kPiece) {
            // Once the limit is reached, qMin gives 0 and the empty piece ends the stream.
            const QByteArray piece = next ? next() : QByteArray(qMin(kPiece, kEndlessBytes - *sent), '\0');
            if (piece.isEmpty()) {
                // Bytes still queued are sent before the socket closes. It leaves the connected
                // state at once, so later bytesWritten signals find the loop condition false.
                socket->disconnectFromHost();
                return;
            }
            socket->write(piece);
            *sent += piece.size();
            m_streamed += piece.size();
            emit streamed(*sent);
        }
    };
    connect(socket, &QIODevice::bytesWritten, socket, pump);
    pump();
}

void FakeCloudProjectService::acceptConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The socket would otherwise belong to the server object that accepted it.
        socket->setParent(this);
        // The entry also marks the socket as live: the paced reading walks these keys, and
        // readFrom() ignores sockets without one.
        m_buffers.insert(socket, QByteArray());
        if (m_readRate > 0)
            socket->setReadBufferSize(64 * 1024);
        connect(socket, &QIODevice::readyRead, this, &FakeCloudProjectService::readRequest);
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            ++m_closed;
            m_buffers.remove(socket);
            // The socket is still emitting this signal, so it may only be deleted later.
            socket->deleteLater();
        });
    }
}

void FakeCloudProjectService::readRequest()
{
    // A paced read takes its share on the timer.
    if (m_readRate <= 0)
        readFrom(qobject_cast<QTcpSocket *>(sender()), -1);
}

// Takes up to most bytes, or everything when most is negative, and answers once a whole request
// has gathered. Until then it returns, and the next call tries again with the longer buffer.
void FakeCloudProjectService::readFrom(QTcpSocket *socket, qint64 most)
{
    if (!socket || !m_buffers.contains(socket))
        return;
    QByteArray &buffer = m_buffers[socket];
    const QByteArray piece = most < 0 ? socket->readAll() : socket->read(most);
    if (piece.isEmpty())
        return;
    m_received += piece.size();
    buffer += piece;
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;

    Request request;
    // Lines end in CR LF; the split leaves the CR, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        // Lines without a name before the colon are skipped. Names are stored in lower case, so
        // lookups must use lower case too.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing or unreadable length counts as 0, and the request is then complete at the end of
    // its head.
    const int length = request.headers.value("content-length").toInt();
    // The four bytes are the blank line after the head: with end at 100 and a length of 50, the
    // buffer must hold 154 bytes.
    if (buffer.size() - end - 4 < length)
        return;
    request.body = buffer.mid(end + 4, length);
    // Cleared before answering, since closing the socket can remove the entry this reference
    // points to. Bytes behind the body go as well, so a client has to wait for the answer before
    // it sends its next request.
    buffer.clear();
    m_requests.append(request);
    answer(socket, request);
}

void FakeCloudProjectService::answer(QTcpSocket *socket, const Request &request)
{
    switch (m_behaviour) {
    case Behaviour::Stall:
        // The connection stays open without a byte, so the client has to give up by itself.
        return;
    case Behaviour::Status:
        reply(socket, m_status, "text/plain", "refused");
        return;
    case Behaviour::HugeLength:
        // Announces nine billion bytes, more than 32 bits can hold, but sends four and leaves the
        // connection open.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n"
                      "Content-Length: 9000000000\r\n\r\nPK\x03\x04");
        return;
    default:
        break;
    }

    if (request.method == "POST" && request.path == "/v1/dbDownload" && m_behaviour == Behaviour::Endless) {
        // No Content-Length, so only the closing of the connection tells the client that the body
        // is over.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n\r\nPK\x03\x04");
        stream(socket, nullptr);
        return;
    }
    const QByteArray token = request.path == "/v1/dbDownload"
        ? QJsonDocument::fromJson(request.body).object().value("token").toString().toUtf8()
        : QByteArray();
    // Tokens backed by a file come before those in memory, so a token present in both is served
    // from the file.
    if (request.method == "POST" && m_files.contains(token)) {
        // The callback shares the open file, which therefore lives as long as the stream's
        // connection to the socket.
        auto file = std::make_shared<QFile>(m_files.value(token));
        if (!file->open(QIODevice::ReadOnly)) {
            reply(socket, 500, "text/plain", "archive unreadable");
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: "
                      + QByteArray::number(file->size()) + "\r\n\r\n");
        stream(socket, [file] { return file->read(1024 * 1024); });
        return;
    }
    if (request.method != "POST") {
        reply(socket, 405, "text/plain", "method not allowed");
    } else if (request.path == "/v1/dbUpload") {
        // This refusal comes with HTTP status 200 and a code other than 0 in the JSON, so a client
        // must read the body to notice it.
        if (request.headers.value("content-type") != "application/zip" || request.body.isEmpty()) {
            reply(socket, 200, "application/json", R"({"code":2,"msg":"no archive"})");
            return;
        }
        const QByteArray token = QByteArray::number(m_nextToken++);
        // Stored before a preset reply is considered, so the archive is kept whatever that reply
        // says.
        m_store.insert(token, request.body);
        if (!m_uploadReply.isEmpty()) {
            reply(socket, 200, "application/json", m_uploadReply);
            return;
        }
        const QJsonObject answer{{"code", 0}, {"data", QJsonObject{{"token", QString::fromLatin1(token)}}}};
        reply(socket, 200, "application/json", QJsonDocument(answer).toJson(QJsonDocument::Compact));
    } else if (request.path == "/v1/dbDownload") {
        if (!m_store.contains(token)) {
            reply(socket, 200, "application/json", R"({"code":1,"msg":"unknown token"})");
        } else if (m_behaviour == Behaviour::DropMidBody) {
            const QByteArray archive = m_store.value(token);
            // Announces the full size but sends half and closes: of 1001 bytes, 500 arrive.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: "
                          + QByteArray::number(archive.size()) + "\r\n\r\n" + archive.left(archive.size() / 2));
            socket->disconnectFromHost();
        } else {
            reply(socket, 200, "application/zip", m_store.value(token));
        }
    } else {
        reply(socket, 404, "text/plain", "not found");
    }
}

// Content-Length marks the end of the body, so the connection can stay open for another request.
// The reason phrase is the same for every status; only the number differs.
void FakeCloudProjectService::reply(QTcpSocket *socket, int status, const QByteArray &contentType,
                                    const QByteArray &body)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType
                  + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}
