// What the user sees while projects travel: from the click on the Project
// Setting page's Download or Upload button, through the dialog's own clicks,
// until the dialog has closed and the page is shown again and painted. Over
// that whole span it reports the worst lateness of a 10 ms timer on the GUI
// thread, the total time and the process's peak memory. One case per run:
//   cloud        a 250 MB archive (one project and a picture of random bytes)
//                downloaded from the cloud project service ("Download Server")
//   device       the same archive posted by another PC ("Download Device")
//   sendcloud    the current project, with a log of 1,000,000 rows (a database
//                of about 151 MB), sent to the cloud project service
//   senddevice   the same project sent to another PC that asks for it on the bus
//                with the code the dialog shows ("Send To Other Device")
//   refused      an archive of 10,000 top-level folders whose names the name rule
//                refuses (255 control bytes each), downloaded; the dialog is
//                closed once its message has been shown and the snackbar is at rest
//   many         4,999 fresh projects downloaded, then the dialog closed: until
//                the page lists them, painted
//   closecopy    the dialog closed while the import copies a 1,000,000,000-byte
//                picture (an archive of about 1 MB) into its project folder
//   closeunpack  the same, closed while that picture is being unpacked
// Otherwise the dialog is closed once its "success." has been painted.
// The cloud service and the other PC are processes of their own on loopback,
// so neither their work nor their memory counts, and so is the making of the
// inputs. The page and its dialogs are painted on an X server of their own
// (Xvfb, 1920 x 1080), or with --offscreen into their backing stores only.
// Usage (as root, off the LAN: the dialogs talk on the bus):
//   unshare --net -- sh -c 'ip link set lo up && bench_transfers [--inputs DIR] [--offscreen] CASE'
// DIR keeps the inputs between runs (they take a while to make); by default a
// temporary folder. A plain program, run by hand; not part of the tests.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/projecttransfer.h"
#include "frame/mydialog.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialsnackbar.h"
#include "settings/system/pagesettingproject.h"
#include "settings/system/projectsettingitem.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/httpserver.h"
#include "storage/projectlist.h"
#include "tests/settings/system/freshprojects.h"
#include "tests/support/fakebusdevice.h"
#include "tests/support/xvfbdisplay.h"

#include <quazip/JlCompress.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint16 kCloudPort = 6001;     // the port the dialogs dial
constexpr quint16 kHandOverPort = 8080;  // where the download dialog waits for another PC
const QString kCloudCode = QStringLiteral("100001");
const QString kHandOverCode = QStringLiteral("4242");
const QString kPicture = QStringLiteral("photo_Room_1.png");
constexpr qint64 kTickNs = 10000000;
constexpr qint64 kStepLimitMs = 3600 * 1000;

void say(const char *format, const QString &text = QString())
{
    std::fprintf(stderr, format, qPrintable(text));
    std::fflush(stderr);
}

// Debug messages, each once and cut short, and no more than a few dozen: the
// bus link's request, which loopback cannot carry as a broadcast, fails every
// second, and an import names every entry it leaves out.
void sayOnce(QtMsgType, const QMessageLogContext &, const QString &message)
{
    static QMutex mutex;
    static QSet<QString> said;
    const QMutexLocker lock(&mutex);
    if (said.size() > 40 || said.contains(message))
        return;
    said.insert(message);
    say("%s\n", said.size() > 40 ? QStringLiteral("(further debug messages not shown)") : message.left(200));
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Every interface that is up is the loopback one, and it is up.
bool offTheLan()
{
    bool loopback = false;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (!(interface.flags() & QNetworkInterface::IsUp))
            continue;
        if (!(interface.flags() & QNetworkInterface::IsLoopBack))
            return false;
        loopback = true;
    }
    return loopback;
}

// ---- Inputs, made once into DIR --------------------------------------------

bool writeFile(const QString &path, qint64 bytes, bool random)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QVector<quint32> piece(256 * 1024);
    for (qint64 left = bytes; left > 0;) {
        if (random)
            QRandomGenerator::global()->fillRange(piece.data(), piece.size());
        const qint64 size = qMin<qint64>(left, piece.size() * 4);
        if (file.write(reinterpret_cast<const char *>(piece.constData()), size) != size)
            return false;
        left -= size;
    }
    return file.flush();
}

