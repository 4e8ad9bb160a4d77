// The stop signals reach the event loop as one Qt signal, and the process lives on
// to end by itself.

#include "core/stopsignalwatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

// The handler in place for the signal, as a number to compare.
quintptr dispositionOf(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return reinterpret_cast<quintptr>(current.sa_handler);
}

const quintptr kIgnored = reinterpret_cast<quintptr>(SIG_IGN);

} // namespace

class TestStopSignalWatcher : public QObject
{
    Q_OBJECT

private slots:
    void arrives_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM (logout, shutdown, systemctl stop)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C in a terminal)") << int(SIGINT);
        QTest::newRow("SIGHUP (the terminal went away)") << int(SIGHUP);
    }
    // Each stop signal is heard once on the event loop, a second one while stopping adds
    // nothing, and the process is still there to finish its work.
    void arrives()
    {
        QFETCH(int, signalNumber);
        StopSignalWatcher watcher;
        QSignalSpy stops(&watcher, &StopSignalWatcher::signalsStop);
        QVERIFY(!watcher.stopRequested());
        QCOMPARE(::raise(signalNumber), 0);
        QTRY_COMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).at(0).toInt(), signalNumber);
        QCOMPARE(watcher.stopSignal(), signalNumber);

        QCOMPARE(::raise(SIGTERM), 0);
        QCOMPARE(::raise(signalNumber), 0);
        QTest::qWait(50);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(watcher.stopSignal(), signalNumber);
    }

    // Started by nohup (SIGHUP ignored) the application must stay alive when the terminal
    // closes; and the watcher gives the signals back as it found them.
    void ignoredStaysIgnoredAndDispositionsComeBack()
    {
        const quintptr term = dispositionOf(SIGTERM);
        const quintptr interrupt = dispositionOf(SIGINT);
        const quintptr hangUp = dispositionOf(SIGHUP);
        ::signal(SIGHUP, SIG_IGN);
        {
            StopSignalWatcher watcher;
            QSignalSpy stops(&watcher, &StopSignalWatcher::signalsStop);
            QCOMPARE(dispositionOf(SIGHUP), kIgnored);
            QVERIFY(dispositionOf(SIGTERM) != term);
            QCOMPARE(::raise(SIGHUP), 0);
            QTest::qWait(50);
            QCOMPARE(stops.size(), 0);
        }
        QCOMPARE(dispositionOf(SIGHUP), kIgnored);
        QCOMPARE(dispositionOf(SIGTERM), term);
        QCOMPARE(dispositionOf(SIGINT), interrupt);
        struct sigaction restore = {};
        restore.sa_handler = reinterpret_cast<void (*)(int)>(hangUp);
        sigaction(SIGHUP, &restore, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestStopSignalWatcher)
#include "tst_stopsignalwatcher.moc"
