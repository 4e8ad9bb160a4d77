// What a long refusal costs the window: from the moment the message is given
// to a snackbar until that snackbar is at rest again (slid in, shown, slid out),
// painting included, with the worst lateness of a 10 ms timer on the GUI thread
// (the longest the window did not answer) and the peak memory. Three cases:
//   refused  the download dialog tells of an archive of 10,000 folders whose
//            names of 255 control characters the name rule refuses
//   long     the same for 10,000 folders with valid 255-byte names and no database
//   raw      a snackbar over a 1920x1080 window is given 20.8 million characters
// The animations themselves take 1,100 ms (300 ms in, 500 ms shown, 300 ms out).
// Usage: bench_refusalnotice [refused|long|raw]...   (all three by default; run
// each case in a process of its own for its peak memory). It shows windows: run
// it with QT_QPA_PLATFORM=offscreen, or on an X display.
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbarstatemachine.h"
#include "settings/system/projectdownloaddlg.h"
#include "storage/cppsqlite3db.h"
#include "storage/databasestartup.h"
#include "storage/projectimport.h"
#include "tests/support/leftoutreasons.h"
#include "tests/support/stallmeter.h"

#include <QApplication>
#include <QEventLoop>
#include <QState>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Runs `give` and the event loop until the snackbar has shown a message and is hidden again.
void measure(const char *what, QtMaterialSnackbar *snackbar, const std::function<void()> &give)
{
    QEventLoop loop;
    bool shown = false;
    QObject::connect(snackbar->stateMachine()->shownState(), &QState::entered, &loop, [&shown] { shown = true; });
    QObject::connect(snackbar->stateMachine()->hiddenState(), &QState::entered, &loop, [&] {
        if (shown)
            loop.quit();
    });
    StallMeter stall;
    stall.start();
    give();
    loop.exec();
    stall.stop();
    std::printf("%-8s at rest after %10.0f ms (animations 1100 ms)   longest stall %10.1f ms   peak %5ld MB\n", what,
                stall.totalMs(), stall.worstMs(), peakMegabytes());
    std::fflush(stdout);
}

void dialogCase(const char *what, const QStringList &reasons)
{
    QTemporaryDir root;
    g_cppSQLite3DB.close();
    g_appDirPath = root.path();
    initDatabase();
    ProjectDownloadDlg dialog;
    dialog.show();
    QApplication::processEvents();
    ProjectImportResult result;
    result.unpacked = true;
    result.skipped = reasons;
    QString said;
    QObject::connect(&dialog, &MyDialog::signalsInformation, [&said](const QString &text) { said = text; });
    measure(what, dialog.snackbar(), [&] {
        QMetaObject::invokeMethod(&dialog, "importFinished", Q_ARG(ProjectImportResult, result));
    });
    std::printf("         said %d characters: %s\n", int(said.size()), qPrintable(said.left(160)));
}

void rawCase()
{
    QWidget window;
    window.resize(1920, 1080);
    auto *snackbar = new QtMaterialSnackbar;
    snackbar->setParent(&window);
    window.show();
    QApplication::processEvents();
    const QString text = QStringLiteral("Not imported: ") + refusedNameReasons().join(QStringLiteral("; "));
    std::printf("raw      a text of %d characters\n", int(text.size()));
    measure("raw", snackbar, [&] { snackbar->addMessage(text); });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList cases = app.arguments().mid(1);
    if (cases.isEmpty())
        cases = QStringList{"refused", "long", "raw"};
    for (const QString &name : cases) {
        if (name == QLatin1String("refused"))
            dialogCase("refused", refusedNameReasons());
        else if (name == QLatin1String("long"))
            dialogCase("long", longNameReasons());
        else if (name == QLatin1String("raw"))
            rawCase();
        else
            std::printf("unknown case %s (refused, long, raw)\n", qPrintable(name));
    }
    return 0;
}
