#pragma once

// "Project Upload": sends the checked projects away, either to the cloud
// project service (which answers with a code to fetch them by) or to another
// PC, which asks for them on the bus with the code this dialog shows. The
// projects are packed without holding the window (see ProjectPackRun) while
// the dialog says it is packing, then posted from the archive's file; closing
// the dialog meanwhile ends the pack or the post at once and leaves no archive,
// and a post so ended stores no code and says nothing. A cloud reply that does
// not give a code is told as a refusal. Modal, never accepting itself; the
// close button ends it.

#include "core/projecttransfer.h"
#include "frame/mydialog.h"
#include "storage/httpclient.h"
#include "storage/projectpackrun.h"

#include <QStringList>

#include <functional>

class QHostAddress;
class QtMaterialFlatButton;
class QtMaterialLabel;
struct BusReply;

class ProjectUploadDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectUploadDlg(QWidget *parent = nullptr);

    // Set by the caller before the dialog runs: the projects to send, in list order.
    QStringList selectedProjects;

    // Shows the code and time of the last cloud upload, when both are stored.
    void showLastUpload();

    // From a press or an accepted request until the post has ended, packing included.
    bool busy() const { return m_busy; }
    bool packing() const { return m_pack.isRunning(); }
    bool serverMode() const { return m_serverMode; }
    QString transferCode() const { return m_code; }

    QtMaterialLabel *hintLabel() const { return m_hint; }
    QtMaterialLabel *percentLabel() const { return m_percent; }
    QtMaterialLabel *lastCodeLabel() const { return m_lastCode; }
    QtMaterialLabel *lastTimeLabel() const { return m_lastTime; }
    QtMaterialLabel *codeLabel() const { return m_codeLabel; }
    HttpClient &httpClient() { return m_http; }

    // Test seams: where the cloud upload goes (cloudUploadUrl by default), the
    // source of transfer codes (makeTransferCode) and the clock in seconds
    // since the epoch that the 9-second rule reads.
    void setCloudUrl(const QString &url) { m_cloudUrl = url; }
    void setCodeSource(std::function<QString()> source) { m_codeSource = std::move(source); }
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

public slots:
    void pushButtonSendToServer_clicked();
    void pushButtonSendToOtherDevice_clicked();

private slots:
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void slotsReplyPercent(int percent);
    void slotsReplyFinished(QByteArray data);
    void slotsReplyErrorString(QString errorString);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closing while the projects are packed or posted ends the pack or the post
    // first, without a trace.
    void done(int result) override;

private:
    void serveRequest(const ProjectTransferRequest &request, const QHostAddress &source);
    // Starts packing the selected projects for a post to the url; false, having
    // told the user, when it cannot.
    void startPacking(const QString &url, const QByteArray &token);
    void packFinished(bool packed);
    // Posts the archive and deletes it; a post that ends without a word clears busy and says so.
    void post(const QString &url, const QString &archive, const QByteArray &token);
    void readCloudReply(const QByteArray &data);

    QtMaterialLabel *m_hint = nullptr;
    QtMaterialLabel *m_percent = nullptr;
    QtMaterialLabel *m_lastCode = nullptr;
    QtMaterialLabel *m_lastTime = nullptr;
    QtMaterialLabel *m_codeLabel = nullptr;
    QtMaterialFlatButton *m_sendToServer = nullptr;
    QtMaterialFlatButton *m_sendToDevice = nullptr;

    bool m_busy = false;
    bool m_serverMode = false;
    QString m_code;
    // A PC that received the projects has used the code up.
    bool m_codeSpent = false;
    QList<TransferRequestRecord> m_recentRequests;
    HttpClient m_http;
    ProjectPackRun m_pack;
    // The archive being packed and where it goes once packed.
    QString m_archive;
    QString m_postUrl;
    QByteArray m_postToken;

    QString m_cloudUrl;
    std::function<QString()> m_codeSource;
    std::function<qint64()> m_clock;
};
