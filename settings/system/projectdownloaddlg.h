#pragma once

// "Project Download": brings projects into this PC, from the cloud project
// service by the code an upload returned, or from another PC that shows a
// four-digit code: this PC then runs a one-archive HTTP server and asks for the
// projects on the bus every second. A stray connection to that server is turned
// away by it and leaves the wait alone; only the sender of the code ends it.
// A received archive is checked and imported on a thread of its own (see
// ProjectImportRun) while the dialog says it is importing; closing the dialog
// ends a download, a wait or an import at once, without a trace and without a
// word. Modal, never accepting itself; the close button ends it.

#include "frame/mydialog.h"
#include "storage/httpclient.h"
#include "storage/httpserver.h"
#include "storage/projectimportrun.h"

#include <QPointer>
#include <QTimer>

class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

class ProjectDownloadDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectDownloadDlg(QWidget *parent = nullptr);
    ~ProjectDownloadDlg() override;

    // Read by the caller once the dialog has ended: a project came in.
    bool projectsImported = false;

    // From the start of a download or wait until its import or error has ended.
    bool busy() const { return m_busy; }
    bool importing() const { return m_import.isRunning(); }
    QString archivePath() const { return m_archivePath; }
    HttpServer *server() const { return m_server; }
    bool broadcasting() const { return m_broadcast.isActive(); }

    QtMaterialLineEdit *codeEdit() const { return m_code; }
    QtMaterialLabel *percentLabel() const { return m_percent; }
    HttpClient &httpClient() { return m_http; }

    // Test seams: where the cloud download goes (cloudDownloadUrl by default)
    // and the port of the hand-over server (8080).
    void setCloudUrl(const QString &url) { m_cloudUrl = url; }
    void setServerPort(quint16 port) { m_serverPort = port; }

public slots:
    void pushButtonDownloadServer_clicked();
    void pushButtonDownloadDevice_clicked();

private slots:
    void slotsDownloadDB();
    void slotsDownloadStarted();
    void slotsDownloadData(QByteArray postData);
    void slotsDownloadServer(QByteArray data);
    void slotsReplyFinished();
    void slotsReplyPercent(int percent);
    void slotsReplyErrorString(QString errorString);
    void importFinished(const ProjectImportResult &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closing ends what runs first (download, wait or import), without a trace.
    void done(int result) override;

private:
    // The first steps of both buttons; false, having told the user, for an empty or non-digit code.
    bool codeLooksRight();
    void stopWaiting();
    void startArchive();
    void dropArchive();
    // Appends a piece of the hand-over to the archive; false, having told the user,
    // when the file cannot be written.
    bool appendToArchive(const QByteArray &data);
    void fail(const QString &text);

    QtMaterialLabel *m_percent = nullptr;
    QtMaterialLineEdit *m_code = nullptr;
    QtMaterialFlatButton *m_downloadServer = nullptr;
    QtMaterialFlatButton *m_downloadDevice = nullptr;

    bool m_busy = false;
    // While the cloud download runs, its reply owns the archive.
    bool m_downloading = false;
    QString m_archivePath;
    // What the percent label said before it said that the import runs.
    QString m_transferred;
    QTimer m_broadcast;
    QPointer<HttpServer> m_server;
    HttpClient m_http;
    ProjectImportRun m_import;

    QString m_cloudUrl;
    quint16 m_serverPort = 8080;
};
