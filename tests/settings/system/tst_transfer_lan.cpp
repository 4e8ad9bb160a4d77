// The project hand-over between two real applications, one in each namespace
// of the LAN, each on its own X screen: the sender shows a code, the receiver
// types it and presses Download Device, and the sender's "Office" (with its
// room) and "Home" arrive as "Office" and "Home_1".

#include "core/globals.h"
#include "storage/projectlist.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/virtuallan.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

// Drives two application processes through text commands and checks both what their windows answer
// and what lands on disk. The sender's projects are built as files before either process starts;
// from then on the test reaches the applications by clicks and typed text, and carries the code
// from one to the other itself. The test process reads and writes the project lists directly too,
// through a global path that has to point at the right application each time.
class TestTransferLan : public QObject
{
    Q_OBJECT

private:
    // Declared first, so it is destroyed last: the processes and screens are started with a
    // pointer to it.
    VirtualLan m_lan;
    VoqProcess m_sender;
    VoqProcess m_receiver;
    XvfbDisplay m_senderScreen;
    XvfbDisplay m_receiverScreen;

    // Gives back the answer to the grab command alone, so a caller comparing with "ok" does not
    // learn whether the wait for "drawn" succeeded.
    static QByteArray grab(VoqProcess &app, const char *name)
    {
        app.waitFor("drawn");  // at rest: slides and fades done
        return app.command("grab " + app.screenshotPath(QLatin1String(name)));
    }

    // The folder that holds project.xml and one subfolder per added project, such as
    // Office/Office.db3.
    static QString database(const VoqProcess &app)
    {
        return app.applicationDirectory() + QStringLiteral("/database");
    }

