// The upload dialog's cloud side: which replies of the project service count
// as an upload, what is stored and shown, and that every post leaves no
// archive behind and the dialog free again.

#include "core/appsettings.h"
#include "core/projecttransfer.h"
#include "material/qtmateriallabel.h"
#include "settings/system/projectuploaddlg.h"
#include "storage/projectpack.h"
#include "tests/settings/system/dialogclose.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/stephold.h"
#include "tests/support/sqlitetool.h"

#include <quazip/JlCompress.h>

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The dialog with the projects to send to a stand-in cloud service, and what it says.
struct CloudSend
{
    FakeCloudProjectService service;
    ProjectUploadDlg dialog;
    QSignalSpy notices{&dialog, &MyDialog::signalsInformation};
    bool listening = false;

    explicit CloudSend(const QStringList &projects)
    {
        listening = service.listen();
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog.selectedProjects = projects;
    }
};

class TestProjectUpload : public QObject
{
    Q_OBJECT

private:
    static QString stored(const QString &key)
    {
        QString value;
        iniValue(QStringLiteral("project"), key, value);
        return value;
    }

    static QStringList texts(const QSignalSpy &spy)
    {
        QStringList list;
        for (const QList<QVariant> &signal : spy)
            list << signal.first().toString();
        return list;
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_code"), QString());
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_time"), QString());
    }

    void cloudReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("notice");

