// Build tool: paints the embedded pictures, writes the sounds and copies the material
// icons named in the resource manifest, then lists them all in a qrc file for rcc.
//
//   voq_resgen <manifest.tsv> <material svg folder> <output folder>

#include "resources/generator/resourcegenerator.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform complains about a missing XDG_RUNTIME_DIR, which a build
// machine often lacks and this tool never uses.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    // Painting text needs a platform; the build machine may have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        err << "usage: voq_resgen <manifest.tsv> <material svg folder> <output folder>\n";
        return 2;
    }
    ResourceGenerator generator(args.at(1), args.at(2), args.at(3));
    if (!generator.run()) {
        err << "voq_resgen: " << generator.errorString() << "\n";
        return 1;
    }
    QTextStream(stdout) << "voq_resgen: " << generator.fileCount() << " files\n";
    return 0;
}
