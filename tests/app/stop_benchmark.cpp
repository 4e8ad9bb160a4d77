// Stop benchmark: how long the application takes from Exit to its end while a faulty
// panel floods it with alarm presses, and how many of them it stored. A panel in the
// devices' side of a virtual LAN sends <presses> presses of its alarm switch at <rate>
// a second; right after the last one Exit is clicked through the test driver, and the
// program waits for the application to end by itself.
//
//   stop_benchmark [presses [rate [voq...]]]    (default 20000 at 5000 a second, the voq built here)
//
// Prints a line for each program: Exit until its end in ms and the presses stored; what
// the application logs (presses and datagrams it did not deliver) goes to standard error.
// Needs root (network namespaces). A program run by hand, not a test.
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/lanrun.h"
#include "tests/support/messagefixture.h"
#include "tests/support/sqlitetool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {

struct Result
{
    double exitMs = -1;
    QString stored;
};

Result measure(const QString &voq, int presses, int rate)
{
    Result result;
    LanRun run;
    if (!run.app.prepare(voq) || !run.lan.up() || !run.app.createProjectDatabase())
        return result;
    const QString database = run.app.databasePath();
    if (!sqliteRun(database, MessageFixture::definitionsSql()))
        return result;
    FakeInstallation devices;
    if (!run.lan.enter(VirtualLan::Devices))
        return result;
    const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
    run.lan.leave();
    auto *panel = devices.addDevice<FakePanel>(1, 30);
    if (!listening || !run.app.start(&run.lan, VirtualLan::App, QString(), true)
        || !run.app.waitFor("find PageHome").startsWith("ok"))
        return result;

    const QByteArray press = panel->press(5, true);
    QElapsedTimer flood;
    flood.start();
    for (int i = 0; i < presses; ++i) {
        // Paced by the clock, so that a late turn sends what is due at once.
        while (flood.nsecsElapsed() < qint64(i) * 1000000000 / rate)
            QThread::usleep(50);
        devices.broadcast(press);
    }
    QElapsedTimer exit;
    exit.start();
    if (run.app.command("click MenuBar/QtMaterialIconButton:0") != "ok")
        return result;
    QProcess &app = run.app.process();
    if (!app.waitForFinished(120000))
        return result;
    result.exitMs = double(exit.nsecsElapsed()) / 1e6;
    result.stored = sqliteRead(database, QStringLiteral("select count(*) from tbl_message_log"));
    run.tearDown();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int presses = arguments.value(1, QStringLiteral("20000")).toInt();
    const int rate = arguments.value(2, QStringLiteral("5000")).toInt();
    QStringList programs = arguments.mid(3);
    if (programs.isEmpty())
        programs << QStringLiteral(VOQ_APP_PATH);
    std::printf("%d presses at %d a second, then Exit\n", presses, rate);
    for (const QString &program : programs) {
        const Result result = measure(program, presses, rate);
        std::printf("%s: Exit to end %.0f ms, presses stored %s\n", qPrintable(program), result.exitMs,
                    qPrintable(result.stored));
        std::fflush(stdout);
    }
    return 0;
}
