// Start-up benchmark: how long the application takes from its launch to its first
// event-loop pass with the main window shown, on a first start (new installation:
// settings, project list and database made) and on a later start of the same
// installation, each against a bare Qt window. The application is driven through its
// test driver, whose first answer comes from that first pass.
//
//   startup_benchmark [rounds [voq]]    (default 10 rounds of the voq built here)
//
// Every program starts in an IPC namespace of its own (unshare --ipc, as root), so that
// an older build, whose single-instance segment outlives its run, can be measured too.
// Runs off screen unless QT_QPA_PLATFORM says otherwise. The application opens its bus
// link, so the program refuses to run where a network other than loopback is up.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

bool onlyLoopback()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::all_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface &i) {
        return !i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack);
    });
}

bool ownIpcNamespace()
{
    static const bool possible = ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty();
    return possible;
}

// An installation of its own: settings, temporary folder and the executable's folder.
QProcessEnvironment environmentIn(const QTemporaryDir &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"config", "data", "cache", "tmp"})
        QDir().mkpath(root.filePath(QLatin1String(folder)));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VOQ_TEST_DRIVER"), QStringLiteral("stdin"));
    return environment;
}

// Milliseconds from the launch to the program's first line; -1 when none came.
double timeToFirstLine(const QString &program, const QProcessEnvironment &environment, const QByteArray &ask)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    if (ownIpcNamespace())
        process.start(QStringLiteral("unshare"), {QStringLiteral("--ipc"), QStringLiteral("--"), program});
    else
        process.start(program, QStringList());
    if (!process.waitForStarted(30000))
        return -1;
    if (!ask.isEmpty())
        process.write(ask);
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            return -1;
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(0)) {
        process.kill();
        process.waitForFinished(30000);
    }
    return elapsed;
}

struct Figures
{
    QList<double> samples;

    double median() const
    {
        QList<double> s = samples;
        std::sort(s.begin(), s.end());
        const int n = s.size();
        return n % 2 ? s.at(n / 2) : (s.at(n / 2 - 1) + s.at(n / 2)) / 2;
    }
    double min() const { return *std::min_element(samples.cbegin(), samples.cend()); }
    double max() const { return *std::max_element(samples.cbegin(), samples.cend()); }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;
    const QString voq = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(VOQ_APP_PATH);
    if (!onlyLoopback()) {
        std::fprintf(stderr, "A network other than loopback is up; run this in a network namespace of its "
                             "own, e.g.\n  unshare --net -- sh -c \"ip link set lo up && %s\"\n",
                     argv[0]);
        return 2;
    }

    Figures bare, first, later;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir root;
        const QString app = root.filePath(QStringLiteral("app/voq"));
        if (!root.isValid() || !QDir().mkpath(root.filePath(QStringLiteral("app")))
            || !QFile::copy(voq, app)) {
            std::fprintf(stderr, "cannot prepare an installation\n");
            return 1;
        }
        const QProcessEnvironment environment = environmentIn(root);
        const double b = timeToFirstLine(QStringLiteral(BARE_WINDOW_PATH), environment, QByteArray());
        const double f = timeToFirstLine(app, environment, "find MainWindow\n");
        const double l = timeToFirstLine(app, environment, "find MainWindow\n");
        if (b < 0 || f < 0 || l < 0) {
            std::fprintf(stderr, "round %d: a program gave no answer\n", round + 1);
            return 1;
        }
        bare.samples << b;
        first.samples << f;
        later.samples << l;
        std::printf("round %2d: bare window %6.1f ms, first start %6.1f ms, later start %6.1f ms\n", round + 1, b,
                    f, l);
        std::fflush(stdout);
    }

    std::printf("\n%-13s %8s %8s %8s %12s\n", "", "min", "median", "max", "median/bare");
    const auto line = [&bare](const char *name, const Figures &figures) {
        std::printf("%-13s %8.1f %8.1f %8.1f %12.2f\n", name, figures.min(), figures.median(), figures.max(),
                    figures.median() / bare.median());
    };
    line("bare window", bare);
    line("first start", first);
    line("later start", later);
    return 0;
}
