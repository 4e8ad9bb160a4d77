// The Project Setting page as the user meets it, in the real application on an X
// screen, for each voq binary named on the command line (one column each):
//   entry   1,000, 2,000 and 5,000 listed projects: from the acceptance of the
//           settings lock (the page asked for while locked) until the page shows
//           its rows and the GUI thread answers ("answering"), until what is
//           pending is painted ("painted"), and until no animation runs ("at rest")
//   refresh Home alone listed, the download dialog receives an archive of 4,999
//           fresh projects from another PC and imports them; from the click on
//           the dialog's close button until the page lists them, painted and at rest
//   change  1,000, 2,000 and 5,000 listed projects, one of them changed from the
//           page: "delete" from the question's Ok, "add" from the add dialog's
//           Add, "values" from the Save of the project's information (a new
//           price), each until the page is back, and "switch" from the choice in
//           the project dialog of Home's menu bar until Home is back; painted and at
//           rest, and the case fails unless project.xml then holds the change
//   choice  1,000, 2,000 and 5,000 listed projects: from the press on the project's
//           name in Home's menu bar until the project dialog shows its rows and
//           answers, painted and at rest (the case fails if project.xml changed)
//   wheel   1,000, 2,000 and 5,000 listed projects: the project dialog opened on the
//           first, the wheel turned over its list a notch at a time until the list moves
//           no further; the notches it takes, each from the notch until the screen is
//           at rest: their sum and the longest
// with the application's peak memory (VmHWM) at the end of each case. The page
// reads project.xml only, so the entry cases list projects without folders; the
// changed project has its folder and database.
// Usage (as root, off the LAN; DIR keeps the archive of the refresh case between runs):
//   unshare --net -- sh -c 'ip link set lo up && bench_projectpage [--inputs DIR]
//                   [--only=entry|refresh|change|delete|add|values|switch|choice|wheel] [--counts=1000,2000,5000] VOQ...'
// A plain program, run by hand; not part of the tests.

#include "core/globals.h"
#include "core/projecttransfer.h"
#include "storage/projectlist.h"
#include "tests/support/virtuallan.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <quazip/JlCompress.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

#include <unistd.h>

#ifndef VOQ_DEFAULT_LOCK_PASSWORD
#define VOQ_DEFAULT_LOCK_PASSWORD ""
#endif

namespace {

constexpr int kCode = 42;
constexpr quint16 kServerPort = 8080;
constexpr int kReceived = 4999;
// Only a hung application is caught: the unmended page took minutes.
constexpr int kPatienceMs = 1800000;

struct Result
{
    qint64 answeringMs = -1;
    qint64 paintedMs = -1;
    qint64 restMs = -1;
    long peakMiB = -1;
};

long peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// Asks until the widget is there; false when the application stopped answering.
bool waitShown(VoqProcess &app, const QByteArray &path)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPatienceMs) {
        const QByteArray answer = app.command("find " + path, kPatienceMs);
        if (answer.startsWith("ok"))
            return true;
        if (answer.isEmpty())
            return false;
        QThread::msleep(20);
    }
    return false;
}

bool step(VoqProcess &app, const QByteArray &line)
{
    if (line.startsWith("type") || line.startsWith("click")) {
        if (!waitShown(app, line.split(' ').value(1)))
            return false;
    }
    const QByteArray answer = app.command(line, kPatienceMs);
    if (answer != "ok")
        std::fprintf(stderr, "%s -> %s\n", line.constData(), answer.constData());
    return answer == "ok";
}

// From the clock's start until the page shows a row (or what `shown` names) and answers, then
// until it is painted and at rest. A command is answered only once the GUI thread is free;
// "drawn" paints what is pending before it answers, "ok" once no animation runs.
Result measurePage(VoqProcess &app, const QElapsedTimer &clock, const QByteArray &gone = QByteArray(),
                   const QByteArray &shown = "PageSettingProject/ProjectSettingItem")
{
    Result result;
    while (clock.elapsed() < kPatienceMs) {
        const QByteArray row = app.command("find " + shown, kPatienceMs);
        if (row.isEmpty())
            return result;
        const bool closed = gone.isEmpty() || app.command("find " + gone, kPatienceMs) == "missing";
        if (row.startsWith("ok") && closed) {
            if (result.answeringMs < 0)
                result.answeringMs = clock.elapsed();
            const QByteArray drawn = app.command("drawn", kPatienceMs);
            if (result.paintedMs < 0)
                result.paintedMs = clock.elapsed();
            if (drawn == "ok") {
                result.restMs = clock.elapsed();
                break;
            }
        }
        QThread::msleep(1);
    }
    result.peakMiB = peakMiB(app.process().processId());
    return result;
}

