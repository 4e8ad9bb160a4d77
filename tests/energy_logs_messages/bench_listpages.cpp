// Entry to the Log and Message pages on long lists: the time from page entry
// until the list is laid out and painted, the time End on the scroll bar takes
// to show the oldest row (checked: it fails when that row is not whole in view),
// and the export of the whole list as the user runs it: the time from the press
// until the message, the worst lateness of a 10 ms timer on the GUI thread until
// the save dialog is answered and after (and, apart, that of the save dialog
// alone), and the peak memory meanwhile (it fails unless the export says it
// succeeded). Log rows and messages come from the first and second
// arguments (1,000,000 and 100,000 by default, both past any widget's height);
// every row lies in the range an entry shows. A plain program, run by hand
// (QT_QPA_PLATFORM=offscreen or under Xvfb); not part of the tests.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/pagemessage.h"
#include "frame/messageitem.h"
#include "frame/mydialog.h"
#include "material/qtmaterialcanvas.h"

#include "tests/support/modaldialog.h"
#include "tests/support/messagefixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool fill(int logRows, int messages)
{
    return g_cppSQLite3DB.beginTransaction()
           && g_cppSQLite3DB.execSql(QStringLiteral(
               "insert into tbl_log_type(log_type,log_type_name) values(0,'device status'),(1,'device alert')"))
           // Newest first at entry: spread over the last six days.
           && g_cppSQLite3DB.execSql(
               QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?) "
                              "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                              "select i%7=0,'House-Ground-Room '||(i%100),'light_Light '||(i%1000),"
                              "'status is '||(i%101)||'%',"
                              "strftime('%Y-%m-%d %H:%M:%S','now','localtime','-6 days',(i*500000/?)||' seconds') "
                              "from n"),
               {logRows, qMax(1, logRows)})
           && g_cppSQLite3DB.execSql(
               QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?) "
                              "insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                              "message_log_remark,recv_time,deal_time) "
                              "select i%3+1,i%2,i%5,i%2+1,i%2+1,'',"
                              "strftime('%Y-%m-%d %H:%M:%S','now','localtime','-6 days',(i*500000/?)||' seconds'),'' "
                              "from n"),
               {messages, qMax(1, messages)})
           && g_cppSQLite3DB.commitTransaction();
}

// Every event the last step left behind, then one paint of the page.
void settle(QWidget &page)
{
    bool settled = false;
    QTimer::singleShot(0, [&settled] { settled = true; });
    while (!settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    page.repaint();
}

// Page entry until the list is laid out and painted, in milliseconds.
double enter(MyDialog &page)
{
    QElapsedTimer timer;
    timer.start();
    emit g_broadcastSocket.signalsPageEnter();
    settle(page);
    return timer.nsecsElapsed() / 1e6;
}

// End pressed on the list's scroll bar until the page is painted, in milliseconds.
double pressEnd(MyDialog &page)
{
    QScrollBar *bar = page.findChild<QtMaterialCanvas *>()->verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    settle(page);
    return timer.nsecsElapsed() / 1e6;
}

// Starts a new peak of the resident size (VmHWM) from the size now.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

struct ExportRun
{
    // From the press on the export picture until the page is painted after the export's message.
    double total = 0;
    // From the save dialog's answer until the message.
    double exported = 0;
    // The longest a 10 ms timer of the GUI thread came late before the save dialog was answered
    // (the dialog's own opening included) and after.
    double lateBefore = 0;
    double lateAfter = 0;
    long beforeKb = 0;
    long peakKb = 0;
    QString said;
};

// The export of the whole list into a workbook in the folder, as the user runs it: the export
// picture pressed, the save dialog answered, then the page left alone until it says how it went.
ExportRun exportList(MyDialog &page, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("%1.xlsx").arg(page.objectName()));
    ExportRun run;
    QElapsedTimer clock;
    qint64 answered = -1;
    qint64 last = 0;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        answered = clock.nsecsElapsed();
        // The time since the last tick is a gap before the answer, whatever held the thread.
        run.lateBefore = qMax(run.lateBefore, (answered - last) / 1e6 - 10);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (answered < 0)
            run.lateBefore = qMax(run.lateBefore, (now - last) / 1e6 - 10);
        else
            run.lateAfter = qMax(run.lateAfter, (now - qMax(last, answered)) / 1e6 - 10);
        last = now;
    });
    QEventLoop loop;
    qint64 said = -1;
    const QMetaObject::Connection told =
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation, [&](const QString &info) {
            if (said >= 0)
                return;
            said = clock.nsecsElapsed();
            run.said = info;
            loop.quit();
        });
    run.beforeKb = statusKb("VmRSS");
    resetPeak();
    clock.start();
    tick.start();
    QTimer::singleShot(0, &page, [&page] { QMetaObject::invokeMethod(&page, "labelExport_pressed"); });
    loop.exec();
    QObject::disconnect(told);
    settle(page);
    run.total = clock.nsecsElapsed() / 1e6;
    run.exported = (said - answered) / 1e6;
    run.peakKb = statusKb("VmHWM");
    return run;
}

