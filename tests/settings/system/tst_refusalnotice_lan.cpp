// Long refusals in the real application: an archive of 10,000 folders whose
// names the name rule refuses, received from another PC, is told in a message
// of a few lines, and a message of millions of characters leaves the window
// answering; a cloud service that refuses an upload is told, and the last code
// still shows. The test posts the archive as the sending PC does, from the
// devices' side of the LAN, runs the cloud service where the application looks
// for it by default (its own address on the LAN), and keeps the messages on
// screen for its screenshots.

#include "tests/support/fakecloudprojectservice.h"
#include "tests/support/handoverlan.h"
#include "tests/support/rawzip.h"

#include <QSettings>
#include <QtTest>

namespace {

constexpr int kCode = 42;
constexpr quint16 kServerPort = 8080;
constexpr int kFolders = 10000;

// 10,000 top-level folders, each named by 255 control characters (distinct in
// their first three) and holding one file.
QByteArray refusedFolders()
{
    QList<RawZipEntry> entries;
    for (int i = 0; i < kFolders; ++i) {
        QByteArray name;
        name += char(1 + i % 31);
        name += char(1 + i / 31 % 31);
        name += char(1 + i / 961 % 31);
        for (int c = 3; c < 255; ++c)
            name += char(1 + c % 31);
        entries << RawZipEntry{name + "/note.txt", "x"};
    }
    return rawZip(entries);
}

} // namespace

class TestRefusalNoticeLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;
    QString m_display;
    FakeCloudProjectService m_service;

    // The message a snackbar below the window shows, once one shows one (the
    // import ends on its own thread; every page has a snackbar of its own).
    QByteArray said(const QByteArray &window)
    {
        QByteArray answer;
        // Only a hung application is caught here.
        QTest::qWaitFor([&] {
            for (int n = 0;; ++n) {
                answer = m_run.app.command("text " + window + "/QtMaterialSnackbar:" + QByteArray::number(n));
                if (answer == "missing")
                    return false;
                if (answer != "ok ")
                    return true;
            }
        }, 240000);
        return answer;
    }

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
        QVERIFY(m_run.app.createProjectDatabase());
        QVERIFY(m_run.lan.enter(VirtualLan::App));
        const bool listening = m_service.listen(VirtualLan::address(VirtualLan::App), 6001);
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!m_display.isEmpty());
    }

    void cleanup() { m_run.app.stop(); }

    void cleanupTestCase() { m_run.tearDown(); }

    // The dialog's message names the count and the first few folders, each cut
    // short; then the main window is given 20.8 million characters. Either
    // once held the window for minutes.
    void longRefusalsAnswerAtOnce()
    {
        const QByteArray archive = refusedFolders();
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openDownloadDialog(m_run, kCode), QByteArray("ok"));
        QCOMPARE(m_run.step("keep-messages"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QVERIFY(postToWaitingDialog(m_run, kCode, kServerPort, archive));

        const QByteArray notice = said("ProjectDownloadDlg");
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QVERIFY2(notice.startsWith("ok Not imported (10000 folders): [U+0001][U+0001][U+0001]"), notice.constData());
        QVERIFY2(notice.endsWith("; and 9997 more"), notice.constData());
        QVERIFY2(notice.size() < 500, notice.constData());
        QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("refusal_notice_dialog"))),
                 QByteArray("ok"));

        QCOMPARE(m_run.step("click ProjectDownloadDlg/QtMaterialIconButton"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageSettingProject/ProjectSettingItem"), QByteArray("ok"));
        QCOMPARE(m_run.step("say 20800000 [U+0001]"), QByteArray("ok"));
        const QByteArray shown = said("MainWindow");
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QVERIFY2(shown.startsWith("ok [U+0001][U+0001]") && shown.size() < 10000, shown.left(200).constData());
        QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("refusal_notice_long_message"))),
                 QByteArray("ok"));
        // The window still takes the user's steps.
        QCOMPARE(m_run.step("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
    }

    // A service that stores nothing is told in the dialog, its words behind; the last
    // code, which still names the last stored upload, stays. It once ended at "100%"
    // without a word, the old code on screen as if it were this upload's.
    void cloudRefusalIsTold()
    {
        {
            QSettings settings(m_run.app.rootPath() + QStringLiteral("/config/ZEL/VOQ.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("project/upload_code"), QStringLiteral("4711"));
            settings.setValue(QStringLiteral("project/upload_time"), QStringLiteral("2026-12-01 10:00:00"));
        }
        m_service.setUploadReply(R"({"code":1,"msg":"storage full"})");
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(openUploadDialog(m_run), QByteArray("ok"));
        QCOMPARE(m_run.step("keep-messages"), QByteArray("ok"));
        QCOMPARE(m_run.step("click ProjectUploadDlg/QtMaterialFlatButton:0"), QByteArray("ok"));

        QCOMPARE(said("ProjectUploadDlg"), QByteArray("ok The server did not store the projects: storage full"));
        QCOMPARE(m_service.requests().size(), 1);
        QCOMPARE(m_run.app.waitFor("drawn"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("text ProjectUploadDlg/QtMaterialLabel:2"), QByteArray("ok Code:4711"));
        QCOMPARE(m_run.step("grab " + m_run.app.screenshotPath(QStringLiteral("project_upload_refused"))),
                 QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(TestRefusalNoticeLan)
#include "tst_refusalnotice_lan.moc"
