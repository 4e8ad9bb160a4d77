// The upload dialog's cloud side: which replies of the project service count
// as an upload, what is stored and shown, and that every post leaves no
// archive behind and the dialog free again.

#include "core/appsettings.h"
#include "core/projecttransfer.h"
#include "material/qtmateriallabel.h"
#include "settings/system/projectuploaddlg.h"
#include "tests/settings/system/transferfixture.h"
#include "tests/support/fakecloudprojectservice.h"

#include <quazip/JlCompress.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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

        QTest::newRow("code 0, token text") << QByteArray(R"({"code":0,"data":{"token":"733105"}})") << true
                                            << "733105";
        QTest::newRow("code 1") << QByteArray(R"({"code":1,"data":{"token":"733105"}})") << false << "";
        // A code that is not a number reads as 0.
        QTest::newRow("code \"x\"") << QByteArray(R"({"code":"x","data":{"token":"733105"}})") << true << "733105";
        QTest::newRow("code missing") << QByteArray(R"({"data":{"token":"733105"}})") << false << "";
        // A token that is not text is stored empty.
        QTest::newRow("token number") << QByteArray(R"({"code":0,"data":{"token":733105}})") << true << "";
        QTest::newRow("token missing") << QByteArray(R"({"code":0,"data":{}})") << false << "";
        QTest::newRow("no JSON") << QByteArray("<html>ok</html>") << false << "";
    }

    void cloudReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, counts);
        QFETCH(QString, code);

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
        if (counts) {
            QCOMPARE(texts(notices), QStringList{"success."});
            QCOMPARE(stored(QStringLiteral("upload_code")), code);
            const QString time = stored(QStringLiteral("upload_time"));
            QVERIFY(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
            QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:") + code);
            QCOMPARE(dialog.lastTimeLabel()->text(), time);
        } else {
            QCOMPARE(texts(notices), QStringList());
            QCOMPARE(stored(QStringLiteral("upload_code")), QString());
            QCOMPARE(stored(QStringLiteral("upload_time")), QString());
            QCOMPARE(dialog.lastCodeLabel()->text(), QStringLiteral("Code:"));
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
};

QTEST_MAIN(TestProjectUpload)
#include "tst_projectupload.moc"
