#include "storage/httpserver.h"

#include "storage/transferlimits.h"

#include <QDebug>
#include <QTcpSocket>

namespace {

const QByteArray kAnswer =
    QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nPOST data received!");
const QByteArray kMethod = QByteArrayLiteral("POST ");
constexpr int kMaxHeadBytes = 16 * 1024;
// What one read takes off the connection at most: the sender waits rather than
// this thread, which writes each piece to the archive before it reads on.
constexpr qint64 kReadPieceBytes = 1024 * 1024;

// What a request that is no POST of ours is told: a method of some other kind,
// or bytes that are no request at all.
QByteArray notOurRequest(const QByteArray &head)
{
    const int space = head.indexOf(' ');
    const QByteArray method = space < 0 ? head : head.left(space);
    for (const char c : method) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return QByteArrayLiteral("400 Bad Request");
    }
    return QByteArrayLiteral("405 Method Not Allowed");
}

QByteArray refusal(const QByteArray &status)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Compares without stopping at the first difference, so timing tells nothing.
bool sameToken(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= a.at(i) ^ b.at(i);
    return diff == 0;
}

// Content-Length as a plain decimal number; -1 when it is missing, malformed,
// given twice with different values or replaced by a transfer coding.
qint64 contentLength(const QList<QByteArray> &headerLines)
{
    qint64 length = -1;
    for (const QByteArray &line : headerLines) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            return -1;
        if (name != "content-length")
            continue;
        bool digits = !value.isEmpty() && value.size() <= 18;
        for (const char c : value)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            return -1;
        const qint64 parsed = value.toLongLong();
        if (length >= 0 && parsed != length)
            return -1;
        length = parsed;
    }
    return length;
}

bool isHeader(const QByteArray &line, const QByteArray &wanted, QByteArray *value)
{
    const int colon = line.indexOf(':');
    if (colon <= 0 || line.left(colon).trimmed().toLower() != wanted.toLower())
        return false;
    *value = line.mid(colon + 1).trimmed();
    return true;
}

QByteArray headerValue(const QList<QByteArray> &headerLines, const QByteArray &wanted)
{
    QByteArray value;
    for (const QByteArray &line : headerLines) {
        if (isHeader(line, wanted, &value))
            return value;
    }
    return QByteArray();
}

} // namespace

const QByteArray HttpServer::TransferTokenHeader = QByteArrayLiteral("transferToken");

HttpServer::HttpServer(QObject *parent)
    : QTcpServer(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(30000);
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5% early: a sender is let go only once its time is up.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(this, &QTcpServer::newConnection, this, &HttpServer::socketNewConnection);
    connect(&m_idle, &QTimer::timeout, this, &HttpServer::socketIdle);
    connect(&m_deadline, &QTimer::timeout, this, &HttpServer::deadlinePassed);
}

