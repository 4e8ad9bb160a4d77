#include "app/pagetable.h"
#include "app/testdriver.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/stopsignalwatcher.h"
#include "energy_logs_messages/energyexportsetup.h"
#include "energy_logs_messages/messagedialogsetup.h"
#include "frame/doubletapguard.h"
#include "frame/mainwindow.h"
#include "frame/zelmessagebox.h"
#include "storage/databasestartup.h"
#include "storage/replybatch.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    auto *app = new QApplication(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZEL"));
    QApplication::setApplicationName(QStringLiteral("VOQ"));
    // Before the first dialog: the second press of a double tap that closed one goes nowhere.
    DoubleTapGuard::install();

    const QRect screen = QApplication::primaryScreen()->geometry();
    g_screenWidth = screen.right() - screen.left() + 1;
    g_screenHeight = screen.bottom() - screen.top() + 1;

    if (isAlreadyRunning()) {
        auto *box = new ZELMessageBox(QStringLiteral("The software has been opened!"), 300, 160, 0);
        box->exec();
        delete box;
        delete app;
        return 0;
    }
    // From here a stop signal is held until the window can close as by Exit; a second
    // one, while that stop is pending, ends the process at once, even a hung one.
    StopSignalWatcher stopSignals;

    initApplication();
    const QString databaseProblem = initDatabase();
    // What each read batch of the bus link brings is written with one commit.
    ReplyBatch::install();

    MainWindow::setPageTable(applicationPageTable());
    registerMessageDialogs();
    registerEnergyConsumptionExport();
    auto *window = new MainWindow;
    window->show();
    // A stop signal ends the application as Exit does: the window closes and writes
    // what still waits. Every event loop ends, a modal dialog's too; the window is
    // deleted only once they all have returned.
    const auto stopAsByExit = [] {
        emit g_broadcastSocket.signalsClosed();
        QCoreApplication::quit();
    };
    QObject::connect(&stopSignals, &StopSignalWatcher::signalsStop, window, stopAsByExit);
    TestDriver::installIfAsked();
    // A damaged project database is named over the empty Home, never passed over;
    // so is every project renamed at start, a paragraph each, the box taller for each.
    if (!databaseProblem.isEmpty() && !stopSignals.stopRequested()) {
        const int paragraphs = databaseProblem.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
        const int height = qMin(260 + 70 * (paragraphs - 1), g_screenHeight - 100);
        ZELMessageBox(databaseProblem, 600, height, MessageBoxOk, window).exec();
    }
    // A stop that came before the main loop (during start-up, or while the box above
    // was open) would be forgotten by a loop started now.
    int result = 0;
    if (stopSignals.stopRequested())
        stopAsByExit();
    else
        result = app->exec();
    delete window;
    delete app;
    return result;
}
