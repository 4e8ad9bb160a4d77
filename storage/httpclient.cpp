#include "storage/httpclient.h"

#include "storage/httpserver.h"
#include "storage/transferlimits.h"

#include <QBuffer>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

namespace {

int percentOf(qint64 done, qint64 total)
{
    if (done > 0 && total > 0)
        return int(done * 100 / total);
    return 100;
}

// Pieces in which a download is moved from the network to its file, and how many a turn of the event loop.
constexpr qint64 kPieceBytes = 1024 * 1024;
constexpr int kPiecesPerTurn = 2;

// The first bytes of a file, enough for its signature.
QByteArray fileHead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

bool isZipArchive(const QByteArray &data)
{
    // A local file header, or the end record of an archive without entries.
    return data.startsWith(QByteArrayLiteral("PK\x03\x04"))
        || data.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

// Fewer bytes than the reply announced. A compressed body is announced at its
// compressed size, so only a plain one is measured.
bool isCutShort(const QNetworkReply *reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed().toLower();
    if (!announced.isValid() || !(encoding.isEmpty() || encoding == "identity"))
        return false;
    return received < announced.toLongLong();
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

void HttpClient::setTimeout(int milliseconds)
{
    m_timeout = milliseconds;
}

void HttpClient::setMinimumRate(int bytesPerSecond, int graceMilliseconds)
{
    m_minimumRate = bytesPerSecond;
    m_rateGrace = graceMilliseconds;
}

void HttpClient::upload(const QString &url, const QString &filePath, int deviceType,
                        const QByteArray &transferToken)
{
    if (url.isEmpty() || filePath.isEmpty())
        return;
    if (m_busy) {
        qWarning() << "a transfer is already running; upload not started";
        return;
    }
    // A cancel belongs to the call it ended: an error this call announces before it posts is its own.
    m_cancelled = false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        qDebug() << "file open failed";
        return;
    }
    if (file.size() > kMaxArchiveBytes) {
        qDebug() << "file too large";
        emit signalsReplyErrorString(tr("The archive is too large."));
        return;
    }
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/zip"));
    // The hand-over server reads the length from the head; the file is not changed while it goes.
    request.setHeader(QNetworkRequest::ContentLengthHeader, file.size());
    request.setRawHeader(QByteArrayLiteral("deviceType"), QByteArray::number(deviceType));
    if (!transferToken.isEmpty())
        request.setRawHeader(HttpServer::TransferTokenHeader, transferToken);
    post(request, &file, file.size(), Kind::Upload);
}

void HttpClient::download(const QString &url, const QString &token, const QString &archivePath)
{
    if (url.isEmpty())
        return;
    if (m_busy) {
        qWarning() << "a transfer is already running; download not started";
        return;
    }
    // As for an upload: an error before the post is this call's own.
    m_cancelled = false;
    // Made afresh: never appended to, nor written through a link planted in its place.
    QFile archive(archivePath);
    if (archivePath.isEmpty() || !archive.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        qWarning() << "cannot create the download's archive:" << archivePath << archive.errorString();
        emit signalsReplyErrorString(tr("Failed to open file!"));
        return;
    }
    QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("token"), token}}).toJson(QJsonDocument::Indented);
    QBuffer body(&json);
    body.open(QIODevice::ReadOnly);
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, json.size());
    m_sink = &archive;
    post(request, &body, json.size(), Kind::Download);
    m_sink = nullptr;
}

void HttpClient::post(QNetworkRequest request, QIODevice *body, qint64 bodySize, Kind kind)
{
    // A redirect is answered as a failure, never followed to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    m_busy = true;
    m_kind = kind;
    m_bodySize = bodySize;
    m_bodySent = false;
    m_timedOut = false;
    m_tooLarge = false;
    m_writeFailed = false;
    m_sent = 0;
    m_received = 0;
    m_done = false;
    m_drainPending = false;

    QNetworkAccessManager manager;
    QEventLoop loop;
    m_loop = &loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(m_timeout);
    m_idle = &idle;
    QTimer deadline;
    deadline.setSingleShot(true);
    m_deadline = &deadline;

    connect(&manager, &QNetworkAccessManager::finished, this, &HttpClient::replyFinished);
    QNetworkReply *reply = manager.post(request, body);
    m_reply = reply;
    // What has come waits here only until it is written: memory holds a piece, not the archive.
    if (m_sink)
        reply->setReadBufferSize(kPieceBytes);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpClient::upLoadError);
    if (kind == Kind::Upload)
        connect(reply, &QNetworkReply::uploadProgress, this, &HttpClient::loadProgress);
    else
        connect(reply, &QNetworkReply::downloadProgress, this, &HttpClient::downloadProgress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpClient::watchReplySize);
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::readReply);
    // Bytes sent earn time for the upload and the hand-over alike.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 bytesSent) {
        m_sent = bytesSent;
        scheduleDeadline();
    });
    connect(&idle, &QTimer::timeout, this, &HttpClient::timeOut);
    connect(&deadline, &QTimer::timeout, this, &HttpClient::timeOut);

    idle.start();
    m_clock.start();
    scheduleDeadline();
    if (!m_done)
        loop.exec();
    // Ended from outside (the application quits): the request must not outlive the wait.
    if (!m_done)
        cancel();

    m_loop = nullptr;
    m_reply = nullptr;
    m_idle = nullptr;
    m_deadline = nullptr;
    m_busy = false;
}

qint64 HttpClient::bytesMoved() const
{
    // A download's body goes to its file as it comes; an upload's short reply waits in the buffer.
    return m_sent + m_received + (m_reply ? m_reply->bytesAvailable() : 0);
}