// Lists `count` projects: Home and "Project 1" on.
bool listProjects(const VoqProcess &app, int count)
{
    g_appDirPath = app.applicationDirectory();
    QStringList names;
    for (int i = 1; i < count; ++i)
        names << QStringLiteral("Project %1").arg(i);
    return names.isEmpty() || addProjects(names);
}

// The project its own folder and a copy of Home's database, as a project the user made.
bool giveDatabase(const VoqProcess &app, const QString &name)
{
    const QString folder = app.applicationDirectory() + QStringLiteral("/database/") + name;
    return QDir().mkpath(folder) && QFile::copy(app.databasePath(), folder + QLatin1Char('/') + name + QStringLiteral(".db3"));
}

// The settings lock, worked up to its last click.
bool askForPage(VoqProcess &app)
{
    return waitShown(app, "PageHome") && step(app, "go Project Setting|Project Setting||")
           && step(app, "type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD);
}

Result entry(const QString &binary, VirtualLan &lan, const QString &display, int count)
{
    VoqProcess app;
    if (!app.prepare(binary) || !app.createProjectDatabase() || !listProjects(app, count)
        || !app.start(&lan, VirtualLan::App, display, true) || !askForPage(app))
        return {};
    QElapsedTimer clock;
    clock.start();
    if (!step(app, "click UnlockDlg/QtMaterialFlatButton:0"))
        return {};
    const Result result = measurePage(app, clock);
    app.stop();
    return result;
}

// The changes of one project: the steps up to the click that is timed, that click, what it
// closes, what shows once it is done, and what project.xml then holds; started on Home
// rather than on the Project Setting page.
struct Change
{
    const char *kind;
    QByteArrayList before;
    QByteArray last;
    QByteArray gone;
    QByteArray shown;
    bool (*done)();
    bool onHome = false;
};

const QString kChanged = QStringLiteral("Project 1");

const Change kChanges[] = {
    {"delete", {"click PageSettingProject/ProjectSettingItem:1/QtMaterialIconButton"},
     "click ZELMessageBox/QtMaterialFlatButton:0", "ZELMessageBox", "PageSettingProject/ProjectSettingItem",
     [] { return !projectNames().contains(kChanged); }},
    {"add", {"click PageSettingProject/QtMaterialFlatButton:0", "type ProjectAddDlg/QtMaterialLineEdit Added"},
     "click ProjectAddDlg/QtMaterialFlatButton:1", "ProjectAddDlg", "PageSettingProject/ProjectSettingItem",
     [] { return projectNames().contains(QStringLiteral("Added")); }},
    // "0.0" and a 5 typed after it.
    {"values", {"click PageSettingProject/ProjectSettingItem:1", "type PageSettingProjectInformation/QtMaterialLineEdit:1 5"},
     "click PageSettingProjectInformation/QtMaterialFlatButton:0", "PageSettingProjectInformation",
     "PageSettingProject/ProjectSettingItem",
     [] { return projectValue(kChanged, QStringLiteral("electricity_price")) == QLatin1String("0.05"); }},
    // The project is chosen on Home, whose menu bar shows the current project.
    {"switch", {"click MenuBar/QtMaterialLabel:1"}, "click ProjectSelectDlg/ProjectSelectItem:1", "ProjectSelectDlg",
     "PageHome", [] { return currentProjectName() == kChanged; }, true},
    // The dialog opened from the project's name only shows the list: nothing is changed yet.
    {"choice", {}, "click MenuBar/QtMaterialLabel:1", QByteArray(), "ProjectSelectDlg/ProjectSelectItem",
     [] { return currentProjectName() == QLatin1String("Home"); }, true},
};

// One change of the list, timed from the user's last click until the page is at rest again;
// failed unless project.xml holds the change.
Result change(const QString &binary, VirtualLan &lan, const QString &display, int count, const Change &change)
{
    VoqProcess app;
    if (!app.prepare(binary) || !app.createProjectDatabase() || !listProjects(app, count)
        || !giveDatabase(app, kChanged) || !app.start(&lan, VirtualLan::App, display, true))
        return {};
    if (change.onHome ? !waitShown(app, "PageHome")
               : !askForPage(app) || !step(app, "click UnlockDlg/QtMaterialFlatButton:0")
                     || !waitShown(app, "PageSettingProject/ProjectSettingItem"))
        return {};
    for (const QByteArray &line : change.before) {
        if (!step(app, line))
            return {};
    }
    // A dialog of thousands of rows takes its time to show; that is not timed.
    if (!waitShown(app, change.last.split(' ').value(1)))
        return {};
    QElapsedTimer clock;
    clock.start();
    if (!step(app, change.last))
        return {};
    const Result result = measurePage(app, clock, change.gone, change.shown);
    g_appDirPath = app.applicationDirectory();
    const bool done = change.done();
    app.stop();
    if (!done) {
        std::fprintf(stderr, "%s: project.xml does not hold the change\n", change.kind);
        return {};
    }
    return result;
}

// The archive of the sending PC: a fresh project database (the first start's) under each name.
bool makeArchive(const QString &archive, const QString &model)
{
    QTemporaryDir work;
    const QString content = work.filePath(QStringLiteral("content"));
    for (int i = 1; i <= kReceived; ++i) {
        const QString name = QStringLiteral("Project %1").arg(i);
        const QString folder = content + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder) || !QFile::copy(model, folder + QLatin1Char('/') + name + QStringLiteral(".db3")))
            return false;
    }
    return JlCompress::compressDir(archive, content, true);
}