HttpServer::~HttpServer()
{
    // The connections end with the server; none of them reports back any more.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

void HttpServer::setTransferToken(const QByteArray &token)
{
    m_token = token;
}

void HttpServer::setIdleTimeout(int milliseconds)
{
    m_idle.setInterval(milliseconds);
}

void HttpServer::setHeadDeadline(int milliseconds)
{
    m_headDeadline = milliseconds;
}

void HttpServer::setMinimumRate(int bytesPerSecond, int graceMilliseconds)
{
    m_minimumRate = bytesPerSecond;
    m_rateGrace = graceMilliseconds;
}

void HttpServer::socketNewConnection()
{
    QTcpSocket *socket = nextPendingConnection();
    if (!socket) {
        emit signalsReplyErrorString(tr("no clientSocket connect"));
        return;
    }
    for (; socket; socket = nextPendingConnection()) {
        if (m_socket || m_answered) {
            // The pieces of two senders must never end up in one archive, not even one
            // after the other: a server receives one archive.
            qWarning() << "hand-over already running; connection from" << socket->peerAddress() << "refused";
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(refusal("503 Service Unavailable"));
            socket->disconnectFromHost();
            continue;
        }
        m_socket = socket;
        m_stage = Stage::Head;
        m_admitted = false;
        m_head.clear();
        m_headLinesChecked = 0;
        m_expectedLength = 0;
        m_receivedLength = 0;
        socket->setReadBufferSize(kReadPieceBytes);
        connect(socket, &QIODevice::readyRead, this, &HttpServer::socketReadyRead);
        connect(socket, &QAbstractSocket::disconnected, this, &HttpServer::socketDisconnected);
        m_idle.start();
        // The idle timer restarts with every byte; this one does not, so a sender
        // that trickles its head cannot keep the one slot.
        m_deadline.start(m_headDeadline);
    }
}

void HttpServer::socketReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    const QByteArray chunk = socket->readAll();
    if (socket != m_socket || chunk.isEmpty())
        return;
    switch (m_stage) {
    case Stage::Head:
        m_idle.start();
        readHead(socket, chunk);
        break;
    case Stage::Body:
        m_idle.start();
        deliver(socket, chunk);
        break;
    case Stage::Done:
        qWarning() << "hand-over sender went on after its announced length";
        if (m_answered) {
            // The owner already has the whole archive; the rest is dropped with the connection.
            m_socket = nullptr;
            socket->disconnect(this);
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
        } else {
            fail("400 Bad Request", tr("Invalid data."));
        }
        break;
    }
}

void HttpServer::readHead(QTcpSocket *socket, const QByteArray &chunk)
{
    m_head += chunk;
    const int compared = qMin(m_head.size(), kMethod.size());
    if (m_head.left(compared) != kMethod.left(compared)) {
        fail(notOurRequest(m_head), tr("Invalid data."));
        return;
    }
    if (!tokenLinesRight()) {
        qWarning() << "hand-over refused: wrong transfer token from" << socket->peerAddress();
        fail("403 Forbidden", tr("The sending device is not admitted."));
        return;
    }
    const int end = m_head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_head.size() > kMaxHeadBytes)
            fail("431 Request Header Fields Too Large", tr("Invalid data."));
        return;
    }
    const QList<QByteArray> lines = m_head.left(end).split('\n');
    const QByteArray body = m_head.mid(end + 4);
    m_head.clear();
    m_headLinesChecked = 0;

    if (!m_token.isEmpty() && !sameToken(headerValue(lines, TransferTokenHeader), m_token)) {
        qWarning() << "hand-over refused: wrong transfer token from" << socket->peerAddress();
        fail("403 Forbidden", tr("The sending device is not admitted."));
        return;
    }
    m_admitted = true;
    const qint64 length = contentLength(lines);
    if (length <= 0) {
        fail("411 Length Required", tr("Invalid data."));
        return;
    }
    if (length > kMaxArchiveBytes) {
        fail("413 Payload Too Large", tr("The archive is too large."));
        return;
    }
    m_expectedLength = length;
    m_receivedLength = 0;
    m_stage = Stage::Body;
    // From here the head's deadline gives way to the body's rate (set by deliver).
    m_bodyClock.start();
    QPointer<HttpServer> self(this);
    // Nothing of an earlier, broken-off post belongs to this archive.
    emit signalsDownloadStarted();
    if (!self || socket != m_socket)
        return;
    deliver(socket, body);
}

// Judges each header line of the token as soon as it is complete, so a stranger
// is turned away without waiting for the rest of its head. A head without the
// line is judged when it ends.
bool HttpServer::tokenLinesRight()
{
    if (m_token.isEmpty())
        return true;
    for (;;) {
        const int lineEnd = m_head.indexOf('\n', m_headLinesChecked);
        if (lineEnd < 0)
            return true;
        const bool requestLine = m_headLinesChecked == 0;
        const QByteArray line = m_head.mid(m_headLinesChecked, lineEnd - m_headLinesChecked);
        m_headLinesChecked = lineEnd + 1;
        if (line == "\r" || line.isEmpty())
            return true;  // the head ends; what follows is body
        QByteArray value;
        if (!requestLine && isHeader(line, TransferTokenHeader, &value) && !sameToken(value, m_token))
            return false;
    }
}