// One project whose folder holds its database and one picture of `bytes`.
bool makePictureArchive(const QString &archive, const QString &work, const QString &name, qint64 bytes,
                        bool random)
{
    const QString folder = work + QStringLiteral("/pack/") + name;
    return QDir().mkpath(folder) && writeFreshProject(folder + QLatin1Char('/') + name + QStringLiteral(".db3"))
        && writeFile(folder + QLatin1Char('/') + kPicture, bytes, random)
        && JlCompress::compressDir(archive, work + QStringLiteral("/pack"), true);
}

// A project in use for a while: a thousand lights' sentences, two a second for almost six days.
bool makeLogProject(const QString &folder)
{
    const QString path = folder + QStringLiteral("/Log.db3");
    if (!QDir().mkpath(folder))
        return false;
    createTables(path);
    const bool filled = g_cppSQLite3DB.beginTransaction()
        && g_cppSQLite3DB.execSql(
            QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 1000000) "
                           "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                           "select 0,'Home-Ground-Room '||((i%1000)/10+1),'light_Lamp '||(i%1000+1),"
                           "'status is '||(i%101)||'%',"
                           "strftime('%Y-%m-%d %H:%M:%S','now','localtime','-6 days',(i/2)||' seconds') from n"))
        && g_cppSQLite3DB.commitTransaction();
    g_cppSQLite3DB.close();
    return filled;
}

// Written record by record: 10,000 folder entries, each named by 255 control
// bytes (distinct in their first three), flagged as UTF-8.
bool makeRefused(const QString &archive)
{
    constexpr int kFolders = 10000;
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto nameOf = [](int i) {
        QByteArray name(256, '/');
        for (int k = 0; k < 255; ++k)
            name[k] = char(1 + (k < 3 ? (i / (k == 0 ? 1 : k == 1 ? 31 : 961)) % 31 : k % 31));
        return name;
    };
    QList<quint32> offsets;
    for (int i = 0; i < kFolders; ++i) {
        offsets << quint32(file.pos());
        const QByteArray name = nameOf(i);
        out << quint32(0x04034b50) << quint16(20) << quint16(0x800) << quint16(0) << quint16(0) << quint16(0x21)
            << quint32(0) << quint32(0) << quint32(0) << quint16(name.size()) << quint16(0);
        out.writeRawData(name.constData(), name.size());
    }
    const quint32 directory = quint32(file.pos());
    for (int i = 0; i < kFolders; ++i) {
        const QByteArray name = nameOf(i);
        out << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0x800) << quint16(0) << quint16(0)
            << quint16(0x21) << quint32(0) << quint32(0) << quint32(0) << quint16(name.size()) << quint16(0)
            << quint16(0) << quint16(0) << quint16(0) << quint32(0x10) << offsets.at(i);
        out.writeRawData(name.constData(), name.size());
    }
    const quint32 size = quint32(file.pos()) - directory;
    out << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(kFolders) << quint16(kFolders) << size
        << directory << quint16(0);
    return out.status() == QDataStream::Ok && file.flush();
}

// The input a case needs, in DIR: an archive, or the folder of the project to send.
QString inputName(const QString &name)
{
    if (name == QLatin1String("cloud") || name == QLatin1String("device"))
        return QStringLiteral("picture.zip");
    if (name.startsWith(QLatin1String("send")))
        return QStringLiteral("Log");
    if (name.startsWith(QLatin1String("close")))
        return QStringLiteral("zeros.zip");
    return name + QStringLiteral(".zip");
}

bool makeInput(const QString &caseName, const QString &inputs)
{
    const QString input = inputs + QLatin1Char('/') + inputName(caseName);
    if (QFileInfo::exists(input))
        return true;
    say("making %s\n", input);
    QTemporaryDir work(inputs + QStringLiteral("/work-XXXXXX"));
    g_appDirPath = work.path();
    g_retainDays = QStringLiteral("3650000");
    // Made under another name first: a run broken off leaves no half input behind.
    const QString made = work.filePath(QStringLiteral("made"));
    const QString kind = inputName(caseName);
    bool ok = false;
    if (kind == QLatin1String("picture.zip"))
        ok = makePictureArchive(made, work.path(), QStringLiteral("Picture"), 250000000, true);
    else if (kind == QLatin1String("zeros.zip"))
        ok = makePictureArchive(made, work.path(), QStringLiteral("Zeros"), 1000000000, false);
    else if (kind == QLatin1String("Log"))
        ok = makeLogProject(made);
    else if (kind == QLatin1String("refused.zip"))
        ok = makeRefused(made);
    else if (kind == QLatin1String("many.zip"))
        ok = makeFreshProjectsArchive(made, work.path(), 4999);
    ok = ok && QFile::rename(made, input);
    if (!ok)
        say("%s cannot be made\n", input);
    return ok;
}