// Posts the archive as the sending PC does, from the devices' side.
bool post(VirtualLan &lan, const QString &archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly) || !lan.enter(VirtualLan::Devices))
        return false;
    QTcpSocket socket;
    bool connected = false;
    for (int i = 0; i < 600 && !connected; ++i) {
        socket.abort();
        socket.connectToHost(VirtualLan::address(VirtualLan::App), kServerPort);
        connected = socket.waitForConnected(1000);
        if (!connected)
            QThread::msleep(100);
    }
    lan.leave();
    if (!connected)
        return false;
    socket.write("POST / HTTP/1.1\r\ntransferToken: " + transferToken(kCode)
                 + "\r\nContent-Type: application/zip\r\nContent-Length: " + QByteArray::number(file.size())
                 + "\r\n\r\n");
    while (!file.atEnd()) {
        socket.write(file.read(1 << 20));
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(60000))
                return false;
        }
    }
    socket.waitForDisconnected(60000);
    return true;
}

Result refresh(const QString &binary, VirtualLan &lan, const QString &display, const QString &inputs)
{
    VoqProcess app;
    if (!app.prepare(binary) || !app.createProjectDatabase())
        return {};
    const QString archive = inputs + QStringLiteral("/projects4999.zip");
    if (!QFile::exists(archive)) {
        std::printf("  making the archive of %d projects in %s\n", kReceived, qPrintable(inputs));
        std::fflush(stdout);
        if (!makeArchive(archive, app.databasePath()))
            return {};
    }
    if (!app.start(&lan, VirtualLan::App, display, true) || !askForPage(app)
        || !step(app, "click UnlockDlg/QtMaterialFlatButton:0") || !waitShown(app, "PageSettingProject/ProjectSettingItem")
        || !step(app, "click PageSettingProject/QtMaterialFlatButton:2")
        || !step(app, "type ProjectDownloadDlg/QtMaterialLineEdit " + QByteArray::number(kCode))
        || !step(app, "click ProjectDownloadDlg/QtMaterialFlatButton:1") || !post(lan, archive))
        return {};
    // Imported once the list holds them and the dialog no longer says it imports.
    g_appDirPath = app.applicationDirectory();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kPatienceMs
           && (projectNames().size() != kReceived + 1
               || app.command("text ProjectDownloadDlg/QtMaterialLabel:0", kPatienceMs) == "ok Importing..."
               || app.command("drawn", kPatienceMs) != "ok"))
        QThread::msleep(200);
    std::printf("  imported in %lld ms\n", static_cast<long long>(waited.elapsed()));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    if (!step(app, "click ProjectDownloadDlg/QtMaterialIconButton"))
        return {};
    const Result result = measurePage(app, clock, "ProjectDownloadDlg");
    app.stop();
    return result;
}

// The wheel through the choice's list, as the user turns it.
struct Wheel
{
    int notches = -1;
    qint64 totalMs = -1;
    qint64 longestMs = -1;
    long peakMiB = -1;
};

Wheel wheelThrough(const QString &binary, VirtualLan &lan, const QString &display, int count)
{
    VoqProcess app;
    if (!app.prepare(binary) || !app.createProjectDatabase() || !listProjects(app, count)
        || !app.start(&lan, VirtualLan::App, display, true) || !waitShown(app, "PageHome")
        || !step(app, "click MenuBar/QtMaterialLabel:1") || !waitShown(app, "ProjectSelectDlg/ProjectSelectItem"))
        return {};
    // Opened on the current project, Home, the first: the list at its top.
    Wheel result;
    result.notches = 0;
    result.totalMs = 0;
    result.longestMs = 0;
    QElapsedTimer patience;
    patience.start();
    while (patience.elapsed() < kPatienceMs) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray moved = app.command("wheel ProjectSelectDlg/QtMaterialCanvas 1", kPatienceMs);
        if (!moved.startsWith("ok ")) {
            std::fprintf(stderr, "wheel -> %s\n", moved.constData());
            return {};
        }
        while (app.command("drawn", kPatienceMs).startsWith("busy"))
            QThread::msleep(1);
        const qint64 took = clock.elapsed();
        if (moved.mid(3).toInt() == 0)
            break;
        ++result.notches;
        result.totalMs += took;
        result.longestMs = qMax(result.longestMs, took);
    }
    result.peakMiB = peakMiB(app.process().processId());
    app.stop();
    return result;
}

