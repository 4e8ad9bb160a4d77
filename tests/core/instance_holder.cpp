// A second process for the single-instance test:
//   check  - prints "running" or "free" as isAlreadyRunning() answers, then exits
//   hold   - takes the marker, prints "held" and waits for its stdin to close
//   crash  - takes the marker, prints "held" and aborts, leaving the segment behind
#include "core/startup.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEL"));
    QCoreApplication::setApplicationName(QStringLiteral("VOQ"));
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("check");

    const bool running = isAlreadyRunning();
    if (mode == QLatin1String("check")) {
        std::printf("%s\n", running ? "running" : "free");
        return 0;
    }
    if (running) {
        std::printf("running\n");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    if (mode == QLatin1String("crash"))
        std::abort();
    while (std::getchar() != EOF) {
    }
    return 0;
}