// ---- The cloud service and the other PC, each a process of its own ----------

struct Request
{
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    qint64 length = 0;
    QByteArray body;  // the first MiB; the rest is only counted
    qint64 received = 0;
    bool headRead = false;
};

// Reads requests off the connection and hands each one over once its body is whole.
void readRequests(QTcpSocket *socket, const std::function<void(QTcpSocket *, const Request &)> &answer)
{
    auto request = std::make_shared<Request>();
    auto head = std::make_shared<QByteArray>();
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, request, head, answer] {
        QByteArray chunk = socket->readAll();
        if (!request->headRead) {
            *head += chunk;
            const int end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = head->left(end).split('\n');
            request->path = lines.value(0).trimmed().split(' ').value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request->headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                            lines.at(i).mid(colon + 1).trimmed());
            }
            request->length = request->headers.value("content-length").toLongLong();
            request->headRead = true;
            chunk = head->mid(end + 4);
            head->clear();
        }
        request->received += chunk.size();
        if (request->body.size() < 1024 * 1024)
            request->body += chunk.left(1024 * 1024 - request->body.size());
        if (request->received >= request->length) {
            const Request whole = *request;
            *request = Request();
            answer(socket, whole);
        }
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

void answerJson(QTcpSocket *socket, const QJsonObject &object)
{
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// The archive from the file, never more than a few MiB ahead of the connection.
void answerFile(QTcpSocket *socket, const QString &path)
{
    auto file = std::make_shared<QFile>(path);
    file->open(QIODevice::ReadOnly);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: "
                  + QByteArray::number(file->size()) + "\r\n\r\n");
    const auto pump = [socket, file] {
        while (socket->bytesToWrite() < 4 * 1024 * 1024 && !file->atEnd())
            socket->write(file->read(1024 * 1024));
    };
    QObject::connect(socket, &QIODevice::bytesWritten, socket, pump);
    pump();
}

// The cloud project service on the port the dialogs dial: it hands the archive
// out for its code and takes uploads, answering each with a new code.
int serveCloud(const QString &archive)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, kCloudPort)) {
        say("cloud service: cannot listen: %s\n", server.errorString());
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&server, archive] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            readRequests(socket, [archive](QTcpSocket *socket, const Request &request) {
                if (request.path == "/v1/dbUpload") {
                    say("cloud service: received an archive of %s bytes\n", QString::number(request.received));
                    answerJson(socket, {{"code", 0}, {"data", QJsonObject{{"token", "100002"}}}});
                } else if (request.path == "/v1/dbDownload"
                           && QJsonDocument::fromJson(request.body).object().value("token").toString() == kCloudCode
                           && !archive.isEmpty()) {
                    answerFile(socket, archive);
                } else {
                    answerJson(socket, {{"code", 1}, {"msg", "unknown token"}});
                }
            });
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The sending PC, as its upload dialog posts once it has heard the code: it
// tries until the download dialog's server listens, then posts the archive.
int sendArchive(const QString &archive, int code)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QTcpSocket socket;
    QTimer retry;
    QByteArray answer;
    bool connected = false;
    QObject::connect(&retry, &QTimer::timeout, [&] {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            socket.connectToHost(QHostAddress::LocalHost, kHandOverPort);
    });
    const auto pump = [&] {
        while (socket.bytesToWrite() < 4 * 1024 * 1024 && !file.atEnd())
            socket.write(file.read(1024 * 1024));
    };
    QObject::connect(&socket, &QAbstractSocket::connected, [&] {
        retry.stop();
        connected = true;
        socket.write("POST / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(kHandOverPort)
                     + "\r\nContent-Type: application/zip\r\ndeviceType: 0\r\n" + HttpServer::TransferTokenHeader
                     + ": " + transferToken(code) + "\r\nContent-Length: " + QByteArray::number(file.size())
                     + "\r\n\r\n");
        pump();
    });
    QObject::connect(&socket, &QIODevice::bytesWritten, pump);
    QObject::connect(&socket, &QIODevice::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QAbstractSocket::disconnected, [&] {
        say("other PC: sent %s bytes, answered: ",
            QString::number(file.pos()) + QStringLiteral(" of ") + QString::number(file.size()));
        say("%s\n", QString::fromLatin1(answer.left(answer.indexOf('\r'))));
        QCoreApplication::quit();
    });
    retry.start(20);
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = QCoreApplication::exec();
    return connected ? result : 1;
}