QString cell(const Wheel &w)
{
    if (w.notches < 0)
        return QStringLiteral("failed");
    return QStringLiteral("%1 notches, %2 ms (longest %3), %4 MiB").arg(w.notches).arg(w.totalMs).arg(w.longestMs).arg(w.peakMiB);
}

QString cell(const Result &r)
{
    if (r.restMs < 0)
        return QStringLiteral("failed");
    return QStringLiteral("%1 / %2 / %3 ms, %4 MiB").arg(r.answeringMs).arg(r.paintedMs).arg(r.restMs).arg(r.peakMiB);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (geteuid() != 0) {
        std::fprintf(stderr, "the LAN needs root\n");
        return 1;
    }
    QStringList binaries;
    QString inputs;
    QString only;
    QList<int> counts{1000, 2000, 5000};
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--inputs") && i + 1 < arguments.size())
            inputs = arguments.at(++i);
        else if (arguments.at(i).startsWith(QLatin1String("--only=")))
            only = arguments.at(i).mid(7);
        else if (arguments.at(i).startsWith(QLatin1String("--counts="))) {
            counts.clear();
            for (const QString &count : arguments.at(i).mid(9).split(QLatin1Char(',')))
                counts << qMax(1, count.toInt());
        }
        else
            binaries << QFileInfo(arguments.at(i)).absoluteFilePath();
    }
    if (binaries.isEmpty()) {
        std::fprintf(stderr, "usage: bench_projectpage [--inputs DIR] [--only=entry|refresh|change|delete|add|values|switch|choice|wheel]"
                             " [--counts=N,...] VOQ...\n");
        return 1;
    }
    QTemporaryDir scratch;
    if (inputs.isEmpty())
        inputs = scratch.path();
    QDir().mkpath(inputs);

    VirtualLan lan;
    XvfbDisplay screen;
    QString error;
    if (!lan.up(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString display = screen.start(&lan, VirtualLan::App);
    if (display.isEmpty())
        return 1;

    std::printf("%-40s", "case (answering / painted / at rest, peak)");
    for (const QString &binary : binaries)
        std::printf(" | %-38s", qPrintable(binary.right(38)));
    std::printf("\n");
    std::fflush(stdout);
    const auto row = [&](const QString &what, const std::function<QString(const QString &)> &run) {
        QStringList cells;
        for (const QString &binary : binaries)
            cells << run(binary);
        std::printf("%-40s", qPrintable(what));
        for (const QString &c : cells)
            std::printf(" | %-38s", qPrintable(c));
        std::printf("\n");
        std::fflush(stdout);
    };
    if (only.isEmpty() || only == QLatin1String("entry")) {
        for (int count : qAsConst(counts)) {
            row(QStringLiteral("entry, %1 projects").arg(count),
                [&](const QString &binary) { return cell(entry(binary, lan, display, count)); });
        }
    }
    if (only.isEmpty() || only == QLatin1String("refresh")) {
        row(QStringLiteral("refresh after %1 imported").arg(kReceived),
            [&](const QString &binary) { return cell(refresh(binary, lan, display, inputs)); });
    }
    for (const Change &kind : kChanges) {
        // "change" is the four changes; the choice alone changes nothing.
        const bool isChange = qstrcmp(kind.kind, "choice") != 0;
        if (!only.isEmpty() && !(only == QLatin1String("change") && isChange) && only != QLatin1String(kind.kind))
            continue;
        for (int count : qAsConst(counts)) {
            row(QStringLiteral("%1, %2 projects").arg(QLatin1String(kind.kind)).arg(count),
                [&](const QString &binary) { return cell(change(binary, lan, display, count, kind)); });
        }
    }
    if (only.isEmpty() || only == QLatin1String("wheel")) {
        for (int count : qAsConst(counts)) {
            row(QStringLiteral("wheel, %1 projects").arg(count),
                [&](const QString &binary) { return cell(wheelThrough(binary, lan, display, count)); });
        }
    }
    screen.stop();
    lan.down();
    return 0;
}
