// Saves the whole screen of the running X display: screen_grab out.png
// (a look at the running application under Xvfb).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screen.png");
    return QGuiApplication::primaryScreen()->grabWindow(0).save(output) ? 0 : 1;
}