// The receiving PC: its hand-over server, and once it has the code (on its
// standard input, as its user types it) the request on the bus every second.
int receive()
{
    HttpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QUdpSocket bus;
    QTimer requests;
    int code = 0;
    qint64 received = 0;
    const auto request = [&] {
        const quint8 ip[4] = {127, 0, 0, 1};
        const quint16 port = server.serverPort();
        QByteArray content;
        content += char(0x38);
        content += char(code >> 8);
        content += char(code & 0xFF);
        content += QByteArray(reinterpret_cast<const char *>(ip), 4);
        content += char(port >> 8);
        content += char(port & 0xFF);
        bus.writeDatagram(makeFakeBusPacket(ip, 1, 200, 0xFFFE, 0x2025, 255, 255, content), QHostAddress::LocalHost,
                          6000);
    };
    QObject::connect(&requests, &QTimer::timeout, request);
    QObject::connect(&server, &HttpServer::signalsDownloadStarted, [&] { received = 0; });
    QObject::connect(&server, &HttpServer::signalsDownloadData, [&](const QByteArray &data) { received += data.size(); });
    QObject::connect(&server, &HttpServer::signalsReplyErrorString,
                     [](const QString &text) { say("other PC: %s\n", text); });
    QObject::connect(&server, &HttpServer::signalsReplyFinished, [&] {
        requests.stop();
        say("other PC: received an archive of %s bytes\n", QString::number(received));
        // Letting go of the server ends the sender's post, as the download dialog does.
        server.close();
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>())
            socket->deleteLater();
        QTimer::singleShot(100, &QCoreApplication::quit);
    });
    QSocketNotifier typed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&typed, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        typed.setEnabled(false);
        code = got > 0 ? QByteArray(line, int(got)).trimmed().toInt() : 0;
        server.setTransferToken(transferToken(code));
        requests.start(1000);
        request();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// ---- What the bench knows of the page and the dialogs -----------------------
// Their widgets as a user finds them (buttons by their texts, the one code
// field, the close button), and the few members it reads. A page or dialog
// that changes is followed here alone.
namespace face {

QAbstractButton *button(QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// The dialog's only button that is not a push button: the close icon.
QAbstractButton *closeButton(QWidget *dialog)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QCheckBox *>(button) && button->isVisible())
            return button;
    }
    return nullptr;
}

QLineEdit *codeField(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>();
}

// The four digits the upload dialog shows for another PC, once it shows them.
QString shownCode(QWidget *dialog)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible() && digits.match(label->text()).hasMatch())
            return label->text();
    }
    return QString();
}

// The text of the dialog's messages, and whether its snackbar still has one to show.
MyDialog *asMyDialog(QWidget *dialog)
{
    return qobject_cast<MyDialog *>(dialog);
}

QWidget *snackbar(QWidget *dialog)
{
    MyDialog *my = asMyDialog(dialog);
    return my ? my->snackbar() : nullptr;
}

bool snackbarBusy(QWidget *dialog)
{
    MyDialog *my = asMyDialog(dialog);
    return my && !my->snackbar()->messages().isEmpty();
}

// Ticks the project's row for upload, as the user does before pressing Upload.
bool tickForUpload(PageSettingProject &page, const QString &project)
{
    for (ProjectSettingItem *row : page.rows()) {
        if (row->projectName() == project) {
            QTest::mouseClick(row->checkBox(), Qt::LeftButton);
            return row->isChecked();
        }
    }
    return false;
}

int listedRows(PageSettingProject &page)
{
    return page.rows().size();
}

} // namespace face

// ---- The measured run ------------------------------------------------------

