#pragma once

// A stand-in for the cloud project service on the loopback interface. It
// stores an uploaded archive under a new code and hands it back to whoever
// posts that code:
//   POST /v1/dbUpload   (application/zip, header deviceType) -> {"code":0,"data":{"token":"..."}}
//   POST /v1/dbDownload (application/json {"token":"..."})  -> the archive, or {"code":1,...}
// Tests can make it misbehave and read back the requests it got.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

class QTcpSocket;

class FakeCloudProjectService : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    enum class Behaviour {
        Normal,
        Stall,         // reads the request and never answers
        Status,        // answers with status(), a short text body
        HugeLength,    // announces a body far larger than any archive, sends a little
        DropMidBody,   // announces the archive, sends half of it and closes
        Endless,       // answers a download with a body of no announced length, kEndlessBytes long
    };
    // A little past the largest archive a client takes (256 MiB): a client that keeps
    // no bound gets it whole and fails its test, rather than filling the disk.
    static constexpr qint64 kEndlessBytes = 272LL * 1024 * 1024;

    explicit FakeCloudProjectService(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port, or where asked.
    bool listen();
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path) const;

    void setBehaviour(Behaviour behaviour, int status = 500);
    // The body /v1/dbUpload answers with from now on (status 200, application/json),
    // in place of the usual code and token; an empty body goes back to the usual.
    void setUploadReply(const QByteArray &body) { m_uploadReply = body; }
    // Puts an archive in store under a code, as an earlier upload would have.
    void store(const QByteArray &token, const QByteArray &archive);
    QByteArray stored(const QByteArray &token) const;
    // Puts an archive in store that stays in its file and goes out a piece at a
    // time as the connection takes it, for archives too large to hold twice.
    void storeFile(const QByteArray &token, const QString &path);
    // The same for an archive of `bytes` bytes (a zip's signature, then zeros) in a
    // file of the service's own; false when it cannot be made.
    bool storeLarge(const QByteArray &token, qint64 bytes);

    QList<Request> requests() const { return m_requests; }

    // Reads what clients send at no more than this rate (bytes a second, taken every
    // 10 ms); 0, the default, reads as fast as it comes. What is not read waits in the
    // connection, so a client's post goes no faster.
    void setReadRate(qint64 bytesPerSecond);
    // Body bytes of streamed answers written to clients so far.
    qint64 streamedBytes() const { return m_streamed; }
    // Bytes read from clients so far, heads included.
    qint64 receivedBytes() const { return m_received; }
    // Connections that ended, by either side.
    int closedConnections() const { return m_closed; }

signals:
    // A piece of a stored file went out: the body bytes sent so far.
    void streamed(qint64 bytes);

private slots:
    void acceptConnection();
    void readRequest();

private:
    void readFrom(QTcpSocket *socket, qint64 most);
    void readPaced();
    void answer(QTcpSocket *socket, const Request &request);
    static void reply(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body);
    // Writes the rest of the body from `next` on as the socket drains; `next` empty: zeros without end.
    void stream(QTcpSocket *socket, std::function<QByteArray()> next);

    QTcpServer m_server;
    Behaviour m_behaviour = Behaviour::Normal;
    int m_status = 500;
    QByteArray m_uploadReply;
    int m_nextToken = 100001;
    QHash<QByteArray, QByteArray> m_store;
    QHash<QByteArray, QString> m_files;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    qint64 m_readRate = 0;
    QTimer *m_pace = nullptr;
    qint64 m_received = 0;
    qint64 m_streamed = 0;
    QTemporaryDir m_largeFiles;
    int m_closed = 0;
};
