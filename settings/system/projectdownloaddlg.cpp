#include "settings/system/projectdownloaddlg.h"

#include "core/gatewaycommands.h"
#include "core/globals.h"
#include "core/projecttransfer.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "pages/operate/pagelayout.h"
#include "settings/system/importnotice.h"
#include "storage/cloudservice.h"
#include "storage/httpserver.h"
#include "storage/projectfiles.h"
#include "storage/projectimport.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>

namespace {

constexpr int kBroadcastMs = 1000;
constexpr qint64 kCodeLimit = 10000;

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

ProjectDownloadDlg::ProjectDownloadDlg(QWidget *parent)
    : MyDialog(parent)
{
    setDialogLook(this);
    setWindowTitle(tr("Project Download"));
    resize(400, 300);
    setMinimumWidth(480);

    m_percent = new QtMaterialLabel(QString(), 12, this);
    m_code = new QtMaterialLineEdit(this);
    m_code->setAlignment(Qt::AlignCenter);
    m_downloadServer = new QtMaterialFlatButton(tr("Download Server"), 7, this);
    m_downloadServer->setBackgroundColor(QColor(227, 81, 81));
    m_downloadDevice = new QtMaterialFlatButton(tr("Download Device"), 7, this);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addWidget(m_downloadServer);
    buttons->addWidget(m_downloadDevice);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(m_percent, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(createCloseButton(this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(createPictureLabel(tr(":/myImages/png/icon-projectsettings-download.png"), 40, 40), 1, 0,
                    Qt::AlignCenter);
    grid->addWidget(new QtMaterialLabel(tr("Enter the code from sending device"), this), 2, 0, Qt::AlignCenter);
    grid->addWidget(m_code, 3, 0);
    grid->addLayout(buttons, 4, 0);
    grid->setRowStretch(5, 1);

    m_cloudUrl = cloudDownloadUrl();
    m_broadcast.setInterval(kBroadcastMs);
    // A coarse timer may fire up to 5 % early; the announcement goes once a second, not sooner.
    m_broadcast.setTimerType(Qt::PreciseTimer);

    connect(m_downloadServer, &QtMaterialFlatButton::clicked, this,
            &ProjectDownloadDlg::pushButtonDownloadServer_clicked);
    connect(m_downloadDevice, &QtMaterialFlatButton::clicked, this,
            &ProjectDownloadDlg::pushButtonDownloadDevice_clicked);
    connect(&m_http, &HttpClient::signalsReplyPercent, this, &ProjectDownloadDlg::slotsReplyPercent);
    connect(&m_http, &HttpClient::signalsReplyFinished, this, &ProjectDownloadDlg::slotsDownloadServer);
    connect(&m_http, &HttpClient::signalsReplyErrorString, this, &ProjectDownloadDlg::slotsReplyErrorString);
    connect(&m_broadcast, &QTimer::timeout, this, &ProjectDownloadDlg::slotsDownloadDB);
    connect(&m_import, &ProjectImportRun::finished, this, &ProjectDownloadDlg::importFinished);
}

ProjectDownloadDlg::~ProjectDownloadDlg()
{
    // Before the archive goes: the import reads it.
    m_import.cancel();
    stopWaiting();
    // A part of an archive is of no use to anyone.
    dropArchive();
}

bool ProjectDownloadDlg::codeLooksRight()
{
    const QString code = m_code->text();
    if (code.isEmpty()) {
        emit signalsInformation(tr("Please input the complete content!"));
        return false;
    }
    if (!allDigits(code)) {
        emit signalsInformation(tr("Invalid code,please input new value!"));
        return false;
    }
    return true;
}

void ProjectDownloadDlg::pushButtonDownloadServer_clicked()
{
    if (!codeLooksRight())
        return;
    if (m_busy) {
        emit signalsInformation(tr("Downloading...,please wait a moment"));
        return;
    }
    stopWaiting();
    m_percent->clear();
    m_busy = true;
    startArchive();
    m_downloading = true;
    // The client writes the archive as it comes, and says "Failed to open file!" when it cannot.
    m_http.download(m_cloudUrl, m_code->text(), m_archivePath);
    m_downloading = false;
    if (m_busy && !m_import.isRunning()) {
        // The client sent nothing and said nothing (no usable address).
        m_busy = false;
        dropArchive();
        emit signalsInformation(tr("The projects could not be downloaded!"));
    }
}

void ProjectDownloadDlg::pushButtonDownloadDevice_clicked()
{
    if (!codeLooksRight())
        return;
    bool ok = false;
    const qint64 code = m_code->text().toLongLong(&ok);
    if (!ok || code >= kCodeLimit) {
        emit signalsInformation(tr("Invalid code,please input new value!"));
        return;
    }
    // A new wait would drop the archive that the download or the import still uses.
    if (m_downloading || m_import.isRunning()) {
        emit signalsInformation(tr("Downloading...,please wait a moment"));
        return;
    }
    stopWaiting();
    m_percent->clear();

    const QHostAddress host(g_hostIp);
    auto *server = new HttpServer(this);
    server->setTransferToken(transferToken(int(code)));
    if (host.isNull() || !server->listen(host, m_serverPort)) {
        qWarning() << "hand-over server cannot listen:" << server->errorString();
        delete server;
        emit signalsInformation(QStringLiteral("Failed to start server(%1:%2)!").arg(g_hostIp, QString::number(m_serverPort)));
        return;
    }
    m_server = server;
    connect(server, &HttpServer::signalsDownloadStarted, this, &ProjectDownloadDlg::slotsDownloadStarted);
    connect(server, &HttpServer::signalsDownloadData, this, &ProjectDownloadDlg::slotsDownloadData);
    connect(server, &HttpServer::signalsReplyPercent, this, &ProjectDownloadDlg::slotsReplyPercent);
    connect(server, &HttpServer::signalsReplyFinished, this, &ProjectDownloadDlg::slotsReplyFinished);
    connect(server, &HttpServer::signalsReplyErrorString, this, &ProjectDownloadDlg::slotsReplyErrorString);

    m_busy = true;
    // A wait started afresh begins a new archive; the earlier part is of no use.
    dropArchive();
    startArchive();
    slotsDownloadDB();
    m_broadcast.start();
}

void ProjectDownloadDlg::slotsDownloadDB()
{
    bool ok = false;
    int code = m_code->text().toInt(&ok);
    if (!ok)
        code = 0;
    const quint16 announced = quint16(code & 0xFFFF);
    // The server admits the poster of the code it last announced.
    if (m_server)
        m_server->setTransferToken(transferToken(announced));
    broadcastProjectTransferRequest(announced, g_hostIp, m_serverPort);
}

void ProjectDownloadDlg::slotsDownloadStarted()
{
    // A post begins: whatever an earlier, broken-off one left is not part of it.
    dropArchive();
    if (QFile::exists(m_archivePath))
        fail(tr("Failed to open file!"));
}

void ProjectDownloadDlg::slotsDownloadData(QByteArray postData)
{
    if (!appendToArchive(postData))
        fail(QString());
}

void ProjectDownloadDlg::slotsDownloadServer(QByteArray)
{
    // The archive is in its file already, written piece by piece as it came.
    slotsReplyFinished();
}

bool ProjectDownloadDlg::appendToArchive(const QByteArray &data)
{
    QFile file(m_archivePath);
    if (m_archivePath.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        emit signalsInformation(tr("Failed to open file!"));
        return false;
    }
    // Written through: a full disk shows only when the buffer goes out.
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    if (!written)
        emit signalsInformation(tr("Failed to open file!"));
    return written;
}

void ProjectDownloadDlg::slotsReplyFinished()
{
    stopWaiting();
    // Busy until the import has ended: no second download or import starts meanwhile.
    m_transferred = m_percent->text();
    m_percent->setText(tr("Importing..."));
    m_import.start(m_archivePath);
}

void ProjectDownloadDlg::importFinished(const ProjectImportResult &result)
{
    m_busy = false;
    dropArchive();
    m_percent->setText(m_transferred);
    if (!result.imported.isEmpty()) {
        projectsImported = true;
        emit signalsInformation(tr("success."));
    } else if (!result.unpacked) {
        emit signalsInformation(result.noSpace ? tr("Not enough free disk space to import the projects!")
                                               : tr("The received file is not a usable project archive!"));
    } else if (result.skipped.isEmpty()) {
        emit signalsInformation(tr("The archive holds no project!"));
    }
    if (!result.skipped.isEmpty())
        emit signalsInformation(notImportedNotice(result.skipped));
}

void ProjectDownloadDlg::slotsReplyErrorString(QString errorString)
{
    // Cancelled by closing the dialog: the user knows.
    fail(m_http.cancelled() ? QString() : errorString);
}

void ProjectDownloadDlg::fail(const QString &text)
{
    stopWaiting();
    m_busy = false;
    dropArchive();
    if (!text.isEmpty())
        emit signalsInformation(text);
}

void ProjectDownloadDlg::slotsReplyPercent(int percent)
{
    m_percent->setText(QStringLiteral("%1%").arg(percent));
}

void ProjectDownloadDlg::stopWaiting()
{
    m_broadcast.stop();
    if (!m_server)
        return;
    HttpServer *server = m_server;
    m_server = nullptr;
    server->close();
    server->disconnect(this);
    // Later, not now: this may run inside one of the server's own signals. Its
    // connections close with it, which ends the sender's post.
    server->deleteLater();
}

void ProjectDownloadDlg::startArchive()
{
    m_archivePath = temporaryPath(QStringLiteral(".zip"));
}

void ProjectDownloadDlg::dropArchive()
{
    if (!m_archivePath.isEmpty())
        QFile::remove(m_archivePath);
}

void ProjectDownloadDlg::done(int result)
{
    if (m_import.isRunning()) {
        m_import.cancel();
        m_busy = false;
        dropArchive();
    }
    // A download on the wire ends at once and its part of the archive goes (see fail);
    // so does a wait for another PC, whose server drops a post that has begun.
    m_http.cancel();
    if (m_busy) {
        stopWaiting();
        m_busy = false;
        dropArchive();
    }
    MyDialog::done(result);
}

void ProjectDownloadDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
