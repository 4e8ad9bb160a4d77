// The download dialog: its code checks, the hand-over wait (a one-archive
// server and a request on the bus every second), and what it says about an
// import, for an archive from another PC and from the cloud service.

#include "core/globals.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/projectdownloaddlg.h"
#include "storage/httpserver.h"
#include "storage/projectimport.h"
#include "tests/settings/system/dialogclose.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/importhold.h"
#include "tests/support/leftoutreasons.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/sendtimes.h"
#include "tests/support/smalldisk.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDirIterator>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

// A port nothing listens on at the moment.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &signal : spy)
        list << signal.first().toString();
    return list;
}

// The content of a sent transfer request: 38, code, address, port.
QByteArray requestContent(const QByteArray &frame)
{
    return frame.mid(25, 9).toHex();
}

QByteArray expectedContent(int code, quint16 port)
{
    QByteArray content("\x38", 1);
    content += char(code >> 8);
    content += char(code & 0xFF);
    content += QByteArray("\x7F\x00\x00\x01", 4);
    content += char(port >> 8);
    content += char(port & 0xFF);
    return content.toHex();
}

// The size of the picture in the large archive: the size at which the window stood still.
constexpr qint64 kLargePicture = 250LL * 1000 * 1000;

// One project, "Big", whose folder holds a 250 MB picture beside its database: stored,
// so the archive is as large as its content. Written a piece at a time.
bool writeLargeArchive(const QString &zipPath)
{
    QTemporaryDir content;
    if (!writeProjectFolder(content.filePath(QStringLiteral("Big")), QStringLiteral("Big"), FolderKind::Project))
        return false;
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const QString &name : {QStringLiteral("Big.db3"), QStringLiteral("photo_Room_1.png")}) {
        QFile file(content.filePath(QStringLiteral("Big/") + name));
        QuaZipFile entry(&zip);
        if (!file.open(QIODevice::ReadOnly)
            || !entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Big/") + name), nullptr, 0, 0, 0)
            || entry.write(file.readAll()) != file.size())
            return false;
    }
    QuaZipFile picture(&zip);
    if (!picture.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Big/photo_Room_2.png")), nullptr, 0, 0, 0))
        return false;
    QByteArray piece(1000 * 1000, 'p');
    for (qint64 written = 0; written < kLargePicture; written += piece.size()) {
        piece[0] = char(written / piece.size());
        if (picture.write(piece) != piece.size())
            return false;
    }
    picture.close();
    zip.close();
    return zip.getZipError() == 0;
}

} // namespace

class TestProjectDownload : public QObject
{
    Q_OBJECT

private:
    QString m_zip;

    // An archive of Home (clashing with this PC's Home) and Office, as a sending PC makes it.
    QByteArray archive(const QList<QPair<QString, FolderKind>> &folders)
    {
        m_zip = QDir::temp().filePath(QStringLiteral("sent.zip"));
        QFile::remove(m_zip);
        if (!writeArchive(m_zip, folders))
            return QByteArray();
        QFile file(m_zip);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Posts the file to the dialog's server as the sending PC does; the client's last words.
    QString post(quint16 port, const QByteArray &token)
    {
        HttpClient client;
        QString outcome;
        connect(&client, &HttpClient::signalsReplyFinished, [&outcome](const QByteArray &body) {
            outcome = QString::fromUtf8(body);
        });
        connect(&client, &HttpClient::signalsReplyErrorString, [&outcome](const QString &error) {
            outcome = QStringLiteral("error: ") + error;
        });
        client.upload(QStringLiteral("http://127.0.0.1:%1/").arg(port), m_zip, 0, token);
        return outcome;
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        g_hostIp = QStringLiteral("127.0.0.1");
    }

    void codeChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("cloudRequests");

        QTest::newRow("empty, server") << "" << false << QStringList{"Please input the complete content!"} << 0;
        QTest::newRow("empty, device") << "" << true << QStringList{"Please input the complete content!"} << 0;
        QTest::newRow("letter, server") << "12a" << false << QStringList{"Invalid code,please input new value!"} << 0;
        QTest::newRow("sign, device") << "-12" << true << QStringList{"Invalid code,please input new value!"} << 0;
        QTest::newRow("10000, device") << "10000" << true << QStringList{"Invalid code,please input new value!"} << 0;
        // The cloud's codes have no upper bound; an unknown one gets no archive back.
        QTest::newRow("10000, server") << "10000" << false << QStringList{"The reply is not a project archive."}
                                       << 1;
    }

