#pragma once

// Moves project archives over HTTP: upload to the cloud project service, or to
// the hand-over server of another PC, and download from the cloud service by
// code. Each call posts one request and waits for its end in a local event loop
// (the GUI goes on processing events); the outcome is announced before the call
// returns: signalsReplyFinished on success, signalsReplyErrorString otherwise.
// A call that returns without either sent nothing. A call can be cancelled from
// inside its wait (cancel), and is when something ends its wait from outside (the
// application quitting): the connection is dropped at once and the outcome is the
// error "The transfer was cancelled.". An archive never passes
// through memory whole: an upload is read from its file as it goes out, and a
// download is written to its file piece by piece as it comes in.
// A call ends with a time-out when no byte moves for a while, and when the bytes
// moved (sent and received) fall below a minimum average rate once a grace period
// has passed: the whole transfer takes no longer than the grace plus its size
// over that rate.

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class QEventLoop;
class QFile;
class QIODevice;
class QTimer;

class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QObject *parent = nullptr);

    // Posts the file's bytes (Content-Type application/zip, header "deviceType").
    // A non-empty transfer token travels in the hand-over server's token header.
    void upload(const QString &url, const QString &filePath, int deviceType,
                const QByteArray &transferToken = QByteArray());
    // Posts {"token": token}; the reply must be a zip archive, which is written to
    // archivePath, a file made afresh, as it arrives. On success the file is
    // complete and closed, and signalsReplyFinished carries no bytes; a file that
    // cannot be made or written ends the call with "Failed to open file!". What
    // was written of a failed download stays for the caller to remove.
    void download(const QString &url, const QString &token, const QString &archivePath);

    // Ends the running call at once: nothing more is sent or written, the
    // connection is dropped and the call announces its cancel before it returns.
    // Nothing happens when no call runs or its outcome is announced already.
    void cancel();
    // The running or last call was ended by cancel; false from the start of each call,
    // so an error a call announces before it posts is never taken for a cancel.
    bool cancelled() const { return m_cancelled; }

    // A transfer during which no byte moves for this long fails (default 30 s).
    void setTimeout(int milliseconds);
    // Test seam: the average rate a transfer must keep once the grace has passed
    // (16 KiB/s after 30 s; a grace no shorter than the idle time-out leaves the
    // hand-over's receiver that long to let go once the last byte has moved).
    void setMinimumRate(int bytesPerSecond, int graceMilliseconds);

signals:
    void signalsReplyPercent(int percent);
    void signalsReplyFinished(QByteArray data);
    void signalsReplyErrorString(QString errorString);

private slots:
    void replyFinished(QNetworkReply *reply);
    void readReply();
    void upLoadError(QNetworkReply::NetworkError errorcode);
    void loadProgress(qint64 bytesSent, qint64 bytesTotal);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    enum class Kind { Upload, Download };

    void post(QNetworkRequest request, QIODevice *body, qint64 bodySize, Kind kind);
    void watchReplySize();
    // Moves what has arrived of a download into its file, a few pieces at a time;
    // false once the call failed.
    bool drainReply();
    // Announces the outcome once the rest of the body is in its file, and ends the wait.
    void endReply(QNetworkReply *reply);
    qint64 bytesMoved() const;
    void scheduleDeadline();
    void timeOut();
    QString failure(QNetworkReply *reply) const;

    int m_timeout = 30000;
    int m_minimumRate = 16 * 1024;
    int m_rateGrace = 30000;
    // State of the running call only.
    bool m_busy = false;
    // The outcome is settled, from just before it is announced: the wait ends, and a
    // cancel from a slot of the outcome has nothing to end.
    bool m_done = false;
    bool m_drainPending = false;
    QEventLoop *m_loop = nullptr;
    Kind m_kind = Kind::Upload;
    qint64 m_bodySize = 0;
    bool m_bodySent = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    bool m_writeFailed = false;
    bool m_cancelled = false;
    // The download's file, and the body bytes that went into it.
    QFile *m_sink = nullptr;
    qint64 m_received = 0;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_idle = nullptr;
    QTimer *m_deadline = nullptr;
    QElapsedTimer m_clock;
    qint64 m_sent = 0;
};
