/*
 * Runs the real application on a project list whose current entry carries a control character,
 * then checks both what the person is told and what is left on disk. The test lays out the project
 * folder and list first, drives the window by text commands, and reads the files back only after
 * the application has stopped.
 */
#include "tests/support/sqlitetool.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QtTest>

// The application started on a list whose current project has a name the name rule refuses.
class TestUnusableStart : public QObject
{
    Q_OBJECT

private slots:
    // The person reads at start which name became which, and works on in the same project
    // under its new name, its rooms and settings kept.
    void renamedProjectTold()
    {
        VoqProcess app;
        QVERIFY(app.prepare());
        QVERIFY(app.createProjectDatabase());
        const QString database = app.applicationDirectory() + QStringLiteral("/database");
        const QString villa = QStringLiteral("Villa") + QChar(0x85);
        // Folder and file both carry the refused name, so both have to be renamed for the final
        // read of Villa/Villa.db3 to succeed.
        const QString file = database + QLatin1Char('/') + villa + QLatin1Char('/') + villa + QStringLiteral(".db3");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(QFile::copy(app.databasePath(), file));
        // This row marks the copied database: finding it at the end shows that the project was
        // kept, not created anew.
        QVERIFY(sqliteRun(file, QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                               "values('Lounge','room_1',1,1,1);")));
        QDomDocument doc;
        // One arg() call fills both %1 places, so the current name matches the second project's
        // entry exactly.
        QVERIFY(doc.setContent(QStringLiteral("<general><project><name>Home</name></project>"
                                              "<project><name>%1</name><network_type>2</network_type></project>"
                                              "<current><name>%1</name></current></general>")
                                   .arg(villa)));
        QFile xml(database + QStringLiteral("/project.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xml.write(doc.toByteArray(4));
        // Closing flushes the list to disk before the application reads it.
        xml.close();

        XvfbDisplay screen;
        const QString display = screen.start();
        QVERIFY(!display.isEmpty());
        QVERIFY(app.start(nullptr, VirtualLan::App, display, true));
        QCOMPARE(app.waitFor("find ZELMessageBox").left(2), QByteArray("ok"));
        const QByteArray text = app.command("text ZELMessageBox/QtMaterialLabel");
        // The invisible character has to appear as its code point, or both names would look alike.
        QVERIFY2(text.contains("\"Villa[U+0085]\" is now called \"Villa\""), text.constData());
        app.waitFor("drawn");
        QCOMPARE(app.command("grab " + app.screenshotPath(QStringLiteral("renamed_projects_told"))), QByteArray("ok"));
        QCOMPARE(app.command("click ZELMessageBox/QtMaterialFlatButton"), QByteArray("ok"));
        // The box may go away some time after the click is answered, so this polls.
        QTRY_COMPARE(app.command("find ZELMessageBox"), QByteArray("missing"));
        app.waitFor("drawn");
        QCOMPARE(app.command("grab " + app.screenshotPath(QStringLiteral("renamed_project_open"))), QByteArray("ok"));
        app.stop();

        QVERIFY(xml.open(QIODevice::ReadOnly));
        QVERIFY(doc.setContent(&xml));
        QCOMPARE(doc.elementsByTagName(QStringLiteral("current")).at(0).toElement().text(), QStringLiteral("Villa"));
        QCOMPARE(sqliteRead(database + QStringLiteral("/Villa/Villa.db3"), QStringLiteral("select room_name from tbl_room")),
                 QStringLiteral("Lounge"));
    }
};

QTEST_GUILESS_MAIN(TestUnusableStart)
#include "tst_unusablestart.moc"
