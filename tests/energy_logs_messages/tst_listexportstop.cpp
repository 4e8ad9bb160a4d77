// The Log page's export in the real application on an X screen, held by the
// test driver half way through the list: the page shows how far it is and the
// window answers; leaving the page, Exit or SIGTERM then end it without a
// trace, neither the chosen file nor a temporary one, and the application
// ends as by Exit.

#include "tests/support/listpagestop.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRows = 1500;
// Rows read when the export is held: one slice of 500.
constexpr int kHeldAt = 500;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestListExportStop : public QObject
{
    Q_OBJECT

private:
    XvfbDisplay m_screen;
    QString m_display;

private slots:
    void initTestCase()
    {
        m_display = m_screen.start();
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_screen.stop(); }

    void endedWhileExporting_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("page left") << QByteArray("page left");
        QTest::newRow("Exit") << QByteArray("Exit");
        // The stop closes the window as Exit does; the export must not hold it.
        QTest::newRow("SIGTERM") << QByteArray("SIGTERM");
    }

    void endedWhileExporting()
    {
        QFETCH(QByteArray, end);
        VoqProcess app;
        QVERIFY(app.prepare());
        QVERIFY(app.createProjectDatabase());
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(sqliteRun(app.databasePath(),
                          QStringLiteral("insert into tbl_log_type(log_type,log_type_name) values(0,'device status');"
                                         "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                                         "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                         "select 0,'Villa-Ground-Hall','light_Desk','status is '||(i%101)||'%',"
                                         "strftime('%Y-%m-%d %H:%M:%S','%2',-i||' seconds') from n;")
                              .arg(kRows)
                              .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))));
        // The application's own temporary folder: the workbook's rows go there while it fills.
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const bool started = app.start(nullptr, VirtualLan::App, m_display, true);
        qunsetenv("TMPDIR");
        QVERIFY(started);
        QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
        QCOMPARE(app.command("go Log|Log||"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find PageLog/LogItem").left(2), QByteArray("ok"));
        const QStringList temporaryBefore = entries(temporary.path());

        const QString folder = QDir(app.rootPath()).filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/events.xlsx");
        QCOMPARE(app.command("hold-export " + QByteArray::number(kHeldAt)), QByteArray("ok"));
        QCOMPARE(app.command("click PageLog/QtMaterialLabel:2"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find QFileDialog/QLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(app.command("type QFileDialog/QLineEdit " + path.toUtf8()), QByteArray("ok"));
        QCOMPARE(app.command("key QFileDialog/QLineEdit Return"), QByteArray("ok"));
        QCOMPARE(app.waitFor("export-held"), QByteArray("ok"));

        // The window answers and shows the progress while the export's thread waits.
        const QString progress =
            QStringLiteral("Exporting %1 of %2 rows").arg(QLocale().toString(kHeldAt), QLocale().toString(kRows));
        QTRY_VERIFY2_WITH_TIMEOUT(visibleLabelTexts(app, "PageLog").contains(progress), qPrintable(visibleLabelTexts(app, "PageLog").join('|')), 30000);
        QCOMPARE(app.command("find QFileDialog"), QByteArray("missing"));
        QCOMPARE(app.waitFor("drawn"), QByteArray("ok"));
        if (end == "page left")
            QCOMPARE(app.command("grab " + app.screenshotPath(QStringLiteral("log_exporting"))), QByteArray("ok"));

        QProcess &process = app.process();
        if (end == "page left") {
            QCOMPARE(app.command("go Home|Home||"), QByteArray("ok"));
            QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
            QCOMPARE(app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(entries(folder), QStringList());
            // The page's export is over: on entering it again nothing is exported.
            QCOMPARE(app.command("go Log|Log||"), QByteArray("ok"));
            QCOMPARE(app.waitFor("find PageLog/LogItem").left(2), QByteArray("ok"));
            QVERIFY(!visibleLabelTexts(app, "PageLog").contains(progress));
            QVERIFY(process.state() == QProcess::Running);
            app.stop();
        } else {
            QVERIFY(endApplication(app, end));
        }
        QCOMPARE(entries(folder), QStringList());
        QCOMPARE(entries(temporary.path()), temporaryBefore);
    }
};

QTEST_GUILESS_MAIN(TestListExportStop)
#include "tst_listexportstop.moc"