    void codeChecks()
    {
        QFETCH(QString, code);
        QFETCH(bool, device);
        QFETCH(QStringList, notices);
        QFETCH(int, cloudRequests);

        FakeCloudProjectService service;
        QVERIFY(service.listen());
        SendTimes sent;
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        dialog.setServerPort(freePort());
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(code);
        if (device)
            dialog.pushButtonDownloadDevice_clicked();
        else
            dialog.pushButtonDownloadServer_clicked();

        QCOMPARE(texts(said), notices);
        QCOMPARE(service.requests().size(), cloudRequests);
        if (cloudRequests)
            QCOMPARE(service.requests().first().body.simplified(), QByteArray("{ \"token\": \"10000\" }"));
        QVERIFY(!dialog.busy());
        QVERIFY(!dialog.server());
        QVERIFY(sent.frames().isEmpty());
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // The request goes at once and then every second, with the field's current text.
    void waitAnnouncesTheCode()
    {
        SendTimes sent;
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        dialog.codeEdit()->setText(QStringLiteral("0042"));
        dialog.pushButtonDownloadDevice_clicked();

        QVERIFY(dialog.busy());
        QVERIFY(dialog.broadcasting());
        QVERIFY(dialog.server() && dialog.server()->isListening());
        QCOMPARE(dialog.server()->serverPort(), port);
        QCOMPARE(sent.frames().size(), 1);
        const QByteArray &first = sent.frames().first();
        QCOMPARE(first.mid(21, 4).toHex(), QByteArray("2025ffff"));
        // Leading zeros do not count.
        QCOMPARE(requestContent(first), expectedContent(42, port));

        dialog.codeEdit()->setText(QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(sent.frames().size(), 2, 10000);
        QCOMPARE(requestContent(sent.frames().at(1)), expectedContent(7, port));
        QVERIFY(sent.times().at(1) - sent.times().at(0) >= 950 * 1000000LL);
        // A text that is no number any more announces 0.
        dialog.codeEdit()->setText(QStringLiteral("7x"));
        QTRY_COMPARE_WITH_TIMEOUT(sent.frames().size(), 3, 10000);
        QCOMPARE(requestContent(sent.frames().at(2)), expectedContent(0, port));
    }

    // The sending PC's post with the announced code is imported; the server and the requests end.
    void handOverImports()
    {
        QVERIFY(!archive({{"Office", FolderKind::Project}, {"Home", FolderKind::Project}}).isEmpty());
        SendTimes sent;
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();

        QCOMPARE(post(port, "42"), QStringLiteral("POST data received!"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 10000);
        QCOMPARE(texts(said), QStringList{"success."});
        QVERIFY(dialog.projectsImported);
        QCOMPARE(projectNames(), (QStringList{"Home", "Home_1", "Office"}));
        QCOMPARE(roomOf(QStringLiteral("Office")), QStringLiteral("Office room"));
        QCOMPARE(roomOf(QStringLiteral("Home_1")), QStringLiteral("Home room"));
        QVERIFY(!dialog.server());
        QVERIFY(!dialog.broadcasting());
        QCOMPARE(transferLeftovers(), QStringList());
        const int requests = sent.frames().size();
        QTest::qWait(1500);
        QCOMPARE(sent.frames().size(), requests);
    }

    // Closing the dialog while another PC's archive comes in ends the hand-over at once: the
    // sender's post fails, what came is removed, nothing is said and nothing is imported.
    // (The wait's server used to take the whole archive behind the closed dialog.)
    void closedWhileReceiving()
    {
        m_zip = QDir::temp().filePath(QStringLiteral("sent.zip"));
        QFile zip(m_zip);
        QVERIFY(zip.open(QIODevice::WriteOnly) && zip.write("PK\x03\x04") == 4 && zip.resize(64LL * 1024 * 1024));
        zip.close();
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.show();
        dialog.pushButtonDownloadDevice_clicked();
        bool archiveGoneAtOnce = false;
        const CloseWhenReady close(
            dialog, CloseBy::Button, [&] { return QFileInfo(dialog.archivePath()).size() >= 1024 * 1024; }, {},
            [&] { archiveGoneAtOnce = !QFile::exists(dialog.archivePath()); });

        const QString outcome = post(port, "42");
        QVERIFY2(outcome.startsWith(QStringLiteral("error: ")), qPrintable(outcome));
        QVERIFY(archiveGoneAtOnce);
        QVERIFY(!dialog.busy());
        QVERIFY(!dialog.server());
        QVERIFY(!dialog.broadcasting());
        QCOMPARE(texts(said), QStringList());
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(transferLeftovers(), QStringList());
        QFile::remove(m_zip);
    }

    void strayLeavesTheWait_data()
    {
        QTest::addColumn<QByteArray>("stray");  // raw bytes; "post 43" posts the archive with code 43
        QTest::newRow("a post with another code") << QByteArray("post 43");
        QTest::newRow("a browser's GET") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTest::newRow("a post without a code")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nPK\x03\x04");
        QTest::newRow("a port scan") << QByteArray();
        QTest::newRow("a head cut off") << QByteArray("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }

    // A connection from anyone but the sender of the code is turned away and the wait goes on:
    // no notice, the requests and the server carry on, and the right sender's archive is imported.
    void strayLeavesTheWait()
    {
        QFETCH(QByteArray, stray);
        QVERIFY(!archive({{"Office", FolderKind::Project}}).isEmpty());
        SendTimes sent;
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        const QPointer<HttpServer> server = dialog.server();
        QSignalSpy accepted(server.data(), &QTcpServer::newConnection);

        if (stray == "post 43") {
            QVERIFY(post(port, "43").startsWith(QStringLiteral("error: ")));
        } else {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(socket.waitForConnected(5000));
            socket.write(stray);
            socket.flush();
            // The server answers a whole request and lets go; the rest the stranger ends itself.
            if (stray.endsWith("\r\n\r\n") || stray.endsWith("PK\x03\x04"))
                QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 10000);
            else
                socket.disconnectFromHost();
            // Gone from the server too, or it would still hold its one slot.
            QTRY_VERIFY_WITH_TIMEOUT(!accepted.isEmpty(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(dialog.server()->findChildren<QTcpSocket *>().isEmpty(), 10000);
        }
        // A report from the server would come through the event loop: let it run past a request.
        const int requests = sent.frames().size();
        QTRY_VERIFY_WITH_TIMEOUT(sent.frames().size() > requests, 10000);
        QCOMPARE(texts(said), QStringList());
        QVERIFY(dialog.busy());
        QVERIFY(dialog.broadcasting());
        QCOMPARE(dialog.server(), server.data());
        QVERIFY(dialog.server()->isListening());

        QCOMPARE(post(port, "42"), QStringLiteral("POST data received!"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 10000);
        QCOMPARE(texts(said), QStringList{"success."});
        QCOMPARE(projectNames(), (QStringList{"Home", "Office"}));
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // Download Device again starts afresh; Download Server meanwhile is refused and leaves the wait alone.
    void waitStartsAfresh()
    {
        SendTimes sent;
        ProjectDownloadDlg dialog;
        dialog.setServerPort(freePort());
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        const QPointer<HttpServer> first = dialog.server();
        const QString firstArchive = dialog.archivePath();

        dialog.pushButtonDownloadServer_clicked();
        QCOMPARE(texts(said), QStringList{"Downloading...,please wait a moment"});
        QCOMPARE(dialog.server(), first.data());
        QCOMPARE(sent.frames().size(), 1);

        dialog.pushButtonDownloadDevice_clicked();
        QCOMPARE(sent.frames().size(), 2);
        QVERIFY(dialog.server() && dialog.server() != first.data());
        QVERIFY(dialog.server()->isListening());
        QVERIFY(dialog.archivePath() != firstArchive);
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
    }

    // The cloud download owns the archive while it runs: Download Device waits its turn.
    void deviceWaitsForTheCloudDownload()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Stall);
        SendTimes sent;
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        dialog.setServerPort(freePort());
        dialog.httpClient().setTimeout(1000);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        bool serverDuringDownload = true;
        QTimer press;
        press.setInterval(20);
        connect(&press, &QTimer::timeout, &dialog, [&] {
            if (service.requests().isEmpty())
                return;
            press.stop();
            dialog.pushButtonDownloadDevice_clicked();
            serverDuringDownload = dialog.server() != nullptr;
        });
        press.start();
        dialog.pushButtonDownloadServer_clicked();

        QVERIFY(!serverDuringDownload);
        QCOMPARE(texts(said), (QStringList{"Downloading...,please wait a moment", "The transfer timed out."}));
        QVERIFY(sent.frames().isEmpty());
        QVERIFY(!dialog.busy());
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // Part of an archive is of no use: a wait started afresh drops it, and so does the dialog's end.
    void partialArchivesGo()
    {
        const quint16 port = freePort();
        auto dialog = std::make_unique<ProjectDownloadDlg>();
        dialog->setServerPort(port);
        dialog->codeEdit()->setText(QStringLiteral("42"));
        dialog->pushButtonDownloadDevice_clicked();
        const auto sendPart = [port] {
            auto *socket = new QTcpSocket;
            socket->connectToHost(QHostAddress::LocalHost, port);
            socket->write("POST / HTTP/1.1\r\ntransferToken: 42\r\nContent-Length: 1000\r\n\r\nPK\x03\x04 part");
            return socket;
        };
        std::unique_ptr<QTcpSocket> first(sendPart());
        const QString firstArchive = dialog->archivePath();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstArchive), 10000);

        dialog->pushButtonDownloadDevice_clicked();
        QVERIFY(!QFile::exists(firstArchive));
        std::unique_ptr<QTcpSocket> second(sendPart());
        const QString secondArchive = dialog->archivePath();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(secondArchive), 10000);
        dialog.reset();
        QVERIFY(!QFile::exists(secondArchive));
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // An archive that cannot be written whole is not imported: the wait ends with the reason.
    void unwritableArchiveEndsTheWait()
    {
        QVERIFY(!archive({{"Office", FolderKind::Project}}).isEmpty());
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        {
            NoFileGrowth full;
            QVERIFY(post(port, "42").startsWith(QStringLiteral("error: ")));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 10000);
        }
        QCOMPARE(texts(said), QStringList{"Failed to open file!"});
        QVERIFY(!dialog.projectsImported);
        QCOMPARE(projectNames(), QStringList{"Home"});
        QVERIFY(!dialog.server());
        QVERIFY(!dialog.broadcasting());
    }

    // A port already taken: said in the untranslated words, nothing announced, nothing waits.
    void serverCannotListen()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        SendTimes sent;
        ProjectDownloadDlg dialog;
        dialog.setServerPort(taken.serverPort());
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();

        QCOMPARE(texts(said), QStringList{QStringLiteral("Failed to start server(127.0.0.1:%1)!").arg(taken.serverPort())});
        QVERIFY(sent.frames().isEmpty());
        QVERIFY(!dialog.busy());
        QVERIFY(!dialog.broadcasting());
    }

    // The stored host address is text: its "%1" is not a place for the port.
    void serverCannotListenOnAScopedAddress()
    {
        const QString host = g_hostIp;
        g_hostIp = QStringLiteral("fe80::1%1");
        ProjectDownloadDlg dialog;
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        g_hostIp = host;
        QCOMPARE(texts(said), QStringList{QStringLiteral("Failed to start server(fe80::1%1:8080)!")});
        QVERIFY(!dialog.server());
    }

    // The import runs while the dialog answers: it says so, no second download or wait starts,
    // and its end says "success." as before.
    void importLeavesTheDialogAnswering()
    {
        QVERIFY(!archive({{"Office", FolderKind::Project}}).isEmpty());
        QSemaphore go;
        setImportStepHook([&go](ImportStep step, int, const std::atomic<bool> &cancel) {
            while (step == ImportStep::Unpacked && !cancel && !go.tryAcquire(1, 1)) {
            }
        });
        SendTimes sent;
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        QCOMPARE(post(port, "42"), QStringLiteral("POST data received!"));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.importing(), 10000);

        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("Importing..."));
        QVERIFY(dialog.busy());
        QVERIFY(!dialog.server());
        const int requests = sent.frames().size();
        dialog.pushButtonDownloadServer_clicked();
        dialog.pushButtonDownloadDevice_clicked();
        QCOMPARE(texts(said), (QStringList{"Downloading...,please wait a moment", "Downloading...,please wait a moment"}));
        QVERIFY(!dialog.server());
        QCOMPARE(sent.frames().size(), requests);
        // The window's own timers keep their time meanwhile.
        QSignalSpy tick(&dialog, &QObject::objectNameChanged);
        QTimer::singleShot(10, &dialog, [&dialog] { dialog.setObjectName(QStringLiteral("ticked")); });
        QVERIFY(tick.wait(10000));
        QVERIFY(dialog.importing());
        QCOMPARE(projectNames(), QStringList{"Home"});

        go.release();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);
        setImportStepHook(nullptr);
        QVERIFY(!dialog.importing());
        QCOMPARE(texts(said).mid(2), QStringList{"success."});
        QVERIFY(dialog.projectsImported);
        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("100%"));
        QCOMPARE(projectNames(), (QStringList{"Home", "Office"}));
        QCOMPARE(transferLeftovers(), QStringList());
    }

    void closedDuringTheImport_data()
    {
        QTest::addColumn<int>("step");   // where the import stands: 0 unpacked, 1 one of two projects copied
        QTest::addColumn<bool>("destroyed");   // the dialog destroyed rather than closed
        QTest::newRow("closed after the unpack") << 0 << false;
        QTest::newRow("closed after one project") << 1 << false;
        // An application told to stop ends the dialog's loop and unwinds it.
        QTest::newRow("destroyed after one project") << 1 << true;
    }

    // Closing the dialog ends the import without a trace: nothing listed, no folder, no
    // temporary folder, no archive, and the caller reloads nothing.
    void closedDuringTheImport()
    {
        QFETCH(int, step);
        QFETCH(bool, destroyed);
        QVERIFY(!archive({{"Office", FolderKind::Project}, {"Lab", FolderKind::Project}}).isEmpty());
        QSemaphore reached;
        holdImportAt(step, reached);
        const quint16 port = freePort();
        auto dialog = std::make_unique<ProjectDownloadDlg>();
        dialog->setServerPort(port);
        QSignalSpy said(dialog.get(), &MyDialog::signalsInformation);
        dialog->codeEdit()->setText(QStringLiteral("42"));
        dialog->pushButtonDownloadDevice_clicked();
        QCOMPARE(post(port, "42"), QStringLiteral("POST data received!"));
        QVERIFY(reached.tryAcquire(1, 60000));

        if (destroyed) {
            dialog.reset();
        } else {
            dialog->show();
            QVERIFY(dialog->close());
            QVERIFY(!dialog->importing());
            QVERIFY(!dialog->busy());
            QVERIFY(!dialog->projectsImported);
        }
        setImportStepHook(nullptr);
        QCoreApplication::processEvents();
        if (!destroyed)
            QCOMPARE(texts(said), QStringList());
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(projectFolders(), QStringList{"Home"});
        QCOMPARE(transferLeftovers(), QStringList());
    }

    void leftOutNotice_data()
    {
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QStringList>("shown");

        // Each reason's name alone is 2,040 characters of codes: all of them made 20.8 million.
        QTest::newRow("10,000 refused names")
            << refusedNameReasons() << QStringLiteral("Not imported (10000 folders): ")
            << QStringList{"[U+0001][U+0002][U+0003][U+0004]\u2026: its name cannot be a project name",
                           "[U+0002][U+0003][U+0004][U+0005]\u2026: its name", "; and 9997 more"};

        // Valid names are cut too: all of them made 2.9 million characters.
        QTest::newRow("10,000 long valid names")
            << longNameReasons() << QStringLiteral("Not imported (10000 folders): ")
            << QStringList{"Site 00000 xxxxxxxxxxxxxxxxxxxxx\u2026: it holds no project database", "Site 00002 x",
                           "; and 9997 more"};

        // A name may hold what looks like a placeholder; it is shown as it is.
        QTest::newRow("placeholders in names")
            << QStringList{"A%2: its database is damaged", "B%3: its database is damaged", "C%1: x", "D: y"}
            << QStringLiteral("Not imported (4 folders): ")
            << QStringList{"A%2: its database is damaged; B%3: its database is damaged; C%1: x; and 1 more"};
    }

    // However many folders were left out and however long their names, the
    // dialog says so in a few lines: 10,000 of them once made one text of 20.8
    // million characters, which held the window for minutes.
    void leftOutNotice()
    {
        QFETCH(QStringList, skipped);
        QFETCH(QString, opening);
        QFETCH(QStringList, shown);
        ProjectDownloadDlg dialog;
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        ProjectImportResult result;
        result.unpacked = true;
        result.skipped = skipped;
        QVERIFY(QMetaObject::invokeMethod(&dialog, "importFinished", Q_ARG(ProjectImportResult, result)));
        QCOMPARE(said.size(), 1);
        const QString notice = said.first().first().toString();
        QVERIFY2(notice.size() <= 500, qPrintable(QString::number(notice.size())));
        QVERIFY2(notice.startsWith(opening), qPrintable(notice));
        for (const QString &part : shown)
            QVERIFY2(notice.contains(part), qPrintable(notice));
        QVERIFY(!dialog.projectsImported);
    }

    // Closing while one file of 1,000,000,000 bytes is being unpacked answers at once: the close
    // returns while the file is still being written, and what was written goes afterwards.
    void closedDuringALargeFile()
    {
        m_zip = QDir::temp().filePath(QStringLiteral("sent.zip"));
        QFile::remove(m_zip);
        QVERIFY(writeArchiveWithLargePicture(m_zip, QStringLiteral("Big"), 1000000000LL));
        QSemaphore reached;
        QSemaphore go;
        // 4 MiB into the picture (the database is smaller), held until the test lets it go on.
        holdImportUntilReleased(ImportStep::Unpacking, 64, reached, go);
        const quint16 port = freePort();
        ProjectDownloadDlg dialog;
        dialog.setServerPort(port);
        dialog.codeEdit()->setText(QStringLiteral("42"));
        dialog.pushButtonDownloadDevice_clicked();
        QCOMPARE(post(port, "42"), QStringLiteral("POST data received!"));
        QVERIFY(reached.tryAcquire(1, 60000));
        QString picture;
        QDirIterator files(databaseFolderPath(), {QStringLiteral("photo_Room_1.png")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        if (files.hasNext())
            picture = files.next();
        QVERIFY(QFileInfo(picture).size() >= 64 * 64 * 1024);

        dialog.show();
        QVERIFY(dialog.close());
        QVERIFY(!dialog.importing());
        QVERIFY(!dialog.busy());
        // The close came back while the file was half written, and left its removal to the import.
        QVERIFY(QFileInfo(picture).size() >= 64 * 64 * 1024);
        go.release();
        QCOMPARE(transferLeftovers(), QStringList());
        setImportStepHook(nullptr);
        QVERIFY(!QFileInfo::exists(picture));
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(projectFolders(), QStringList{"Home"});
    }

    // What the dialog says about an archive from the service, and whether the caller reloads.
    void cloudImports_data()
    {
        QTest::addColumn<QList<QPair<QString, FolderKind>>>("folders");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QStringList>("projects");

        QTest::newRow("two projects") << QList<QPair<QString, FolderKind>>{{"Lab", FolderKind::Project},
                                                                           {"Office", FolderKind::Project}}
                                      << QStringList{"success."} << QStringList{"Home", "Lab", "Office"};
        QTest::newRow("one left out")
            << QList<QPair<QString, FolderKind>>{{"Bare", FolderKind::NoDatabase}, {"Lab", FolderKind::Project}}
            << QStringList{"success.", "Not imported: Bare: it holds no project database"}
            << QStringList{"Home", "Lab"};
        QTest::newRow("none usable")
            << QList<QPair<QString, FolderKind>>{{"Junk", FolderKind::Garbage}}
            << QStringList{"Not imported: Junk: its database is damaged"} << QStringList{"Home"};
    }

    void cloudImports()
    {
        using Folders = QList<QPair<QString, FolderKind>>;
        QFETCH(Folders, folders);
        QFETCH(QStringList, notices);
        QFETCH(QStringList, projects);

        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.store("555", archive(folders));
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("555"));
        dialog.pushButtonDownloadServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);

        QCOMPARE(texts(said), notices);
        QCOMPARE(dialog.projectsImported, projects.size() > 1);
        QCOMPARE(projectNames(), projects);
        QVERIFY(!dialog.busy());
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // A 250 MB archive from the service (one project and a 250 MB picture) goes to its
    // file piece by piece while it arrives: held whole and written at the end, it stood
    // the window still for seconds. Checked by order: once three quarters have left the
    // service, at least a quarter is on disk (what is under way between them is far less).
    void largeCloudDownloadIsWrittenAsItArrives()
    {
        const QString zip = QDir::temp().filePath(QStringLiteral("large.zip"));
        QVERIFY(writeLargeArchive(zip));
        const qint64 size = QFileInfo(zip).size();
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.storeFile("555", zip);
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        qint64 onDisk = -1;
        connect(&service, &FakeCloudProjectService::streamed, &dialog, [&](qint64 sent) {
            if (onDisk < 0 && sent >= size * 3 / 4)
                onDisk = QFileInfo(dialog.archivePath()).size();
        });
        dialog.codeEdit()->setText(QStringLiteral("555"));
        dialog.pushButtonDownloadServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 300000);
        QFile::remove(zip);

        QVERIFY2(onDisk >= size / 4, qPrintable(QString::number(onDisk)));
        QCOMPARE(texts(said), QStringList{"success."});
        QCOMPARE(projectNames(), (QStringList{"Home", "Big"}));
        QCOMPARE(QFileInfo(projectFolderPath(QStringLiteral("Big")) + QStringLiteral("/photo_Room_2.png")).size(),
                 kLargePicture);
        QCOMPARE(transferLeftovers(), QStringList());
    }

    void closedWhileDownloading_data()
    {
        QTest::addColumn<CloseBy>("by");
        QTest::newRow("close button") << CloseBy::Button;
        QTest::newRow("Escape") << CloseBy::Escape;
    }

    // Closing the dialog while the archive comes in ends the download on the wire: the
    // service finds the connection closed long before the archive is through, what was
    // written is removed at once, and nothing is said. (The archive used to grow to its
    // end behind the closed dialog.)
    void closedWhileDownloading()
    {
        QFETCH(CloseBy, by);
        constexpr qint64 kSize = 64LL * 1024 * 1024;
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        QVERIFY(service.storeLarge("555", kSize));
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        bool archiveGoneAtOnce = false;
        dialog.show();
        const CloseWhenReady close(
            dialog, by, [&] { return QFileInfo(dialog.archivePath()).size() >= 1024 * 1024; }, {},
            [&] { archiveGoneAtOnce = !QFile::exists(dialog.archivePath()); });
        dialog.codeEdit()->setText(QStringLiteral("555"));
        dialog.pushButtonDownloadServer_clicked();

        QVERIFY(close.closed());
        QVERIFY(archiveGoneAtOnce);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.busy());
        QVERIFY(!dialog.projectsImported);
        QCOMPARE(texts(said), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(service.closedConnections(), 1, 60000);
        QVERIFY2(service.streamedBytes() < kSize / 2, qPrintable(QString::number(service.streamedBytes())));
        QCOMPARE(transferLeftovers(), QStringList());
        QCOMPARE(projectNames(), QStringList{"Home"});
    }

    // A disk that fills while the archive comes in is said as before, never taken for a whole
    // archive, and nothing of it stays.
    void cloudDownloadOnAFullDisk()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.store("555", "PK\x03\x04" + QByteArray(8 * 1024 * 1024, 'a'));
        SmallDisk disk(databaseFolderPath(), 2 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        ProjectDownloadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbDownload")));
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        dialog.codeEdit()->setText(QStringLiteral("555"));
        dialog.pushButtonDownloadServer_clicked();

        QVERIFY(!dialog.busy());
        QCOMPARE(texts(said), QStringList{"Failed to open file!"});
        QVERIFY(!dialog.projectsImported);
        QCOMPARE(transferLeftovers(), QStringList());
    }
};

QTEST_MAIN(TestProjectDownload)
#include "tst_projectdownload.moc"