        const QString refused = QStringLiteral("The server did not store the projects!");
        QTest::newRow("code 0, token text") << QByteArray(R"({"code":0,"data":{"token":"733105"}})") << true
                                            << "733105" << "success.";
        QTest::newRow("code 1") << QByteArray(R"({"code":1,"data":{"token":"733105"}})") << false << "" << refused;
        // A code that is not a number reads as 0.
        QTest::newRow("code \"x\"") << QByteArray(R"({"code":"x","data":{"token":"733105"}})") << true << "733105"
                                    << "success.";
        QTest::newRow("code missing") << QByteArray(R"({"data":{"token":"733105"}})") << false << "" << refused;
        // A token that is not text is stored empty.
        QTest::newRow("token number") << QByteArray(R"({"code":0,"data":{"token":733105}})") << true << ""
                                      << "success.";
        QTest::newRow("token missing") << QByteArray(R"({"code":0,"data":{}})") << false << "" << refused;
        // An error page with status 200 stored nothing either.
        QTest::newRow("no JSON") << QByteArray("<html>ok</html>") << false << "" << refused;
        // The service's own words follow, as they come when they are plain.
        QTest::newRow("refused with words") << QByteArray(R"({"code":1,"msg":"storage full"})") << false << ""
                                            << "The server did not store the projects: storage full";
        QTest::newRow("words not text") << QByteArray(R"({"code":1,"msg":7})") << false << "" << refused;
        // Outside words are cut to a readable length and cannot break or hide the line.
        QTest::newRow("long words with line breaks")
            << (R"({"code":1,"msg":"disk\nfull\u200b )" + QByteArray(5000, 'x') + R"("})") << false << ""
            << QStringLiteral("The server did not store the projects: disk[U+000A]full[U+200B] ") + QString(75, 'x')
                   + QChar(0x2026);
    }

    // Only a reply with code 0 and a token counts as stored: it alone replaces the last
    // code; any other is told as a refusal, and the last code still shows, since it
    // still names the last upload that was stored.
    void cloudReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, counts);
        QFETCH(QString, code);
        QFETCH(QString, notice);

        setIniValue(QStringLiteral("project"), QStringLiteral("upload_code"), QStringLiteral("111"));
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_time"), QStringLiteral("2026-01-02 03:04:05"));
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setUploadReply(reply);
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(writeProjectFolder(projectFolderPath(QStringLiteral("Office")), QStringLiteral("Office"),
                                   FolderKind::Project));

        ProjectUploadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog.selectedProjects = QStringList{QStringLiteral("Home"), QStringLiteral("Office")};
        dialog.showLastUpload();
        QSignalSpy notices(&dialog, &MyDialog::signalsInformation);
        dialog.show();
        dialog.pushButtonSendToServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);

        // The post went out with both projects in it, whatever the answer.
        QCOMPARE(service.requests().size(), 1);
        const FakeCloudProjectService::Request request = service.requests().first();
        QCOMPARE(request.path, QByteArray("/v1/dbUpload"));
        QCOMPARE(request.headers.value("devicetype"), QByteArray("0"));
        QTemporaryDir unpacked;
        const QString zip = unpacked.filePath(QStringLiteral("sent.zip"));
        QFile file(zip);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(request.body) == request.body.size());
        file.close();
        QStringList sent = JlCompress::getFileList(zip);
        sent.sort();
        QVERIFY(sent.contains(QStringLiteral("Home/Home.db3")));
        QVERIFY(sent.contains(QStringLiteral("Office/Office.db3")));

        QVERIFY(!dialog.busy());
        QCOMPARE(transferLeftovers(), QStringList());
        QCOMPARE(texts(notices), QStringList{notice});
        if (counts) {
            QCOMPARE(stored(QStringLiteral("upload_code")), code);
            const QString time = stored(QStringLiteral("upload_time"));
            QVERIFY(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
            QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:") + code);
            QCOMPARE(dialog.lastTimeLabel()->text(), time);
        } else {
            QCOMPARE(stored(QStringLiteral("upload_code")), QStringLiteral("111"));
            QCOMPARE(stored(QStringLiteral("upload_time")), QStringLiteral("2026-01-02 03:04:05"));
            QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:111"));
            QCOMPARE(dialog.lastTimeLabel()->text(), QStringLiteral("2026-01-02 03:04:05"));
        }
    }

    // A failed post shows the client's words and keeps the last code.
    void failedPostKeepsTheLastCode()
    {
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_code"), QStringLiteral("111"));
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_time"), QStringLiteral("2026-01-02 03:04:05"));
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Status, 500);

        ProjectUploadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog.selectedProjects = QStringList{QStringLiteral("Home")};
        dialog.showLastUpload();
        QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:111"));
        QCOMPARE(dialog.lastTimeLabel()->text(), QStringLiteral("2026-01-02 03:04:05"));
        QSignalSpy notices(&dialog, &MyDialog::signalsInformation);
        dialog.pushButtonSendToServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);

        // The network layer's own words.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(texts(notices).first().contains(QStringLiteral("server replied")), qPrintable(texts(notices).first()));
        QVERIFY(!dialog.busy());
        QCOMPARE(stored(QStringLiteral("upload_code")), QStringLiteral("111"));
        QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:111"));
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // A code stored without its time is not shown.
    void codeWithoutTimeIsNotShown()
    {
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_code"), QStringLiteral("111"));
        ProjectUploadDlg dialog;
        dialog.showLastUpload();
        QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:"));
        QCOMPARE(dialog.lastTimeLabel()->text(), QString());
    }

    // A second press while the post runs is refused once, and only one post goes out.
    void secondPressWhileBusy()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        service.setBehaviour(FakeCloudProjectService::Behaviour::Stall);

        ProjectUploadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog.httpClient().setTimeout(1000);
        dialog.selectedProjects = QStringList{QStringLiteral("Home")};
        QSignalSpy notices(&dialog, &MyDialog::signalsInformation);
        bool busyDuringPost = false;
        // Pressed from inside the post's wait, once the request has arrived.
        QTimer press;
        press.setInterval(20);
        connect(&press, &QTimer::timeout, &dialog, [&] {
            if (service.requests().isEmpty())
                return;
            press.stop();
            busyDuringPost = dialog.busy();
            dialog.pushButtonSendToServer_clicked();
        });
        press.start();
        dialog.pushButtonSendToServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);

        QVERIFY(busyDuringPost);
        QCOMPARE(texts(notices), (QStringList{"Uploading...,please wait a moment", "The transfer timed out."}));
        QCOMPARE(service.requests().size(), 1);
        QVERIFY(!dialog.busy());
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // Codes drawn one after the other tell nothing of each other (a clock's would
    // climb by a few microseconds each).
    void codesAreNotFromTheClock()
    {
        QStringList codes;
        for (int i = 0; i < 200; ++i)
            codes << makeTransferCode();
        int climbing = 0;
        for (int i = 0; i < codes.size(); ++i) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}$")).match(codes.at(i)).hasMatch(),
                     qPrintable(codes.at(i)));
            const int step = i ? (codes.at(i).toInt() - codes.at(i - 1).toInt() + 10000) % 10000 : 10000;
            climbing += step < 50;
        }
        QVERIFY2(climbing < 20, qPrintable(codes.join(QLatin1Char(' '))));
    }

    // No archive can be made of projects without folders: said, and the dialog stays free.
    void nothingToPack()
    {
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        ProjectUploadDlg dialog;
        dialog.setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog.selectedProjects = QStringList{QStringLiteral("Gone")};
        QSignalSpy notices(&dialog, &MyDialog::signalsInformation);
        dialog.pushButtonSendToServer_clicked();

        QCOMPARE(texts(notices), QStringList{"The projects could not be packed!"});
        QVERIFY(!dialog.busy());
        QCOMPARE(service.requests().size(), 0);
        QCOMPARE(transferLeftovers(), QStringList());
    }

    // The press returns at once while the projects are packed, and the dialog says so; a
    // press meanwhile is answered as during a post; the post follows once the archive is made.
    void packingLeavesTheDialogAnswering()
    {
        CloudSend send({QStringLiteral("Home")});
        QVERIFY(send.listening);
        ProjectUploadDlg &dialog = send.dialog;
        dialog.pushButtonSendToServer_clicked();

        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("Packing..."));
        QVERIFY(dialog.busy());
        QCOMPARE(send.service.requests().size(), 0);
        dialog.pushButtonSendToServer_clicked();
        dialog.pushButtonSendToOtherDevice_clicked();
        QCOMPARE(texts(send.notices), (QStringList{"Uploading...,please wait a moment", "Uploading...,please wait a moment"}));
        QVERIFY(dialog.lastCodeLabel()->isVisibleTo(&dialog));

        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);
        QCOMPARE(texts(send.notices).mid(2), QStringList{"success."});
        QCOMPARE(send.service.requests().size(), 1);
        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("100%"));
        QCOMPARE(transferLeftovers(), QStringList());
    }

    void closedWhilePacking_data()
    {
        QTest::addColumn<bool>("onThread");   // held on the pack's thread, else while the open project is copied
        QTest::addColumn<bool>("destroyed");  // the dialog destroyed rather than closed
        QTest::newRow("closed while the open project is copied") << false << false;
        QTest::newRow("closed while the thread packs") << true << false;
        // An application told to stop ends the dialog's loop and unwinds it.
        QTest::newRow("destroyed while the thread packs") << true << true;
    }

    // Closing the dialog while it packs ends the pack: nothing is sent, no archive or
    // copy is left, and nothing is said.
    void closedWhilePacking()
    {
        QFETCH(bool, onThread);
        QFETCH(bool, destroyed);
        FakeCloudProjectService service;
        QVERIFY(service.listen());
        QSemaphore held;
        setPackStepHook(holdAtStep(1, held));
        auto dialog = std::make_unique<ProjectUploadDlg>();
        dialog->setCloudUrl(service.url(QStringLiteral("/v1/dbUpload")));
        dialog->selectedProjects = QStringList{QStringLiteral("Home")};
        QSignalSpy notices(dialog.get(), &MyDialog::signalsInformation);
        dialog->show();
        dialog->pushButtonSendToServer_clicked();
        if (onThread)
            QTRY_VERIFY_WITH_TIMEOUT(held.available() > 0, 60000);

        if (destroyed) {
            dialog.reset();
        } else {
            QVERIFY(dialog->close());
            QVERIFY(!dialog->busy());
            QCOMPARE(dialog->percentLabel()->text(), QString());
        }
        setPackStepHook(nullptr);
        // Whatever was still queued has its turn.
        QTest::qWait(100);
        QCOMPARE(service.requests().size(), 0);
        QCOMPARE(notices.size(), 0);
        QCOMPARE(transferLeftovers(), QStringList());
    }

    void closedWhileSending_data()
    {
        QTest::addColumn<CloseBy>("by");
        QTest::newRow("close button") << CloseBy::Button;
        QTest::newRow("Escape") << CloseBy::Escape;
    }

    // Closing the dialog while the archive goes out ends the post on the wire: the service
    // reads no more and stores nothing, no code is kept or shown, nothing is said, and no
    // archive is left. (The post used to run to its end behind the closed dialog.)
    void closedWhileSending()
    {
        QFETCH(CloseBy, by);
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_code"), QStringLiteral("111"));
        setIniValue(QStringLiteral("project"), QStringLiteral("upload_time"), QStringLiteral("2026-01-02 03:04:05"));
        constexpr qint64 kPicture = 30LL * 1000 * 1000;
        QVERIFY(addIncompressiblePicture(projectFolderPath(QStringLiteral("Home")), kPicture));
        CloudSend send({QStringLiteral("Home")});
        QVERIFY(send.listening);
        ProjectUploadDlg &dialog = send.dialog;
        dialog.showLastUpload();
        // As slow as the service that was seen: the close comes at a few per cent.
        send.service.setReadRate(3 * 1000 * 1000);
        bool sending = false;
        dialog.show();
        const CloseWhenReady close(
            dialog, by, [&] { return send.service.receivedBytes() >= 1024 * 1024; },
            [&] { sending = dialog.busy() && !dialog.packing(); });
        dialog.pushButtonSendToServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(close.closed() && !dialog.busy(), 120000);

        QVERIFY(sending);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(texts(send.notices), QStringList());
        QCOMPARE(dialog.percentLabel()->text(), QString());
        QCOMPARE(transferLeftovers(), QStringList());
        // What the connection still held is read; then the service finds it closed.
        send.service.setReadRate(0);
        QTRY_VERIFY_WITH_TIMEOUT(send.service.closedConnections() == 1 || !send.service.requests().isEmpty(), 60000);
        QCOMPARE(send.service.requests().size(), 0);
        QVERIFY2(send.service.receivedBytes() < kPicture / 2, qPrintable(QString::number(send.service.receivedBytes())));
        QCOMPARE(stored(QStringLiteral("upload_code")), QStringLiteral("111"));
        QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:111"));
    }

    // Sending a project whose log holds 1,000,000 rows (a 152 MB database) while the open
    // project goes on being written, as a reply or a sentence would: the writes are not
    // held back, and the archive holds a sound database with every row up to the last it
    // holds and the newest state of a row written all along.
    void writesDuringPacking()
    {
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000) "
                           "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                           "select 0,'North-Ground-Lounge','light_'||(x % 500),printf('Light %d switched on at 75%%',x),"
                           "'2024-01-01 00:00:00' from c")));
        // In the file itself, as in a project opened earlier, not in its log.
        QVERIFY(g_cppSQLite3DB.checkpoint());
        QVERIFY(QFileInfo(projectDatabasePath(QStringLiteral("Home"))).size() > 150 * 1000 * 1000);
        QSqlQuery rows = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_log"));
        QVERIFY(rows.next());
        const QString logged = rows.value(0).toString();
        rows.finish();
        CloudSend send({QStringLiteral("Home")});
        QVERIFY(send.listening);
        ProjectUploadDlg &dialog = send.dialog;
        int written = 0;
        int whilePacking = 0;
        QTimer writer;
        writer.setInterval(0);
        connect(&writer, &QTimer::timeout, &dialog, [&] {
            ++written;
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,"
                                                          "log_event,log_time) values(0,'North','written',?,'')"),
                                           {written}));
            QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_log set log_event = ? where id = 1"), {written}));
            whilePacking += dialog.percentLabel()->text() == QStringLiteral("Packing...");
        });
        writer.start();
        dialog.pushButtonSendToServer_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 600000);
        writer.stop();

        QVERIFY2(whilePacking > 0, qPrintable(QString::number(whilePacking)));
        QCOMPARE(texts(send.notices), QStringList{"success."});
        QCOMPARE(send.service.requests().size(), 1);
        QTemporaryDir unpacked;
        const QString zip = unpacked.filePath(QStringLiteral("sent.zip"));
        QFile file(zip);
        const QByteArray body = send.service.requests().first().body;
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(body) == body.size());
        file.close();
        const QString database =
            JlCompress::extractFile(zip, QStringLiteral("Home/Home.db3"), unpacked.filePath(QStringLiteral("Home.db3")));
        QVERIFY(!database.isEmpty());
        QCOMPARE(sqliteRead(database, QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
        const QStringList held =
            sqliteRead(database, QStringLiteral("select count(*), ifnull(max(cast(log_event as integer)), 0) from tbl_log "
                                                "where log_device = 'written'; select log_event from tbl_log where id = 1"))
                .split(QRegularExpression(QStringLiteral("[|\\n]")));
        QCOMPARE(held.size(), 3);
        QVERIFY(held.at(0).toInt() > 0);
        QCOMPARE(held.at(1), held.at(0));
        QCOMPARE(held.at(2), held.at(0));
        QCOMPARE(sqliteRead(database, QStringLiteral("select count(*) from tbl_log where log_device <> 'written'")),
                 logged);
        QCOMPARE(transferLeftovers(), QStringList());
    }
};

QTEST_MAIN(TestProjectUpload)
#include "tst_projectupload.moc"
