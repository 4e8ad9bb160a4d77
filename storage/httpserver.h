#pragma once

// The receiving end of a project hand-over from another PC: accepts one HTTP
// POST whose body is a project archive and passes the body on, piece by piece
// in arrival order, with progress and an end signal. The owner makes it listen
// (QTcpServer::listen) and releases it when the transfer has ended; releasing it
// closes the sender's connection, which ends the sender's upload.
//
// One archive per server: while a connection is open, and once an archive has
// been received, other connections are refused. A sender is admitted once its
// whole head has come with the right token; what a connection that was never
// admitted does (a browser's GET, a wrong token, a port scan, a head cut off) is
// answered with an HTTP error and logged, never reported: the owner's wait goes
// on. Each admitted post begins a fresh archive (signalsDownloadStarted). A
// body must announce its length, at most kMaxArchiveBytes; no more than that is
// accepted. So that nobody holds the one slot by sending slowly, the request head
// must be complete within a deadline from connecting, and the body must keep up
// a minimum average rate once a grace period has passed. signalsReplyFinished and
// signalsReplyErrorString are delivered from the event loop, so the owner may
// release the server from their slots.

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

class HttpServer : public QTcpServer
{
    Q_OBJECT

public:
    // The request header that carries a per-transfer token.
    static const QByteArray TransferTokenHeader;

    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;

    // When set, a request is accepted only with this value in TransferTokenHeader.
    void setTransferToken(const QByteArray &token);
    // A sender that sends nothing for this long before its body is complete fails (default 30 s).
    void setIdleTimeout(int milliseconds);
    // Test seam: the time from connecting by which the head must be complete (10 s).
    void setHeadDeadline(int milliseconds);
    // Test seam: the average rate the body must keep once the grace has passed
    // (16 KiB/s after 10 s).
    void setMinimumRate(int bytesPerSecond, int graceMilliseconds);

signals:
    // A sender was admitted: the pieces that follow make a new archive.
    void signalsDownloadStarted();
    void signalsDownloadData(QByteArray downloadData);
    void signalsReplyPercent(int percent);
    void signalsReplyFinished();
    void signalsReplyErrorString(QString errorString);

private slots:
    void socketNewConnection();
    void socketReadyRead();
    void socketDisconnected();
    void socketIdle();
    void deadlinePassed();
    void completeTransfer();

private:
    enum class Stage { Head, Body, Done };

    void readHead(QTcpSocket *socket, const QByteArray &chunk);
    bool tokenLinesRight();
    void scheduleBodyDeadline();
    void deliver(QTcpSocket *socket, const QByteArray &chunk);
    void fail(const QByteArray &status, const QString &errorString);
    void report(const QString &errorString);

    qint64 m_expectedLength = 0;
    qint64 m_receivedLength = 0;
    QPointer<QTcpSocket> m_socket;
    Stage m_stage = Stage::Head;
    bool m_admitted = false;  // the current connection's head came whole with the right token
    bool m_answered = false;
    QByteArray m_head;
    int m_headLinesChecked = 0;  // offset in m_head past the last line whose token was judged
    QByteArray m_token;
    QTimer m_idle;
    QTimer m_deadline;
    QElapsedTimer m_bodyClock;
    int m_headDeadline = 10000;
    int m_minimumRate = 16 * 1024;
    int m_rateGrace = 10000;
};
