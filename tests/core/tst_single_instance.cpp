#include "core/startup.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// How a holder's run ends.
enum class Ending { Clean, Abort, Kill };

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QString holder() const { return qEnvironmentVariable("VOQ_INSTANCE_HOLDER"); }

    // The environment with TMPDIR pointed elsewhere (empty: as this test has it).
    static QProcessEnvironment withTemporaryFolder(const QString &tmp)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!tmp.isEmpty())
            environment.insert(QStringLiteral("TMPDIR"), tmp);
        return environment;
    }

    QString check(const QString &tmp = QString())
    {
        QProcess p;
        p.setProcessEnvironment(withTemporaryFolder(tmp));
        p.start(holder(), {QStringLiteral("check")});
        if (!p.waitForFinished(10000))
            return QStringLiteral("timeout");
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    bool startHolder(QProcess &p, const QString &mode, const QString &tmp = QString())
    {
        p.setProcessEnvironment(withTemporaryFolder(tmp));
        p.start(holder(), {mode});
        if (!p.waitForStarted(10000))
            return false;
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(10000))
                return false;
        }
        return p.readLine().trimmed() == "held";
    }

    // Ends a holder started in mode "hold" or "crash" the given way.
    static bool end(QProcess &p, Ending ending)
    {
        if (ending == Ending::Kill)
            p.kill();
        else
            p.closeWriteChannel();
        if (!p.waitForFinished(10000))
            return false;
        return (p.exitStatus() == QProcess::NormalExit) == (ending == Ending::Clean);
    }

    static QString modeFor(Ending ending)
    {
        return ending == Ending::Abort ? QStringLiteral("crash") : QStringLiteral("hold");
    }

    // System V shared-memory segments that the process created and that still exist.
    static int segmentsCreatedBy(qint64 pid)
    {
        QFile table(QStringLiteral("/proc/sysvipc/shm"));
        if (!table.open(QIODevice::ReadOnly))
            return 0;
        table.readLine();
        int count = 0;
        while (!table.atEnd()) {
            const QList<QByteArray> fields = table.readLine().simplified().split(' ');
            // key shmid perms size cpid ...
            if (fields.size() > 4 && fields.at(4).toLongLong() == pid)
                ++count;
        }
        return count;
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        QVERIFY(QFile::exists(holder()));
    }

    void secondInstanceRefusedWhileFirstRuns_data()
    {
        QTest::addColumn<bool>("otherTemporaryFolder");
        QTest::newRow("same temporary folder") << false;
        // The temporary folder belongs to the session, not to the installation.
        QTest::newRow("other temporary folder") << true;
    }

    // A second copy must see the first one while it runs, and be free once it has ended.
    void secondInstanceRefusedWhileFirstRuns()
    {
        QFETCH(bool, otherTemporaryFolder);
        QTemporaryDir other;
        const QString tmp = otherTemporaryFolder ? other.path() : QString();
        QCOMPARE(check(tmp), QStringLiteral("free"));
        QProcess first;
        QVERIFY(startHolder(first, QStringLiteral("hold")));
        QCOMPARE(check(tmp), QStringLiteral("running"));
        QCOMPARE(check(tmp), QStringLiteral("running"));
        QVERIFY(end(first, Ending::Clean));
        QCOMPARE(check(tmp), QStringLiteral("free"));
    }

    // A lock file counts as stale after a while unless its process holds it: an instance
    // that has run for an hour is still running.
    void longRunningInstanceStillSeen()
    {
        QProcess first;
        QVERIFY(startHolder(first, QStringLiteral("hold")));
        const QDir settings = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope,
                                                  QCoreApplication::organizationName(),
                                                  QCoreApplication::applicationName())
                                            .fileName())
                                  .dir();
        const QFileInfoList locks = settings.entryInfoList({QStringLiteral("*.lock")}, QDir::Files);
        QCOMPARE(locks.size(), 1);
        QFile lock(locks.first().filePath());
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();
        QCOMPARE(check(), QStringLiteral("running"));
        QVERIFY(end(first, Ending::Clean));
        QCOMPARE(check(), QStringLiteral("free"));
    }

    void endedRunDoesNotBlock_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("clean exit") << Ending::Clean;
        QTest::newRow("abort") << Ending::Abort;
        QTest::newRow("killed") << Ending::Kill;
    }

    // However a run ends, the next start is free and nothing of the run stays in the system.
    void endedRunDoesNotBlock()
    {
        QFETCH(Ending, ending);
        QProcess run;
        QVERIFY(startHolder(run, modeFor(ending)));
        const qint64 pid = run.processId();
        QVERIFY(end(run, ending));
        if (ending == Ending::Clean)
            QCOMPARE(segmentsCreatedBy(pid), 0);
        QCOMPARE(check(), QStringLiteral("free"));

        QProcess next;
        QVERIFY(startHolder(next, QStringLiteral("hold")));
        QCOMPARE(check(), QStringLiteral("running"));
        QVERIFY(end(next, Ending::Clean));
    }

    // Every start in a temporary folder of its own, removed after the run, as a login session
    // gives: whatever earlier runs left must not pass for a running instance.
    void freshTemporaryFolderEachStart()
    {
        const QList<Ending> endings{Ending::Clean, Ending::Kill, Ending::Clean, Ending::Abort,
                                    Ending::Clean, Ending::Kill, Ending::Clean, Ending::Clean};
        int start = 0;
        for (Ending ending : endings) {
            ++start;
            const QString tmp = QDir::temp().filePath(QStringLiteral("session"));
            QVERIFY(QDir().mkpath(tmp));
            QProcess run;
            QVERIFY2(startHolder(run, modeFor(ending), tmp), qPrintable(QStringLiteral("start %1").arg(start)));
            QVERIFY(end(run, ending));
            QVERIFY(QDir(tmp).removeRecursively());
        }
    }

    // This process takes the marker itself: a later call in the same run keeps it.
    void ownMarkerIsNotAnotherInstance()
    {
        QVERIFY(!isAlreadyRunning());
        QVERIFY(!isAlreadyRunning());
        QCOMPARE(check(), QStringLiteral("running"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
