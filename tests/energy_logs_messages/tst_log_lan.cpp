// The event log with the real application on an X screen: the Log label opens
// it, two ticked rows are deleted, and the rest is exported through Qt's own
// save dialog into a workbook that outside readers open.

#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"
#include "tests/xlsx/xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QtTest>

class TestLogLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    // Four rows of the last hours, one an alert: two are ticked and deleted, the other two exported.
    void deleteAndExport()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        const QDateTime now = QDateTime::currentDateTime();
        const auto at = [&now](int minutesAgo) {
            return now.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) values"
            "(1,0,'Villa-Ground-Hall','light_Desk','status is 100%','%1'),"
            "(2,1,'Villa-Ground-Hall','security_Hall','Fire alarm','%2'),"
            "(3,0,'Villa-First-Bedroom','ac_Bedroom','mode is cool','%3'),"
            "(4,0,'Villa-Ground-Hall','light_Desk','status is 0%','%4');")
                                        .arg(at(180), at(120), at(60), at(30))));

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.app.waitFor("find PageHome").left(2), QByteArray("ok"));

        // The menu bar's Log label: on Home, the fifth label of the bar.
        QCOMPARE(m_run.app.command("click MenuBar/QtMaterialLabel:4"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageLog/LogItem:3").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageLog/LogItem:4").left(2), QByteArray("mi"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("log_page"))), QByteArray("ok"));

        // Delete: selection mode, tick the rows of 60 and 120 minutes ago, delete again, Ok.
        QCOMPARE(m_run.app.command("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageLog/QtMaterialFlatButton:1").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageLog/LogItem:1"), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageLog/LogItem:2"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("log_selection"))), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageLog/QtMaterialLabel:3"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find ZELMessageBox/QtMaterialFlatButton:0").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click ZELMessageBox/QtMaterialFlatButton:0"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(
            sqliteRead(database, QStringLiteral("select group_concat(id,' ') from (select id from tbl_log order by id)")),
            QStringLiteral("1 4"), 10000);
        // The page lists anew after the file shows the deletion, on a loaded machine some time after.
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find PageLog/LogItem:2"), QByteArray("missing"), 60000);
        QCOMPARE(m_run.app.waitFor("find PageLog/LogItem:1").left(2), QByteArray("ok"));

        // Export through Qt's own save dialog: the proposed name is selected, the typed path replaces it.
        const QString folder = QDir(m_run.app.rootPath()).filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/events.xlsx");
        QCOMPARE(m_run.app.command("click PageLog/QtMaterialLabel:2"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find QFileDialog/QLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type QFileDialog/QLineEdit " + path.toUtf8()), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("log_save_dialog"))), QByteArray("ok"));
        QCOMPARE(m_run.app.command("key QFileDialog/QLineEdit Return"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("log_exported"))), QByteArray("ok"));

        QJsonObject seen;
        QTRY_VERIFY_WITH_TIMEOUT(readXlsx(path, seen), 5000);
        QCOMPARE(seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("sheets")).toArray(),
                 QJsonArray{QStringLiteral("log")});
        const QJsonObject cells =
            seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("cells")).toObject().value(
                QStringLiteral("log")).toObject();
        const QStringList expected{
            "Time", "Address", "Device", "Event", "Type",
            at(30), "Villa-Ground-Hall", "light_Desk", "status is 0%", "device status",
            at(180), "Villa-Ground-Hall", "light_Desk", "status is 100%", "device status",
        };
        QStringList found;
        for (int row = 1; row <= 3; ++row) {
            for (const char *column : {"A", "B", "C", "D", "E"})
                found << cells.value(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)).toString();
        }
        QCOMPARE(found, expected);
        QCOMPARE(cells.size(), 15);
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestLogLan)
#include "tst_log_lan.moc"