class Run : public QObject
{
public:
    struct Step
    {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    Run(PageSettingProject &page, bool offscreen)
        : m_page(page)
        , m_offscreen(offscreen)
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { idle(); });
        m_page.windowHandle()->installEventFilter(this);
    }

    qint64 now() const { return m_clock.nsecsElapsed(); }
    QDialog *dialog() const { return m_dialog; }
    void add(const QString &what, std::function<bool()> ready, std::function<void()> act = {})
    {
        m_steps.push_back({what, std::move(ready), std::move(act)});
    }

    // The first step's act clicks the page's button; it returns once the dialog has ended.
    void clickPage(const QString &text)
    {
        add(QStringLiteral("click %1").arg(text), [] { return true; }, [this, text] {
            QAbstractButton *button = face::button(&m_page, text);
            if (!button) {
                fail(QStringLiteral("no button %1 on the page").arg(text));
                return;
            }
            m_peakBefore = peakMegabytes();
            m_start = now();
            m_last = m_start;
            m_worst = 0;
            m_phaseAtTick = m_phase;
            m_tick.start();
            QTest::mouseClick(button, Qt::LeftButton);
            m_returned = now();
            mark(QStringLiteral("page handler returned"));
        });
        add(QStringLiteral("dialog shown"), [this] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed())
                return false;
            hook(modal);
            return true;
        });
    }
    void click(const QString &text, std::function<bool()> ready)
    {
        add(QStringLiteral("click %1").arg(text), std::move(ready), [this, text] {
            if (QAbstractButton *button = m_dialog ? face::button(m_dialog, text) : nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                fail(QStringLiteral("no button %1 in the dialog").arg(text));
        });
    }
    void typeCode(const QString &code)
    {
        add(QStringLiteral("type the code"), [] { return true; }, [this, code] {
            if (QLineEdit *field = m_dialog ? face::codeField(m_dialog) : nullptr)
                QTest::keyClicks(field, code);
            else
                fail(QStringLiteral("no code field in the dialog"));
        });
    }
    void close(const QString &when, std::function<bool()> ready)
    {
        add(QStringLiteral("close %1").arg(when), std::move(ready), [this] {
            if (QAbstractButton *button = m_dialog ? face::closeButton(m_dialog) : nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                fail(QStringLiteral("no close button in the dialog"));
        });
    }

    // The text that tells how the transfer ended begins so; others are only reported.
    void expect(const QString &start) { m_expected = start; }
    // The dialog has told the outcome and it has been painted (or a second has passed).
    bool outcomePainted() const
    {
        return m_outcome >= 0 && (m_snackbarPaint > m_outcome || now() - m_outcome > 1000000000LL);
    }
    // The outcome was told, shown and has gone: the snackbar is at rest.
    bool outcomeAtRest() const
    {
        return m_outcome >= 0 && m_snackbarShowed && m_dialog && !face::snackbarBusy(m_dialog);
    }
    bool saidAnything() const { return !m_said.isEmpty(); }

    void fail(const QString &why)
    {
        say("%s\n", why);
        QCoreApplication::exit(3);
    }

    int exec(const char *name)
    {
        m_name = name;
        m_clock.start();
        m_stepClock.start();
        QTimer::singleShot(0, this, [this] { advance(); });
        const int result = QCoreApplication::exec();
        m_tick.stop();
        if (result != 0)
            return result;
        report();
        return 0;
    }

    QStringList notes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_page.windowHandle() && m_hidden >= 0) {
            if (m_exposed < 0)
                mark(QStringLiteral("page exposed"));
            m_exposed = now();
        } else if (event->type() == QEvent::Hide && watched == m_dialog && m_hidden < 0) {
            m_hidden = now();
            mark(QStringLiteral("dialog hidden"));
        } else if (event->type() == QEvent::Paint && m_dialog && watched == face::snackbar(m_dialog)) {
            m_snackbarPaint = now();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void mark(const QString &what)
    {
        m_marks << qMakePair(what, now());
        m_phase = what;
    }

    void hook(QDialog *dialog)
    {
        m_dialog = dialog;
        dialog->installEventFilter(this);
        if (QWidget *snackbar = face::snackbar(dialog))
            snackbar->installEventFilter(this);
        if (MyDialog *my = face::asMyDialog(dialog)) {
            connect(my, &MyDialog::signalsInformation, this, [this](const QString &text) {
                m_said << text;
                mark(QStringLiteral("said \"%1\"").arg(text.left(40)));
                if (!m_expected.isEmpty() && text.startsWith(m_expected) && m_outcome < 0)
                    m_outcome = now();
                else
                    say("the dialog said: %s\n", text.left(300));
            });
        }
    }

    void tick()
    {
        const qint64 at = now();
        if (at - m_last - kTickNs > m_worst) {
            m_worst = at - m_last - kTickNs;
            m_worstAt = at;
            m_worstDuring = m_phaseAtTick;
        }
        m_last = at;
        ++m_ticks;
        if (m_outcome >= 0 && m_dialog && face::snackbarBusy(m_dialog))
            m_snackbarShowed = true;
        advance();
        m_phaseAtTick = m_phase;
    }

    void advance()
    {
        while (m_next < m_steps.size() && m_steps.at(m_next).ready()) {
            const Step &step = m_steps.at(m_next++);
            mark(step.what);
            m_stepClock.restart();
            if (step.act)
                QTimer::singleShot(0, this, step.act);
        }
        if (m_next < m_steps.size() && m_stepClock.elapsed() > kStepLimitMs)
            fail(QStringLiteral("no end after an hour waiting to %1").arg(m_steps.at(m_next).what));
    }

    // The loop has nothing left to do (no posted event, such as a layout or
    // paint request, and no source ready; the glib dispatcher says it is about
    // to block on every turn): once the dialog has ended and its window has
    // left the screen, what is left to paint has been painted.
    void idle()
    {
        if (m_returned < 0 || m_end >= 0 || m_next < m_steps.size()
            || QAbstractEventDispatcher::instance()->hasPendingEvents())
            return;
        const qint64 at = now();
        if (m_firstIdle < 0)
            m_firstIdle = at;
        if (m_offscreen || m_exposed >= 0) {
            m_end = at;
        } else if (at - m_returned > 3000000000LL) {
            // No expose came (the server kept what lay under the dialog): the first rest counts.
            m_end = m_firstIdle;
            notes << QStringLiteral("no expose of the page after the dialog; ended at its first rest");
        }
        if (m_end >= 0) {
            mark(QStringLiteral("page at rest"));
            m_tick.stop();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
    }

    void report()
    {
        // Lateness up to the end: a stall that the last tick did not see yet.
        if (m_end - m_last - kTickNs > m_worst) {
            m_worst = m_end - m_last - kTickNs;
            m_worstAt = m_end;
            m_worstDuring = m_phaseAtTick;
        }
        std::printf("%-11s worst lateness %9.1f ms   total %9.0f ms   peak %5ld MB (%ld MB before the click)   %s\n",
                    m_name, m_worst / 1e6, (m_end - m_start) / 1e6, peakMegabytes(), m_peakBefore,
                    m_offscreen ? "offscreen" : "Xvfb");
        std::printf("            the worst ended at %.0f ms, begun after \"%s\"; %d ticks\n", (m_worstAt - m_start) / 1e6,
                    qPrintable(m_worstDuring), m_ticks);
        QStringList marks;
        for (const auto &mark : qAsConst(m_marks))
            marks << QStringLiteral("%1 %2").arg(mark.first).arg(qMax<qint64>(0, mark.second - m_start) / 1e6, 0, 'f', 0);
        std::printf("            %s\n", qPrintable(marks.join(QStringLiteral(" | "))));
        for (const QString &note : qAsConst(notes))
            std::printf("            %s\n", qPrintable(note));
        std::fflush(stdout);
    }

    PageSettingProject &m_page;
    const bool m_offscreen;
    const char *m_name = "";
    QTimer m_tick;
    QElapsedTimer m_clock;
    QElapsedTimer m_stepClock;
    QVector<Step> m_steps;
    int m_next = 0;
    QString m_phase;
    QString m_phaseAtTick;  // the phase when the last tick came: the one a stall began in
    QString m_expected;
    QPointer<QDialog> m_dialog;
    QStringList m_said;
    QList<QPair<QString, qint64>> m_marks;
    long m_peakBefore = 0;
    int m_ticks = 0;
    qint64 m_start = 0;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_worstAt = 0;
    QString m_worstDuring;
    qint64 m_outcome = -1;
    bool m_snackbarShowed = false;
    qint64 m_snackbarPaint = -1;
    qint64 m_hidden = -1;
    qint64 m_exposed = -1;
    qint64 m_returned = -1;
    qint64 m_firstIdle = -1;
    qint64 m_end = -1;
};

// Ends a helper that is still running (the cloud service always is).
struct HelperEnd
{
    void operator()(QProcess *helper) const
    {
        if (helper->state() != QProcess::NotRunning) {
            helper->terminate();
            helper->waitForFinished(10000);
        }
        delete helper;
    }
};
using Helper = std::unique_ptr<QProcess, HelperEnd>;

// A helper process; its line "ready" on its standard output says it listens.
Helper startHelper(const QStringList &arguments)
{
    Helper helper(new QProcess);
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--serve")} + arguments);
    QByteArray out;
    while (!out.contains("ready\n") && helper->waitForReadyRead(60000))
        out += helper->readAllStandardOutput();
    if (!out.contains("ready\n")) {
        say("helper %s did not start\n", arguments.join(QLatin1Char(' ')));
        return nullptr;
    }
    return helper;
}

// The size of a file under the folder (the part under `except` aside) that is
// the picture on its way: more than a MiB (the database and the archive are
// less) and not whole yet, whatever its name; -1 when there is none. A copy
// may go through an unnamed temporary file, seen only among the process's own
// open files.
qint64 growing(const QString &folder, const QString &except = QString())
{
    const auto onItsWay = [&](const QString &path, qint64 size) {
        return path.startsWith(folder) && (except.isEmpty() || !path.startsWith(except)) && size > 1024 * 1024
            && size < 1000000000;
    };
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (onItsWay(path, files.fileInfo().size()))
            return files.fileInfo().size();
    }
    QDirIterator open(QStringLiteral("/proc/self/fd"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (open.hasNext()) {
        const QString fd = open.next();
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(fd).constData(), target, sizeof target - 1);
        struct stat status {};
        if (length > 0 && ::stat(QFile::encodeName(fd).constData(), &status) == 0 && S_ISREG(status.st_mode)
            && onItsWay(QFile::decodeName(QByteArray(target, int(length))), status.st_size))
            return status.st_size;
    }
    return -1;
}

int measure(const QString &caseName, const QString &inputs, const QString &appDir, bool offscreen)
{
    QApplication::setOrganizationName(QStringLiteral("ZEL"));
    QApplication::setApplicationName(QStringLiteral("VOQ"));
    g_appDirPath = appDir;
    g_retainDays = QStringLiteral("3650000");
    initDatabase();
    setIniValue(QStringLiteral("project"), QStringLiteral("cloud_host"), QStringLiteral("127.0.0.1"));
    g_networkType = 0;
    g_hostIp = QStringLiteral("127.0.0.1");
    if (!g_broadcastSocket.openNetwork())
        say("the bus link did not open\n");

    const QString input = inputs + QLatin1Char('/') + inputName(caseName);
    const bool sending = caseName.startsWith(QLatin1String("send"));
    Helper cloud;
    Helper otherPc;
    if (caseName == QLatin1String("device"))
        otherPc = startHelper({QStringLiteral("sender"), input, kHandOverCode});
    else if (caseName == QLatin1String("senddevice"))
        otherPc = startHelper({QStringLiteral("receiver")});
    else
        cloud = startHelper({QStringLiteral("cloud"), sending ? QString() : input});
    if (!cloud && !otherPc)
        return 1;

    PageSettingProject page(QStringLiteral("Project Setting"), QStringLiteral("Project Setting"));
    page.setGeometry(0, 0, 1920, 1080);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page, 60000))
        return 1;
    page.loadProjects();
    QTest::qWait(200);
    if (sending && !face::tickForUpload(page, QStringLiteral("Log"))) {
        say("the project Log is not on the page\n");
        return 1;
    }

    Run run(page, offscreen);
    const QString database = appDir + QStringLiteral("/database");
    const QString project = database + QStringLiteral("/Zeros/");
    if (sending) {
        run.clickPage(QStringLiteral("Upload"));
        run.expect(QStringLiteral("success."));
        if (caseName == QLatin1String("sendcloud")) {
            run.click(QStringLiteral("Send To Server"), [] { return true; });
        } else {
            run.click(QStringLiteral("Send To Other Device"), [] { return true; });
            // The receiving PC's user types the code it shows.
            run.add(QStringLiteral("code typed on the other PC"),
                    [&run] { return run.dialog() && !face::shownCode(run.dialog()).isEmpty(); },
                    [&run, &otherPc] { otherPc->write(face::shownCode(run.dialog()).toLatin1() + '\n'); });
        }
        run.close(QStringLiteral("after the outcome"), [&run] { return run.outcomePainted(); });
    } else {
        run.clickPage(QStringLiteral("Download"));
        const bool device = caseName == QLatin1String("device");
        run.typeCode(device ? kHandOverCode : kCloudCode);
        run.click(device ? QStringLiteral("Download Device") : QStringLiteral("Download Server"), [] { return true; });
        if (caseName == QLatin1String("refused")) {
            run.expect(QStringLiteral("Not imported"));
            run.close(QStringLiteral("with the snackbar at rest"),
                      [&run] { return run.outcomeAtRest(); });
        } else if (caseName == QLatin1String("closecopy")) {
            run.close(QStringLiteral("during the copy"), [&] {
                if (run.saidAnything())
                    run.fail(QStringLiteral("the import ended before the picture was seen being copied"));
                const qint64 size = growing(project);
                if (size >= 0)
                    run.notes << QStringLiteral("closed with %1 bytes of the picture copied").arg(size);
                return size >= 0;
            });
        } else if (caseName == QLatin1String("closeunpack")) {
            run.close(QStringLiteral("during the unpacking"), [&] {
                if (run.saidAnything())
                    run.fail(QStringLiteral("the import ended before the picture was seen being unpacked"));
                const qint64 size = growing(database, project);
                if (size >= 0)
                    run.notes << QStringLiteral("closed with %1 bytes of the picture unpacked").arg(size);
                return size >= 0;
            });
        } else {
            run.expect(QStringLiteral("success."));
            run.close(QStringLiteral("after the outcome"),
                      [&run] { return run.outcomePainted(); });
        }
    }
    const int result = run.exec(qPrintable(caseName));
    if (result == 0 && !sending) {
        std::printf("            %d projects listed, %d rows on the page%s\n", int(projectNames().size()),
                    face::listedRows(page),
                    caseName.startsWith(QLatin1String("close")) && QFileInfo::exists(project)
                        ? ", and the project's folder is still there"
                        : "");
    }
    std::fflush(stdout);
    // Let the helpers say what they received.
    QTest::qWait(300);
    return result;
}