void HttpClient::scheduleDeadline()
{
    if (!m_reply || !m_deadline)
        return;
    m_deadline->start(timerSpan(msBeforeTooSlow(bytesMoved(), m_clock.elapsed(), m_minimumRate, m_rateGrace)));
}

void HttpClient::timeOut()
{
    // A reply that has finished keeps its own outcome; its end is on its way.
    if (!m_reply || m_reply->isFinished())
        return;
    m_timedOut = true;
    m_reply->abort();
}

void HttpClient::cancel()
{
    if (!m_reply || m_done)
        return;
    m_cancelled = true;
    QNetworkReply *reply = m_reply;
    // Aborting closes the connection and ends the reply at once, which announces the outcome.
    if (!reply->isFinished())
        reply->abort();
    // A finished reply whose rest still waits to be written ends here, the rest dropped.
    if (!m_done)
        replyFinished(reply);
}

void HttpClient::watchReplySize()
{
    if (!m_reply)
        return;
    if (m_idle)
        m_idle->start();
    scheduleDeadline();
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if ((announced.isValid() && announced.toLongLong() > kMaxArchiveBytes)
        || m_received + m_reply->bytesAvailable() > kMaxArchiveBytes) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void HttpClient::readReply()
{
    m_drainPending = false;
    watchReplySize();
    // Once the reply has ended, its end takes the rest.
    if (!m_reply || !m_sink || !m_sink->isOpen() || m_reply->isFinished())
        return;
    drainReply();
    // More may wait than a turn writes; Qt fetches no more until it is read.
    if (m_reply && m_reply->bytesAvailable() > 0 && !m_reply->isFinished() && !m_drainPending) {
        m_drainPending = true;
        QTimer::singleShot(0, this, &HttpClient::readReply);
    }
}

bool HttpClient::drainReply()
{
    // An error page is no part of the archive: it is read and dropped.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool keep = status >= 200 && status <= 299;
    // A few pieces a turn: the disk may take its time, and the window must not wait for a whole burst.
    for (int pieces = 0; pieces < kPiecesPerTurn && m_reply->bytesAvailable() > 0; ++pieces) {
        const QByteArray piece = m_reply->read(kPieceBytes);
        if (piece.isEmpty())
            break;
        m_received += piece.size();
        if (m_received > kMaxArchiveBytes) {
            m_tooLarge = true;
            m_reply->abort();
            return false;
        }
        // Unbuffered: a full disk shows at this write, not later at a flush.
        if (keep && m_sink->write(piece) != piece.size()) {
            qWarning() << "cannot write the download's archive:" << m_sink->errorString();
            m_writeFailed = true;
            m_reply->abort();
            return false;
        }
    }
    return true;
}

QString HttpClient::failure(QNetworkReply *reply) const
{
    if (m_cancelled)
        return tr("The transfer was cancelled.");
    if (m_writeFailed)
        return tr("Failed to open file!");
    if (m_timedOut)
        return tr("The transfer timed out.");
    if (m_tooLarge)
        return tr("The reply is too large.");
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return tr("The server answered with HTTP status %1.").arg(status);
    // An answer that came before the whole archive went out does not confirm it.
    if (m_kind == Kind::Upload && !m_bodySent)
        return tr("The archive was not sent completely.");
    return QString();
}

void HttpClient::replyFinished(QNetworkReply *reply)
{
    if (m_idle)
        m_idle->stop();
    if (m_deadline)
        m_deadline->stop();
    endReply(reply);
}

void HttpClient::endReply(QNetworkReply *reply)
{
    // A turn of the drain queued before a cancel announced the outcome.
    if (m_done || reply != m_reply)
        return;
    // What is still buffered goes to the file as while it came, a few pieces a turn.
    if (m_sink && m_sink->isOpen() && !m_tooLarge && !m_writeFailed && !m_timedOut && !m_cancelled
        && drainReply() && reply->bytesAvailable() > 0) {
        QTimer::singleShot(0, this, [this, reply] { endReply(reply); });
        return;
    }
    reply->deleteLater();
    QString error = failure(reply);
    QByteArray data;
    if (m_sink) {
        m_sink->close();
        if (error.isEmpty() && m_sink->error() != QFileDevice::NoError) {
            qWarning() << "cannot write the download's archive:" << m_sink->errorString();
            error = tr("Failed to open file!");
        }
    } else if (error.isEmpty()) {
        data = reply->readAll();
    }
    if (error.isEmpty()) {
        // Qt can end a reply whose connection closed mid-body as if it were whole.
        if (isCutShort(reply, m_sink ? m_received : data.size()))
            error = tr("The transfer was cut short.");
        else if (m_kind == Kind::Download && !isZipArchive(m_sink ? fileHead(m_sink->fileName()) : data))
            error = tr("The reply is not a project archive.");
    }
    // Done before it is told: a cancel from a slot of the outcome finds nothing left to end.
    m_done = true;
    if (!error.isEmpty())
        emit signalsReplyErrorString(error);
    else
        emit signalsReplyFinished(data);
    if (m_loop)
        m_loop->quit();
}

void HttpClient::upLoadError(QNetworkReply::NetworkError errorcode)
{
    qDebug("QNetworkReply::NetworkError::%d", int(errorcode));
}

void HttpClient::loadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (m_idle)
        m_idle->start();
    if (bytesTotal == m_bodySize && bytesSent == bytesTotal)
        m_bodySent = true;
    emit signalsReplyPercent(percentOf(bytesSent, bytesTotal));
}

void HttpClient::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_idle)
        m_idle->start();
    emit signalsReplyPercent(percentOf(bytesReceived, bytesTotal));
}