// Whether the row widget lies whole inside the list's viewport.
bool wholeInView(const MyDialog &page, const QWidget *row)
{
    const QWidget *viewport = page.findChild<QtMaterialCanvas *>()->viewport();
    return row && row->isVisible()
           && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
}

// The last listed row as the list shows it: its id (the oldest row is id 1 here) and its widget.
using LastRow = std::function<QPair<int, const QWidget *>()>;

bool measure(const char *name, MyDialog &page, int rows, const LastRow &lastRow)
{
    page.resize(1920, 1000);
    page.show();
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS");
    const double first = enter(page);
    const long entered = statusKb("VmRSS");
    const double again = enter(page);
    const double end = pressEnd(page);
    const long ended = statusKb("VmRSS");
    const QPair<int, const QWidget *> last = lastRow();
    const bool shown = last.first == 1 && wholeInView(page, last.second);
    std::printf("%-8s %8d rows   entry %8.1f ms   again %8.1f ms   End %6.1f ms (oldest row %s)   "
                "RSS +%6ld KB after entry, +%6ld KB after End (peak %ld KB)\n",
                name, rows, first, again, end, shown ? "whole in view" : "NOT SHOWN", entered - before,
                ended - before, statusKb("VmHWM"));
    std::fflush(stdout);
    page.hide();
    return shown;
}

// The save dialog alone, opened over the page as the export opens it and answered at once: the
// worst lateness of a 10 ms timer meanwhile, which the export's own numbers include.
void measureSaveDialog(MyDialog &page, const QString &folder)
{
    page.show();
    settle(page);
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    qint64 last = 0;
    double worst = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = qMax(worst, (now - last) / 1e6 - 10);
        last = now;
    });
    whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    clock.start();
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(0, &page, [&] {
        QFileDialog::getSaveFileName(&page, QStringLiteral("Save As"), QDir(folder).filePath(QStringLiteral("x.xlsx")),
                                     QStringLiteral("Excel Files(*.xlsx *.xls)"));
        // One tick after the dialog.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
    std::printf("Save dialog alone: worst lateness of a 10 ms timer %7.1f ms\n", worst);
    std::fflush(stdout);
    page.hide();
}

// After every entry: the export writes far more than the lists hold. False unless it
// said it succeeded.
bool measureExport(const char *name, MyDialog &page, const QString &folder)
{
    page.show();
    settle(page);
    const ExportRun run = exportList(page, folder);
    std::printf("%-8s export: press to message painted %8.1f ms, dialog answer to message %8.1f ms; worst lateness "
                "of a 10 ms timer %7.1f ms until the dialog's answer, %7.1f ms after; RSS %ld KB before, peak %ld KB "
                "during (%s)\n",
                name, run.total, run.exported, run.lateBefore, run.lateAfter, run.beforeKb, run.peakKb,
                qPrintable(run.said));
    std::fflush(stdout);
    page.hide();
    return run.said == QLatin1String("Exprot successfully");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int logRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int messages = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    QTemporaryDir appDir;
    if (!appDir.isValid() || logRows < 0 || messages < 0)
        return 1;
    g_appDirPath = appDir.path();
    if (!MessageFixture::open())
        return 2;
    if (!fill(logRows, messages))
        return 3;

    PageLog log(QStringLiteral("Log"), QStringLiteral("Log"));
    PageMessage message(QStringLiteral("Message"), QStringLiteral("Message"));
    bool shown = true;
    if (logRows > 0) {
        shown &= measure("Log", log, logRows, [&log]() -> QPair<int, const QWidget *> {
            const QList<LogItem *> rows = log.logItems();
            return {rows.isEmpty() ? 0 : rows.last()->record().id, rows.isEmpty() ? nullptr : rows.last()};
        });
    }
    if (messages > 0) {
        shown &= measure("Message", message, messages, [&message]() -> QPair<int, const QWidget *> {
            const QList<MessageItem *> rows = message.messageItems();
            return {rows.isEmpty() ? 0 : rows.last()->record().id, rows.isEmpty() ? nullptr : rows.last()};
        });
        measureSaveDialog(message, appDir.path());
        shown &= measureExport("Message", message, appDir.path());
    }
    if (logRows > 0)
        shown &= measureExport("Log", log, appDir.path());
    g_cppSQLite3DB.close();
    // End must reach the oldest row on a list of any length, and each export succeed.
    return shown ? 0 : 4;
}