// Inputs, an X server and a fresh application directory; the run itself in a
// process of its own, whose peak memory is then the page's and the dialog's alone.
int drive(const QString &caseName, QString inputs, bool offscreen)
{
    if (!offTheLan()) {
        say("run it off the LAN, with loopback up: unshare --net -- sh -c 'ip link set lo up && ...'\n");
        return 2;
    }
    QTemporaryDir temporary;
    if (inputs.isEmpty())
        inputs = temporary.path();
    inputs = QFileInfo(inputs).absoluteFilePath();
    if (!QDir().mkpath(inputs) || !makeInput(caseName, inputs))
        return 1;

    QTemporaryDir run;
    const QString appDir = run.filePath(QStringLiteral("app"));
    const QString config = run.filePath(QStringLiteral("config"));
    const QString runtime = run.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(appDir + QStringLiteral("/database"));
    QDir().mkpath(config);
    if (caseName.startsWith(QLatin1String("send"))) {
        // A copy: the application opens it as its current project and may write to it.
        const QString folder = appDir + QStringLiteral("/database/Log");
        if (!QDir().mkpath(folder)
            || !QFile::copy(inputs + QStringLiteral("/Log/Log.db3"), folder + QStringLiteral("/Log.db3")))
            return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    for (const char *proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        environment.remove(QString::fromLatin1(proxy));
    XvfbDisplay display;
    if (offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        const QString name = display.start();
        if (name.isEmpty())
            return 1;
        environment.insert(QStringLiteral("DISPLAY"), name);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    QProcess measured;
    measured.setProcessEnvironment(environment);
    measured.setProcessChannelMode(QProcess::ForwardedChannels);
    measured.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--measure"), caseName, inputs, appDir,
                    offscreen ? QStringLiteral("offscreen") : QStringLiteral("xvfb")});
    if (!measured.waitForFinished(-1) || measured.exitStatus() != QProcess::NormalExit)
        return 1;
    return measured.exitCode();
}

const QStringList kCases{QStringLiteral("cloud"),   QStringLiteral("device"),    QStringLiteral("sendcloud"),
                         QStringLiteral("senddevice"), QStringLiteral("refused"), QStringLiteral("many"),
                         QStringLiteral("closecopy"), QStringLiteral("closeunpack")};

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--serve") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList arguments = app.arguments().mid(2);
        const QString role = arguments.value(0);
        if (role == QLatin1String("cloud"))
            return serveCloud(arguments.value(1));
        if (role == QLatin1String("sender"))
            return sendArchive(arguments.value(1), arguments.value(2).toInt());
        if (role == QLatin1String("receiver"))
            return receive();
        return 2;
    }
    if (argc > 1 && qstrcmp(argv[1], "--measure") == 0) {
        // As the application starts.
        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
        QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        QApplication app(argc, argv);
        qInstallMessageHandler(sayOnce);
        const QStringList arguments = app.arguments().mid(2);
        return measure(arguments.value(0), arguments.value(1), arguments.value(2),
                       arguments.value(3) == QLatin1String("offscreen"));
    }

    QCoreApplication app(argc, argv);
    QString inputs;
    QString caseName;
    bool offscreen = false;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--inputs") && i + 1 < arguments.size())
            inputs = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--offscreen"))
            offscreen = true;
        else
            caseName = arguments.at(i);
    }
    if (!kCases.contains(caseName)) {
        say("usage: bench_transfers [--inputs DIR] [--offscreen] %s\n", kCases.join(QLatin1Char('|')));
        return 2;
    }
    return drive(caseName, inputs, offscreen);
}
