// The stop signals reach the event loop as one Qt signal, and the process lives on
// to end by itself; a second one while that stop is pending ends the process, even
// one whose event loop no longer runs.

#include "core/stopsignalwatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The handler in place for the signal, as a number to compare.
quintptr dispositionOf(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return reinterpret_cast<quintptr>(current.sa_handler);
}

const quintptr kIgnored = reinterpret_cast<quintptr>(SIG_IGN);

// The argument that makes this executable the child below instead of the tests.
const char kChildArgument[] = "--blocked-child";

// Only catches a child that hangs; a healthy one answers at once.
constexpr int kHangMs = 60000;

void say(const char *line)
{
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, strlen(line));
}

// The child: a watcher whose event loop does not run while the signals come, as on
// a stuck GUI thread. It says "ready" once watching and "first" once the handler
// has taken a stop; a line on its standard input lets its loop run, which reports
// the stop ("stop <number>") and ends with 0.
int runBlockedChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    StopSignalWatcher watcher;
    QObject::connect(&watcher, &StopSignalWatcher::signalsStop, &app, [](int signalNumber) {
        say(QByteArray("stop " + QByteArray::number(signalNumber) + '\n').constData());
        QCoreApplication::quit();
    });
    say("ready\n");
    while (!StopSignalWatcher::stopPending())
        ::usleep(1000);
    say("first\n");
    char line;
    while (::read(STDIN_FILENO, &line, 1) < 0 && errno == EINTR) {
    }
    return app.exec();
}

// This executable started again as the child, its input and output on pipes, with
// the stop signals at their defaults whatever this process was given.
struct BlockedChild
{
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    QByteArray heard;

    ~BlockedChild()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (input >= 0)
            ::close(input);
        if (output >= 0)
            ::close(output);
    }

    bool start()
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return false;
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&files, fromChild[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&stops, signalNumber);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
        char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(kChildArgument), nullptr};
        const int failed = posix_spawn(&pid, program.constData(), &files, &attributes, arguments, environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        input = toChild[1];
        output = fromChild[0];
        if (failed != 0)
            pid = -1;
        return failed == 0;
    }

    // Reads until the line has come; false when the child ended or hung first.
    bool waitForLine(const QByteArray &line)
    {
        QElapsedTimer waited;
        waited.start();
        while (!completeLines().contains(line)) {
            struct pollfd readable = {output, POLLIN, 0};
            const int left = kHangMs - int(waited.elapsed());
            if (left <= 0 || ::poll(&readable, 1, left) < 0)
                return false;
            char buffer[256];
            const ssize_t got = ::read(output, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            heard.append(buffer, int(got));
        }
        return true;
    }

    QList<QByteArray> completeLines() const
    {
        const int end = heard.lastIndexOf('\n');
        return end < 0 ? QList<QByteArray>() : heard.left(end).split('\n');
    }

    // The wait status once the child has ended; false when it hung.
    bool waitForEnd(int *status)
    {
        const bool ended = QTest::qWaitFor([&] { return ::waitpid(pid, status, WNOHANG) == pid; }, kHangMs);
        if (ended)
            pid = -1;
        return ended;
    }
};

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
    // Each stop signal is heard once on the event loop, the handler knows of it before
    // the loop does, and the process is still there to finish its work. A new watcher
    // starts with no stop pending: the row before left one.
    void arrives()
    {
        QFETCH(int, signalNumber);
        StopSignalWatcher watcher;
        QSignalSpy stops(&watcher, &StopSignalWatcher::signalsStop);
        QVERIFY(!watcher.stopRequested());
        QVERIFY(!StopSignalWatcher::stopPending());
        QCOMPARE(::raise(signalNumber), 0);
        QVERIFY(StopSignalWatcher::stopPending());
        QTRY_COMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).at(0).toInt(), signalNumber);
        QCOMPARE(watcher.stopSignal(), signalNumber);
    }

    void whileTheLoopIsBlocked_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // 0: no second signal; the loop is let run instead.
        QTest::newRow("SIGTERM alone: waits for the loop") << int(SIGTERM) << 0;
        QTest::newRow("SIGINT alone: waits for the loop") << int(SIGINT) << 0;
        QTest::newRow("SIGHUP alone: waits for the loop") << int(SIGHUP) << 0;
        QTest::newRow("SIGTERM twice (a service manager repeats it)") << int(SIGTERM) << int(SIGTERM);
        QTest::newRow("SIGINT twice (Ctrl+C pressed again)") << int(SIGINT) << int(SIGINT);
        QTest::newRow("SIGTERM, then Ctrl+C") << int(SIGTERM) << int(SIGINT);
        QTest::newRow("terminal closed, then shutdown") << int(SIGHUP) << int(SIGTERM);
    }
    // A stop taken while the event loop is stuck waits for the loop and ends the
    // application normally; a second stop signal does not wait: it kills the process
    // by its own number, the only way out of a hang.
    void whileTheLoopIsBlocked()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        BlockedChild child;
        QVERIFY(child.start());
        QVERIFY2(child.waitForLine("ready"), child.heard.constData());
        QCOMPARE(::kill(child.pid, first), 0);
        QVERIFY2(child.waitForLine("first"), child.heard.constData());

        int status = 0;
        if (second == 0) {
            QCOMPARE(::write(child.input, "\n", 1), ssize_t(1));
            QVERIFY2(child.waitForLine("stop " + QByteArray::number(first)), child.heard.constData());
            QVERIFY(child.waitForEnd(&status));
            QVERIFY2(WIFEXITED(status), "the child was killed by its only stop signal");
            QCOMPARE(WEXITSTATUS(status), 0);
            return;
        }
        QCOMPARE(::kill(child.pid, second), 0);
        QVERIFY2(child.waitForEnd(&status), "the second stop signal left the child running");
        QVERIFY2(WIFSIGNALED(status), child.heard.constData());
        QCOMPARE(WTERMSIG(status), second);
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
            QVERIFY(!StopSignalWatcher::stopPending());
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

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChildArgument) == 0)
        return runBlockedChild(argc, argv);
    QCoreApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStopSignalWatcher test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stopsignalwatcher.moc"
