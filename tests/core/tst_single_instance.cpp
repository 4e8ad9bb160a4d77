#include "core/startup.h"
#include "tests/support/testenvironment.h"

#include <QProcess>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QString holder() const { return qEnvironmentVariable("VOQ_INSTANCE_HOLDER"); }

    QString check()
    {
        QProcess p;
        p.start(holder(), {QStringLiteral("check")});
        if (!p.waitForFinished(10000))
            return QStringLiteral("timeout");
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    bool startHolder(QProcess &p, const QString &mode)
    {
        p.start(holder(), {mode});
        if (!p.waitForStarted(10000))
            return false;
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(10000))
                return false;
        }
        return p.readLine().trimmed() == "held";
    }

private slots:
    void initTestCase()
    {
        useApplicationNames();
        QVERIFY(QFile::exists(holder()));
    }

    // A second copy must see the first one while it runs, and be free once it has ended.
    void secondInstanceRefusedWhileFirstRuns()
    {
        QCOMPARE(check(), QStringLiteral("free"));
        QProcess first;
        QVERIFY(startHolder(first, QStringLiteral("hold")));
        QCOMPARE(check(), QStringLiteral("running"));
        QCOMPARE(check(), QStringLiteral("running"));
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(check(), QStringLiteral("free"));
    }

    // A crashed run leaves its segment behind; it must not block every later start.
    void orphanOfCrashedRunDoesNotBlock()
    {
        QProcess crashed;
        QVERIFY(startHolder(crashed, QStringLiteral("crash")));
        QVERIFY(crashed.waitForFinished(10000));
        QCOMPARE(crashed.exitStatus(), QProcess::CrashExit);
        QCOMPARE(check(), QStringLiteral("free"));

        QProcess next;
        QVERIFY(startHolder(next, QStringLiteral("hold")));
        QCOMPARE(check(), QStringLiteral("running"));
        next.closeWriteChannel();
        QVERIFY(next.waitForFinished(10000));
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
