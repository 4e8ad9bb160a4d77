#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The application itself, started on a machine that has never run it.
class TestNewcomer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_database;

    // Runs a copy of the application from its own directory until its project
    // database is complete, then ends it.
    bool runApplication()
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The application holds a single-instance segment that a killed run leaves behind;
        // a private IPC namespace takes it away with the process.
        const QString program = m_root.filePath(QStringLiteral("app/voq"));
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (::geteuid() == 0 && !unshare.isEmpty())
            app.start(unshare, {QStringLiteral("--ipc"), QStringLiteral("--"), program});
        else
            app.start(program, QStringList());
        if (!app.waitForStarted(10000))
            return false;
        // The version row is the last thing start-up writes into a new file.
        bool complete = false;
        for (int i = 0; i < 200 && !complete && app.state() == QProcess::Running; ++i) {
            QTest::qWait(100);
            complete = QFile::exists(m_database)
                && sqliteRead(m_database, QStringLiteral("select count(*) from tbl_version")) == QLatin1String("1");
        }
        app.kill();
        app.waitForFinished(10000);
        return complete;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("app"))));
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("config"))));
        QVERIFY(QFile::copy(qEnvironmentVariable("VOQ_APP"), m_root.filePath(QStringLiteral("app/voq"))));
        QFile(m_root.filePath(QStringLiteral("app/voq"))).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        m_database = m_root.filePath(QStringLiteral("app/database/Home/Home.db3"));
    }

    // The first start leaves the project "Home" with a complete, seeded database at 3.11;
    // the next start opens it again without losing what the user added.
    void firstAndSecondStart()
    {
        QVERIFY(runApplication());
        QFile list(m_root.filePath(QStringLiteral("app/database/project.xml")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY(list.readAll().contains("<current>\n        <name>Home</name>"));
        QCOMPARE(sqliteRead(m_database,
                            QStringLiteral("select (select count(*) from sqlite_master where type = 'table') || ' ' || "
                                           "((select count(*) from tbl_fnt_type) + (select count(*) from tbl_fnt_prm1)"
                                           " + (select count(*) from tbl_comp2_item) + (select count(*) from "
                                           "tbl_comp3_item)) || ' ' || (select count(*) from tbl_network) || ' ' || "
                                           "(select version from tbl_version)")),
                 QStringLiteral("39 350 1 3.11"));

        QVERIFY(sqliteRun(m_database, QStringLiteral("insert into tbl_room(room_name,room_id) values('Lounge',1);")));
        QVERIFY(runApplication());
        QCOMPARE(sqliteRead(m_database, QStringLiteral("select room_name from tbl_room")), QStringLiteral("Lounge"));
        QCOMPARE(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_version")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestNewcomer)
#include "tst_newcomer.moc"
