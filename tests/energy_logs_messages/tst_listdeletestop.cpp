// The Log page's deletion of every row in the real application on an X screen,
// held by the test driver between two pieces: the page says how far it is and
// the window answers; leaving the page, Exit or SIGTERM then end it with the
// rows of the pieces done deleted and every other row kept, and the
// application ends as by Exit.

#include "tests/support/listpagestop.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// More rows than one piece takes.
constexpr int kRows = 45000;

int storedRows(VoqProcess &app)
{
    return sqliteRead(app.databasePath(), QStringLiteral("select count(*) from tbl_log")).trimmed().toInt();
}

} // namespace

class TestListDeleteStop : public QObject
{
    Q_OBJECT

private:
    XvfbDisplay m_screen;
    QString m_display;

    // The rows deleted so far, as the page says; -1 while it says nothing of the kind.
    static int deletedShown(VoqProcess &app)
    {
        const QRegularExpression said(
            QStringLiteral("^Deleting (.+) of %1 rows$").arg(QRegularExpression::escape(QLocale().toString(kRows))));
        for (const QString &text : visibleLabelTexts(app, "PageLog")) {
            const QRegularExpressionMatch match = said.match(text);
            if (match.hasMatch())
                return QLocale().toInt(match.captured(1));
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        m_display = m_screen.start();
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_screen.stop(); }

    void endedWhileDeleting_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("page left") << QByteArray("page left");
        QTest::newRow("Exit") << QByteArray("Exit");
        // The stop closes the window as Exit does; the deletion must not hold it.
        QTest::newRow("SIGTERM") << QByteArray("SIGTERM");
    }

    void endedWhileDeleting()
    {
        QFETCH(QByteArray, end);
        VoqProcess app;
        QVERIFY(app.prepare());
        QVERIFY(app.createProjectDatabase());
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(sqliteRun(app.databasePath(),
                          QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                                         "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                         "select 0,'Villa-Ground-Hall','light_Desk','status is '||(i%101)||'%',"
                                         "strftime('%Y-%m-%d %H:%M:%S','%2',-(i*10)||' seconds') from n;")
                              .arg(kRows)
                              .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))));
        QVERIFY(app.start(nullptr, VirtualLan::App, m_display, true));
        QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
        QCOMPARE(app.command("go Log|Log||"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find PageLog/LogItem").left(2), QByteArray("ok"));

        // Delete, Select All, Delete and the question's Ok.
        QCOMPARE(app.command("hold-delete 1"), QByteArray("ok"));
        QCOMPARE(app.command("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find PageLog/QtMaterialFlatButton:1").left(2), QByteArray("ok"));
        QCOMPARE(app.command("click PageLog/QtMaterialFlatButton:1"), QByteArray("ok"));
        QCOMPARE(app.command("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find ZELMessageBox/QtMaterialFlatButton:0").left(2), QByteArray("ok"));
        QCOMPARE(app.command("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(app.waitFor("delete-held"), QByteArray("ok"));

        // The window answers and says how far the deletion is while its thread waits.
        QTRY_VERIFY_WITH_TIMEOUT(deletedShown(app) > 0, 30000);
        const int deleted = deletedShown(app);
        QVERIFY2(deleted < kRows, qPrintable(QString::number(deleted)));
        QCOMPARE(storedRows(app), kRows - deleted);
        QCOMPARE(app.command("find ZELMessageBox"), QByteArray("missing"));
        QCOMPARE(app.waitFor("drawn"), QByteArray("ok"));
        if (end == "page left")
            QCOMPARE(app.command("grab " + app.screenshotPath(QStringLiteral("log_deleting"))), QByteArray("ok"));

        QProcess &process = app.process();
        if (end == "page left") {
            QCOMPARE(app.command("go Home|Home||"), QByteArray("ok"));
            QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
            QCOMPARE(app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(storedRows(app), kRows - deleted);
            // The page's deletion is over: on entering it again the rows left are listed and none goes.
            QCOMPARE(app.command("go Log|Log||"), QByteArray("ok"));
            QCOMPARE(app.waitFor("find PageLog/LogItem").left(2), QByteArray("ok"));
            QCOMPARE(app.waitFor("drawn"), QByteArray("ok"));
            QCOMPARE(deletedShown(app), -1);
            QCOMPARE(storedRows(app), kRows - deleted);
            QVERIFY(process.state() == QProcess::Running);
            app.stop();
        } else {
            QVERIFY(endApplication(app, end));
        }
        QCOMPARE(storedRows(app), kRows - deleted);
    }
};

QTEST_GUILESS_MAIN(TestListDeleteStop)
#include "tst_listdeletestop.moc"
