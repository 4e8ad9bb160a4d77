// The yardstick of the start-up benchmark: a bare Qt window, shown full screen as the
// application shows its main window. Prints "ready" from its first event-loop pass.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.showFullScreen();
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
