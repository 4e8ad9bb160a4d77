#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectdatabasecheck.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The check of a received project database: the bound on the work of each of its statements.
class TestProjectDatabaseCheck : public QObject
{
    Q_OBJECT

private:
    QString m_path;

private slots:
    void initTestCase()
    {
        useApplicationNames();
        m_path = QDir::temp().filePath(QStringLiteral("checked.db3"));
    }

    void cleanup() { setProjectDatabaseCheckBudget(0); }

    void cleanupTestCase() { g_cppSQLite3DB.close(); }

    void budget_data()
    {
        QTest::addColumn<int>("logRows");
        QTest::addColumn<int>("budget");   // progress handler calls for one statement; 0 the default
        QTest::addColumn<QString>("problem");
        // The page check of a long log needs about 160 calls.
        QTest::newRow("long log, default budget") << 20000 << 0 << QString();
        QTest::newRow("long log, small budget") << 20000 << 100 << "checking its database took too long";
        // Each statement starts with the whole budget again.
        QTest::newRow("short log, small budget") << 0 << 100 << QString();
    }

    // A statement of the check that spends its budget of virtual machine steps is stopped, and the
    // file is refused as taking too long rather than as damaged; one within the budget ends as usual.
    void budget()
    {
        QFETCH(int, logRows);
        QFETCH(int, budget);
        QFETCH(QString, problem);
        g_cppSQLite3DB.close();
        QFile::remove(m_path);
        createTables(m_path);
        g_cppSQLite3DB.close();
        QVERIFY(sqliteRun(m_path, QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c "
                                                 "where x < %1) insert into tbl_log(log_type,log_address,log_device,"
                                                 "log_event,log_time) select 0,'North-Ground-Lounge','light_'||(x%50),"
                                                 "'Lounge light '||x||' on','2999-01-01 00:00:00' from c where %1 > 0;")
                                      .arg(logRows)));
        setProjectDatabaseCheckBudget(budget);

        QCOMPARE(projectDatabaseProblem(m_path), problem);
    }
};

QTEST_GUILESS_MAIN(TestProjectDatabaseCheck)
#include "tst_projectdatabasecheck.moc"