    // Empty when the file cannot be opened, so a caller that polls simply tries again.
    static QByteArray projectXml(const VoqProcess &app)
    {
        QFile file(database(app) + QStringLiteral("/project.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The settings lock worked through, then the project list.
    static void openProjectSetting(VoqProcess &app)
    {
        // A failed QCOMPARE returns from this helper only: the test is marked as failed, but the
        // caller goes on with its next step.
        QCOMPARE(app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(app.command("go Project Setting|Project Setting||"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find UnlockDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        // The password macro must expand to a string literal, because it is joined to the command
        // at compile time.
        QCOMPARE(app.command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD), QByteArray("ok"));
        QCOMPARE(app.command("click UnlockDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find PageSettingProject/ProjectSettingItem").left(2), QByteArray("ok"));
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("network namespaces need root");
        QVERIFY(m_sender.prepare());
        QVERIFY(m_receiver.prepare());
        QString error;
        QVERIFY2(m_lan.up(&error), qPrintable(error));
    }

    // The applications stop before the screens they draw on, and the LAN goes down last because
    // all of them were started in it.
    void cleanupTestCase()
    {
        m_sender.stop();
        m_receiver.stop();
        m_senderScreen.stop();
        m_receiverScreen.stop();
        m_lan.leave();
        m_lan.down();
    }

    void handOverTwoProjects()
    {
        // The sender has Home (room Hall) and Office (room Meeting); the receiver its own Home.
        QVERIFY(m_sender.createProjectDatabase());
        // Nothing is added to this database, so its room table is expected to be empty again at
        // the end.
        QVERIFY(m_receiver.createProjectDatabase());
        const QString addRoom = QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id)"
                                               " values('%1','room_1',1,1,1);");
        QVERIFY(sqliteRun(m_sender.databasePath(), addRoom.arg(QStringLiteral("Hall"))));
        const QString office = database(m_sender) + QStringLiteral("/Office/Office.db3");
        QVERIFY(QDir().mkpath(QFileInfo(office).path()));
        // QFile::copy creates no folders, hence the mkpath before it. The copy is taken after Hall
        // was inserted, so it starts with that room, and the next statement has to delete it
        // before adding Meeting.
        QVERIFY(QFile::copy(m_sender.databasePath(), office));
        QVERIFY(sqliteRun(office, QStringLiteral("delete from tbl_room;") + addRoom.arg(QStringLiteral("Meeting"))));
        // addProject runs in the test process, so the global path must name the sender's folder
        // first. The entry is written before the sender starts.
        g_appDirPath = m_sender.applicationDirectory();
        QVERIFY(addProject(QStringLiteral("Office")));

        const QString senderDisplay = m_senderScreen.start(&m_lan, VirtualLan::App);
        QVERIFY(!senderDisplay.isEmpty());
        const QString receiverDisplay = m_receiverScreen.start(&m_lan, VirtualLan::Devices);
        QVERIFY(!receiverDisplay.isEmpty());
        QVERIFY(m_sender.start(&m_lan, VirtualLan::App, senderDisplay, true));
        QVERIFY(m_receiver.start(&m_lan, VirtualLan::Devices, receiverDisplay, true));
        openProjectSetting(m_sender);
        openProjectSetting(m_receiver);

        // Sender: both projects checked, Upload, Send To Other Device: the code, large and green.
        QCOMPARE(m_sender.command("click PageSettingProject/ProjectSettingItem:0/QtMaterialCheckBox"), QByteArray("ok"));
        QCOMPARE(m_sender.command("click PageSettingProject/ProjectSettingItem:1/QtMaterialCheckBox"), QByteArray("ok"));
        QCOMPARE(m_sender.command("click PageSettingProject/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_sender.waitFor("find ProjectUploadDlg/QtMaterialFlatButton:1").left(2), QByteArray("ok"));
        QCOMPARE(grab(m_sender, "project_upload"), QByteArray("ok"));
        QCOMPARE(m_sender.command("click ProjectUploadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(m_sender.waitFor("find ProjectUploadDlg/QtMaterialLabel:3").left(2), QByteArray("ok"));
        // The answer "missing" is awaited here: once no flat button is left in the dialog, label 2
        // is read as the code.
        QTRY_COMPARE_WITH_TIMEOUT(m_sender.command("find ProjectUploadDlg/QtMaterialFlatButton").left(2),
                                  QByteArray("mi"), 10000);
        const QByteArray shown = m_sender.command("text ProjectUploadDlg/QtMaterialLabel:2");
        QVERIFY2(QRegularExpression(QStringLiteral("^ok \\d{4}$")).match(QString::fromUtf8(shown)).hasMatch(),
                 shown.constData());
        // Drops the leading "ok ", three characters: "ok 4711" becomes "4711".
        const QByteArray code = shown.mid(3);
        QCOMPARE(grab(m_sender, "project_upload_code"), QByteArray("ok"));

        // Receiver: Download, the code typed, Download Device.
        QCOMPARE(m_receiver.command("click PageSettingProject/QtMaterialFlatButton:2"), QByteArray("ok"));
        QCOMPARE(m_receiver.waitFor("find ProjectDownloadDlg/QtMaterialLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_receiver.command("type ProjectDownloadDlg/QtMaterialLineEdit " + code), QByteArray("ok"));
        QCOMPARE(grab(m_receiver, "project_download"), QByteArray("ok"));
        QCOMPARE(m_receiver.command("click ProjectDownloadDlg/QtMaterialFlatButton:1"), QByteArray("ok"));

        // Both projects arrive once, the clashing Home under a new name, each with its room.
        const QString received = database(m_receiver);
        // The entries are written one after the other.
        QTRY_VERIFY_WITH_TIMEOUT(projectXml(m_receiver).contains("<name>Home_1</name>")
                                     && projectXml(m_receiver).contains("<name>Office</name>"),
                                 60000);
        // Switched from the sender's folder, otherwise projectNames would list the sender's
        // projects.
        g_appDirPath = m_receiver.applicationDirectory();
        QCOMPARE(projectNames(), (QStringList{"Home", "Home_1", "Office"}));
        // The room tells the databases apart: Meeting was only in the sender's Office and Hall
        // only in its Home, so mixed-up contents would show here even with the right names.
        QCOMPARE(sqliteRead(received + QStringLiteral("/Office/Office.db3"), QStringLiteral("select room_name from tbl_room")),
                 QStringLiteral("Meeting"));
        QCOMPARE(sqliteRead(received + QStringLiteral("/Home_1/Home_1.db3"), QStringLiteral("select room_name from tbl_room")),
                 QStringLiteral("Hall"));
        // The receiver's own project is as it was.
        QCOMPARE(sqliteRead(m_receiver.databasePath(), QStringLiteral("select count(*) from tbl_room")),
                 QStringLiteral("0"));
        QCOMPARE(grab(m_receiver, "project_download_done"), QByteArray("ok"));
        QCOMPARE(grab(m_sender, "project_upload_done"), QByteArray("ok"));
        // The names start with a dot, so without QDir::Hidden entryList would leave them out and
        // the check would pass regardless.
        QVERIFY(QDir(received).entryList({QStringLiteral(".transfer-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        QVERIFY(QDir(database(m_sender)).entryList({QStringLiteral(".transfer-*")}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());

        // Closed, the receiver's list shows the new projects.
        QCOMPARE(m_receiver.command("click ProjectDownloadDlg/QtMaterialIconButton"), QByteArray("ok"));
        // Indexes count from zero, so item 2 is the third project.
        QCOMPARE(m_receiver.waitFor("find PageSettingProject/ProjectSettingItem:2").left(2), QByteArray("ok"));
        QCOMPARE(m_receiver.command("text PageSettingProject/ProjectSettingItem:1/QtMaterialLabel:0"),
                 QByteArray("ok Home_1"));
        QCOMPARE(m_receiver.command("text PageSettingProject/ProjectSettingItem:2/QtMaterialLabel:0"),
                 QByteArray("ok Office"));
        QCOMPARE(grab(m_receiver, "project_list_received"), QByteArray("ok"));
        // cleanupTestCase repeats both stops for a run that returned early from a failed check.
        m_sender.stop();
        m_receiver.stop();
    }
};

// No GUI application is needed here, since the windows belong to the two started processes.
QTEST_GUILESS_MAIN(TestTransferLan)
#include "tst_transfer_lan.moc"
