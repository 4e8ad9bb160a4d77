/*
 * Packs the selected projects into a temporary archive and posts it over HTTP, to the cloud
 * service or to another PC. The cloud way starts at once; the device way shows a code and waits
 * until a matching request comes in on the broadcast socket. Both meet in startPacking, after
 * which packFinished posts the archive and a reply slot ends the job. m_busy keeps a second job
 * from starting meanwhile, and m_serverMode decides how the reply is read.
 */
#include "settings/system/projectuploaddlg.h"

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "settings/system/noticetext.h"
#include "storage/cloudservice.h"
#include "storage/projectfiles.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// readCloudReply writes the last cloud upload under these keys and showLastUpload reads it back;
// with a changed key, a code saved earlier would no longer be found.
const QString kGroup = QStringLiteral("project");
const QString kCodeKey = QStringLiteral("upload_code");
const QString kTimeKey = QStringLiteral("upload_time");
// What the service says of a refusal is shown up to this many characters.
constexpr int kServiceWordsChars = 100;

} // namespace

ProjectUploadDlg::ProjectUploadDlg(QWidget *parent)
    : MyDialog(parent)
{
    setDialogLook(this);
    setWindowTitle(tr("Project Upload"));
    resize(400, 300);
    setMinimumWidth(480);

    m_hint = new QtMaterialLabel(tr("Please select upload method"), this);
    m_percent = new QtMaterialLabel(QString(), 12, this);
    m_lastCode = new QtMaterialLabel(tr("Code:"), 12, this);
    m_lastTime = new QtMaterialLabel(QString(), 12, this);
    m_codeLabel = new QtMaterialLabel(QString(), 0, this);
    m_codeLabel->setColor(QColor(0, 255, 0));
    m_codeLabel->hide();
    m_sendToServer = new QtMaterialFlatButton(tr("Send To Server"), 7, this);
    m_sendToServer->setBackgroundColor(QColor(227, 81, 81));
    m_sendToDevice = new QtMaterialFlatButton(tr("Send To Other Device"), 7, this);

    auto *codes = new QGridLayout;
    codes->setSpacing(20);
    codes->addWidget(m_lastCode, 0, 0, Qt::AlignLeft);
    // Shares its cell with m_lastCode, which is hidden when this label is shown.
    codes->addWidget(m_codeLabel, 0, 0, Qt::AlignCenter);
    codes->addWidget(m_lastTime, 1, 0, Qt::AlignLeft);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addWidget(m_sendToServer);
    buttons->addWidget(m_sendToDevice);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(m_percent, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(createCloseButton(this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(createPictureLabel(tr(":/myImages/png/icon-projectsettings-upload.png"), 40, 40), 1, 0,
                    Qt::AlignCenter);
    grid->addWidget(m_hint, 2, 0, Qt::AlignCenter);
    grid->addLayout(codes, 3, 0);
    grid->addLayout(buttons, 4, 0);
    grid->setRowStretch(5, 1);

    m_cloudUrl = cloudUploadUrl();
    m_codeSource = makeTransferCode;
    // Whole seconds since the epoch, the unit serveRequest puts into a request's record.
    m_clock = [] { return QDateTime::currentSecsSinceEpoch(); };

    connect(m_sendToServer, &QtMaterialFlatButton::clicked, this, &ProjectUploadDlg::pushButtonSendToServer_clicked);
    connect(m_sendToDevice, &QtMaterialFlatButton::clicked, this,
            &ProjectUploadDlg::pushButtonSendToOtherDevice_clicked);
    connect(&m_http, &HttpClient::signalsReplyPercent, this, &ProjectUploadDlg::slotsReplyPercent);
    connect(&m_http, &HttpClient::signalsReplyFinished, this, &ProjectUploadDlg::slotsReplyFinished);
    connect(&m_http, &HttpClient::signalsReplyErrorString, this, &ProjectUploadDlg::slotsReplyErrorString);
    // The connection stands as long as the dialog object does, so data also arrives while it is
    // hidden or shows no code; dataIsComming and serveRequest sort that out.
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &ProjectUploadDlg::dataIsComming);
    connect(&m_pack, &ProjectPackRun::finished, this, &ProjectUploadDlg::packFinished);
}

void ProjectUploadDlg::showLastUpload()
{
    QString code;
    QString time;
    iniValue(kGroup, kCodeKey, code);
    iniValue(kGroup, kTimeKey, time);
    // Code and time are shown only as a pair; if either is missing, the labels keep what they had.
    if (code.isEmpty() || time.isEmpty())
        return;
    m_lastCode->setText(tr("Code:%1").arg(code));
    m_lastTime->setText(time);
}

void ProjectUploadDlg::pushButtonSendToServer_clicked()
{
    if (m_busy) {
        emit signalsInformation(tr("Uploading...,please wait a moment"));
        return;
    }
    m_percent->clear();
    m_serverMode = true;
    // The cloud post carries an empty token; only a hand-over to another PC has one made from the
    // code.
    startPacking(m_cloudUrl, QByteArray());
}

void ProjectUploadDlg::pushButtonSendToOtherDevice_clicked()
{
    if (m_busy) {
        emit signalsInformation(tr("Uploading...,please wait a moment"));
        return;
    }
    m_serverMode = false;
    m_hint->setText(tr("Enter this code in receiving device"));
    m_percent->clear();
    // Nothing is sent yet: the code now waits for a receiver to announce it. It is kept as text
    // but compared as a number, so a shown "0420" matches a request with code 420.
    m_code = m_codeSource();
    m_codeLabel->setText(m_code);
    m_codeLabel->show();
    m_lastCode->hide();
    m_lastTime->hide();
    // With both buttons hidden, the user cannot switch to the cloud way while a receiver may still
    // answer the code.
    m_sendToServer->hide();
    m_sendToDevice->hide();
    m_recentRequests.clear();
}

void ProjectUploadDlg::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    if (!isVisible())
        return;
    const QPair<QHostAddress, quint16> source = g_broadcastSocket.deliveringSource();
    // Only a datagram off the local network tells who really sent it; what the
    // cloud connection or the gateway passes on does not.
    if (source.first.isNull() || g_broadcastSocket.deliveringFromPeer())
        return;
    // Requests are collected first and served after the walk through the buffer, so packing never
    // starts inside the callback. If the data holds several, the first one that starts packing
    // sets m_busy and the others are dropped.
    QList<ProjectTransferRequest> requests;
    forEachPacketForMe(recvBuff, recvLength, [&requests](const BusReply &packet) {
        ProjectTransferRequest request;
        if (readProjectTransferRequest(packet, request))
            requests << request;
    });
    for (const ProjectTransferRequest &request : qAsConst(requests))
        serveRequest(request, source.first);
}

void ProjectUploadDlg::serveRequest(const ProjectTransferRequest &request, const QHostAddress &source)
{
    // A receiver repeats its request every second, so requests still come in during and after a
    // hand-over; m_busy stops the former and m_codeSpent the latter.
    if (m_code.isEmpty() || m_codeSpent || request.code != m_code.toInt() || m_busy)
        return;
    // Whoever knows the code must not send the projects to a third address.
    if (!source.isEqual(QHostAddress(request.address), QHostAddress::TolerantConversion)) {
        qWarning() << "transfer request for" << request.address << "came from" << source << "- ignored";
        return;
    }
    TransferRequestRecord record;
    record.time = qint32(m_clock());
    record.port = request.port;
    record.address = request.address;
    // Asked last, so that requests turned away above never reach m_recentRequests and cannot count
    // against a later, valid one.
    if (!acceptTransferRequest(m_recentRequests, record))
        return;
    m_percent->clear();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(request.address);
    url.setPort(request.port);
    url.setPath(QStringLiteral("/"));
    // The receiving dialog sets its server's token with transferToken from the code it announced.
    // Both sides must derive it the same way, or the server will not admit this post.
    startPacking(url.toString(), transferToken(request.code));
}

void ProjectUploadDlg::startPacking(const QString &url, const QByteArray &token)
{
    bool anyFolder = false;
    for (const QString &name : qAsConst(selectedProjects)) {
        // An empty path has to be ruled out before QDir sees it: QDir takes an empty path as the
        // current directory, which would pass as an existing folder. One existing folder is enough
        // to go on, and the whole selection is then handed to the pack run.
        const QString folder = projectFolderPath(name);
        anyFolder = anyFolder || (!folder.isEmpty() && QDir(folder).exists());
    }
    m_archive = temporaryPath(QStringLiteral(".zip"));
    if (!anyFolder || !m_pack.start(selectedProjects, m_archive)) {
        emit signalsInformation(tr("The projects could not be packed!"));
        return;
    }
    // Busy from here: no second send, and no receiver's request is recorded, until the post has ended.
    m_busy = true;
    // Address and token wait here for packFinished, so both must be in place before the run's
    // finished signal is handled.
    m_postUrl = url;
    m_postToken = token;
    m_percent->setText(tr("Packing..."));
}

void ProjectUploadDlg::packFinished(bool packed)
{
    m_percent->clear();
    if (!packed) {
        // No post follows a failed pack, so no reply slot would clear the flag; left set, it would
        // block every later send.
        m_busy = false;
        emit signalsInformation(tr("The projects could not be packed!"));
        return;
    }
    post(m_postUrl, m_archive, m_postToken);
}

void ProjectUploadDlg::post(const QString &url, const QString &archive, const QByteArray &token)
{
    // Relies on upload() returning only when the post is over: the archive is deleted right after
    // it, and both reply slots clear m_busy, so a flag still set means that neither has run.
    m_http.upload(url, archive, 0, token);
    QFile::remove(archive);
    if (m_busy) {
        // The client sent nothing and said nothing (no address, an unreadable archive).
        m_busy = false;
        emit signalsInformation(tr("The projects could not be sent!"));
    }
}

void ProjectUploadDlg::slotsReplyFinished(QByteArray data)
{
    // Cleared before anything else, for post() checks it as soon as upload() returns and would
    // otherwise report a failure as well.
    m_busy = false;
    if (!m_serverMode) {
        // Served once: nobody else gets the projects with this code.
        m_codeSpent = true;
        emit signalsInformation(tr("success."));
        return;
    }
    // Another PC's reply counts as success by arriving, but the service can also answer with a
    // refusal, so its content must be read.
    readCloudReply(data);
}

void ProjectUploadDlg::readCloudReply(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    const QJsonObject reply = document.object();
    // Missing members and unreadable JSON give empty objects here, so these lookups can run before
    // the checks below.
    const QJsonObject content = reply.value(QStringLiteral("data")).toObject();
    // An upload counts as stored only if the reply is a JSON object with code 0 and a token inside
    // data. A reply with code 1 and the msg "full" ends here and shows "full" to the user.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !reply.contains(QStringLiteral("code"))
        || reply.value(QStringLiteral("code")).toInt(0) != 0 || !reply.contains(QStringLiteral("data"))
        || !content.contains(QStringLiteral("token"))) {
        // Nothing was stored: the last code still names the last upload that was,
        // and must not be taken for this one.
        const QString words = reply.value(QStringLiteral("msg")).toString().trimmed();
        emit signalsInformation(words.isEmpty() ? tr("The server did not store the projects!")
                                                : tr("The server did not store the projects: %1")
                                                      .arg(outsideTextForNotice(words, kServiceWordsChars)));
        return;
    }
    const QString token = content.value(QStringLiteral("token")).toString();
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Saved as well as shown, so that showLastUpload can bring the code back later.
    setIniValue(kGroup, kCodeKey, token);
    setIniValue(kGroup, kTimeKey, time);
    m_lastCode->setText(tr("Code:%1").arg(token));
    m_lastTime->setText(time);
    emit signalsInformation(tr("success."));
}

void ProjectUploadDlg::slotsReplyErrorString(QString errorString)
{
    // Cleared even for a cancelled post; otherwise post() would add its own failure message after
    // the dialog was closed.
    m_busy = false;
    // Cancelled by closing the dialog: the user knows.
    if (m_http.cancelled())
        return;
    emit signalsInformation(errorString);
}

void ProjectUploadDlg::slotsReplyPercent(int percent)
{
    m_percent->setText(QStringLiteral("%1%").arg(percent));
}

// QDialog's accept() and reject() both end in done(), so stopping the job here covers either way
// of closing. A job is either packing or posting: the first branch clears m_busy, so the second
// acts only on a post.
void ProjectUploadDlg::done(int result)
{
    if (m_pack.isRunning()) {
        // Removes the archive and the copies; no post follows.
        m_pack.cancel();
        m_busy = false;
        m_percent->clear();
    }
    if (m_busy) {
        // The projects must not leave the PC once the user has closed the dialog: the
        // post ends here, before its reply could store a code; post() removes the archive.
        m_http.cancel();
        m_percent->clear();
    }
    MyDialog::done(result);
}

void ProjectUploadDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