void HttpServer::scheduleBodyDeadline()
{
    m_deadline.start(timerSpan(
        msBeforeTooSlow(m_receivedLength, m_bodyClock.elapsed(), m_minimumRate, m_rateGrace)));
}

void HttpServer::deliver(QTcpSocket *socket, const QByteArray &chunk)
{
    const qint64 room = m_expectedLength - m_receivedLength;
    const QByteArray piece = chunk.left(int(qMin<qint64>(room, chunk.size())));
    const bool excess = chunk.size() > piece.size();

    QPointer<HttpServer> self(this);
    emit signalsDownloadData(piece);
    if (!self || socket != m_socket)
        return;
    m_receivedLength += piece.size();
    scheduleBodyDeadline();
    emit signalsReplyPercent(int(m_receivedLength * 100 / m_expectedLength));
    if (!self || socket != m_socket)
        return;

    if (excess) {
        qWarning() << "hand-over sender sent more than it announced";
        fail("400 Bad Request", tr("Invalid data."));
    } else if (m_receivedLength >= m_expectedLength) {
        m_stage = Stage::Done;
        m_idle.stop();
        m_deadline.stop();
        // Bytes that follow at once would make the body longer than announced.
        QMetaObject::invokeMethod(this, &HttpServer::completeTransfer, Qt::QueuedConnection);
    }
}

void HttpServer::completeTransfer()
{
    if (!m_socket || m_stage != Stage::Done)
        return;
    if (m_socket->bytesAvailable() > 0) {
        qWarning() << "hand-over sender sent more than it announced";
        fail("400 Bad Request", tr("Invalid data."));
        return;
    }
    // Answered only now: the sender learns of success once everything has arrived.
    m_socket->write(kAnswer);
    m_socket->flush();
    m_answered = true;
    emit signalsReplyFinished();
}

void HttpServer::socketDisconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    socket->deleteLater();
    if (socket != m_socket)
        return;
    m_socket = nullptr;
    m_admitted = false;
    m_idle.stop();
    m_deadline.stop();
    const bool started = m_stage == Stage::Body;
    const bool cutOffHead = m_stage == Stage::Head && !m_head.isEmpty();
    m_stage = Stage::Head;
    m_head.clear();
    m_headLinesChecked = 0;
    if (started)
        report(tr("The transfer was interrupted."));
    else if (cutOffHead)
        qWarning() << "hand-over: a connection closed before its head was whole";
}

void HttpServer::socketIdle()
{
    if (m_socket && m_stage != Stage::Done) {
        qWarning() << "hand-over sender stalled";
        fail("408 Request Timeout", tr("The transfer was interrupted."));
    }
}

void HttpServer::deadlinePassed()
{
    if (m_socket && m_stage != Stage::Done) {
        qWarning() << (m_stage == Stage::Head ? "hand-over sender too slow with its head"
                                              : "hand-over sender too slow with its body");
        fail("408 Request Timeout", tr("The transfer was interrupted."));
    }
}

void HttpServer::fail(const QByteArray &status, const QString &errorString)
{
    const bool admitted = m_admitted;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    m_admitted = false;
    m_idle.stop();
    m_deadline.stop();
    m_stage = Stage::Head;
    m_head.clear();
    m_headLinesChecked = 0;
    if (socket) {
        socket->disconnect(this);
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        if (!status.isEmpty())
            socket->write(refusal(status));
        socket->disconnectFromHost();
    }
    // Only the admitted sender may end the owner's wait; a stranger is just turned away.
    if (admitted)
        report(errorString);
    else
        qWarning() << "hand-over: connection refused:" << status;
}

void HttpServer::report(const QString &errorString)
{
    // From the event loop: the owner may release the server in its slot, which
    // must not happen inside a socket's own notification.
    QMetaObject::invokeMethod(this, [this, errorString] { emit signalsReplyErrorString(errorString); },
                              Qt::QueuedConnection);
}
