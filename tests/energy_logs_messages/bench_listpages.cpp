// Entry to the Log and Message pages on long lists: the time from page entry
// until the list is laid out and painted, the time End on the scroll bar takes
// to show the oldest row (checked: it fails when that row is not whole in view),
// and the export of the whole list as the user runs it: the time from the press
// until the message, the worst lateness of a 10 ms timer on the GUI thread until
// the save dialog is answered and after (and, apart, that of the save dialog
// alone), and the peak memory meanwhile (it fails unless the export says it
// succeeded). Then the deletion of the list as the user runs it: Delete, Select
// All (and, for a deletion by key, one row unticked again), Delete and the
// question's Ok, measured from the Ok until the list is built again without the
// rows, nothing is being deleted any more and the page is painted: the time and
// the rows deleted a second, the worst lateness of a 10 ms timer on the GUI
// thread, and the read batches of the bus meanwhile (one every 100 ms, or as
// `--replies=ms` says, 0 for none): on the Log page a sensor polled (its newest
// sentence read) and then a light's new row, on the Message page a panel's
// alarm as the main window logs it (panel and switch looked up, the row
// inserted, announced once committed) with a room tile showing an unanswered
// alarm of the day, the message bar and the alarm dialog; how many batches, how
// many failed, the longest a batch took (its wait for the file included), and
// for alarms the longest from the press until the bar shows it. It fails unless
// the rows meant are gone, the row left unticked and every batch's row are there,
// and every alarm is shown. Log rows and messages come from the first and
// second arguments (1,000,000 and 100,000 by default, both past any widget's
// height); every row lies in the range an entry shows.
// `--only=entry,export,delete` picks the measures (all by default); the data
// are written anew before each deletion. `--busy-disk` runs them while another
// program writes to the same disk: a process of its own that writes 4 MiB at a
// time into a file beside the database and syncs each (`--write-disk=DIR` is
// that program alone, to run beside another build's bench, until it is killed).
// A plain program, run by hand (QT_QPA_PLATFORM=offscreen or under Xvfb); not
// part of the tests.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/messagedialogsetup.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/pagemessage.h"
#include "frame/dialoglook.h"
#include "frame/manageritem.h"
#include "frame/messagebar.h"
#include "frame/messageitem.h"
#include "frame/mydialog.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "storage/messagelog.h"
#include "storage/panelmessages.h"
#include "storage/replybatch.h"
#include "storage/replytransaction.h"
#include "storage/schema.h"
#include "storage/sqlvalues.h"

#include "tests/support/modaldialog.h"
#include "tests/support/messagefixture.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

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

// Another program's writes to the disk: 4 MiB at a time, each synced, into one
// file of up to 256 MiB written over again and again, until the process is killed.
int writeDisk(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/busy-disk-%1").arg(getpid()));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return 1;
    ::unlink(path.constData());
    const QByteArray chunk(4 << 20, 'b');
    for (qint64 written = 0;; written += chunk.size()) {
        if (written >= (qint64(256) << 20)) {
            written = 0;
            ::lseek(fd, 0, SEEK_SET);
        }
        if (::write(fd, chunk.constData(), size_t(chunk.size())) != chunk.size() || ::fdatasync(fd) != 0)
            return 2;
    }
}

bool fill(int logRows, int messages)
{
    // The indexes a project database opened by the application has.
    return g_cppSQLite3DB.execSql(createIndexSql(QStringLiteral("tbl_log")))
           && g_cppSQLite3DB.execSql(createIndexSql(QStringLiteral("tbl_message_log")))
           && g_cppSQLite3DB.beginTransaction()
           && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_log_type"))
           && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_log"))
           && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_message_log"))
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
           && g_cppSQLite3DB.commitTransaction()
           // The rows in the file itself, as in a project opened earlier: nothing writes them meanwhile.
           && g_cppSQLite3DB.checkpoint();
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

// The rows of a table that a statement counts.
int countOf(const QString &sql)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

struct DeleteRun
{
    // From the question's Ok until the page is painted with the rows gone and nothing deleting.
    double total = 0;
    // The longest a 10 ms timer of the GUI thread came late meanwhile.
    double late = 0;
    // The read batches meanwhile: done, failed, the longest, in milliseconds.
    int writes = 0;
    int failed = 0;
    double longestWrite = 0;
    // Alarms: announced (in the file and shown), and the longest from the press until then.
    int shown = 0;
    double longestShown = 0;
    QStringList said;
};

// One read batch of the bus as the deletion's page meets it: what it reads, then
// what it writes; false when the write failed. `pressed` is the batch's start.
using BusBatch = std::function<bool(const QElapsedTimer &pressed)>;

// Whether the page still shows a deletion under way: a visible label that says so.
bool showsDeleting(const MyDialog &page)
{
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().startsWith(QLatin1String("Deleting")))
            return true;
    }
    return false;
}

// Delete, Select All, one row unticked again unless `all`, Delete and the question's Ok, with
// a read batch every `replyMs` (its rows by `batch`), until the list holds `left` rows and the
// page no longer shows a deletion.
void deleteList(DeleteRun &run, MyDialog &page, bool all, int left, int replyMs, const std::function<int()> &listed,
                const std::function<void()> &untickOne, const BusBatch &batch)
{
    QMetaObject::invokeMethod(&page, "labelDelete_pressed");
    QMetaObject::invokeMethod(&page, "pushButtonSelectAll_clicked");
    if (!all)
        untickOne();
    settle(page);

    QElapsedTimer clock;
    qint64 last = -1;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            run.late = qMax(run.late, (now - last) / 1e6 - 10);
        last = now;
        if (last >= 0 && listed() == left && !showsDeleting(page))
            loop.quit();
    });
    QTimer reply;
    reply.setInterval(replyMs);
    QObject::connect(&reply, &QTimer::timeout, [&] {
        QElapsedTimer took;
        took.start();
        bool ok = false;
        {
            const ReplyBatch readBatch;
            ok = batch(took);
        }
        run.longestWrite = qMax(run.longestWrite, took.nsecsElapsed() / 1e6);
        ++run.writes;
        run.failed += !ok;
    });
    const QMetaObject::Connection told = QObject::connect(
        &g_broadcastSocket, &BroadcastSocket::signalsInformation, [&run](const QString &info) { run.said << info; });
    whenModal<ZELMessageBox>([&](ZELMessageBox *box) {
        clock.start();
        last = 0;
        tick.start();
        if (replyMs > 0)
            reply.start();
        box->accept();
    });
    QTimer::singleShot(0, &page, [&page] { QMetaObject::invokeMethod(&page, "labelDelete_pressed"); });
    loop.exec();
    reply.stop();
    settle(page);
    run.total = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(told);
    page.hide();
}

// A room's tile on Home and the message bar with its alarm dialog, as the window shows them.
struct MessageViews
{
    MessageViews()
    {
        registerMessageDialogs();
        MessageBar::setSoundOutput([] { return false; }, nullptr);
        bar = std::make_unique<MessageBar>();
        bar->resize(1920, 300);
        bar->show();
        tile = std::make_unique<ManagerItem>(ManagerItemRoom, 1, QStringLiteral("Room 1"), QStringLiteral("room_1"),
                                             false, cardColor(), 300, 160);
        tile->show();
    }
    std::unique_ptr<MessageBar> bar;
    std::unique_ptr<ManagerItem> tile;
};

// Both deletions of a page: every row, and every row but one (by key); the data written anew
// before each. False unless each removed exactly the rows meant and kept every batch's row.
bool measureDeletes(const char *name, MyDialog &page, int logRows, int messages, bool log, int replyMs)
{
    bool right = true;
    for (const bool all : {true, false}) {
        if (!fill(log ? logRows : 0, log ? 0 : messages))
            return false;
        std::unique_ptr<MessageViews> views;
        if (!log) {
            // One unanswered alarm of the day on show; the others were dealt with.
            if (!g_cppSQLite3DB.execSql(QStringLiteral("update tbl_message_log set message_status = 3"))
                || insertMessageLog(1, 1, 1, 1,
                                    QDateTime::currentDateTime().addSecs(-60).toString(
                                        QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       == 0)
                return false;
            views = std::make_unique<MessageViews>();
            if (views->tile->messages().size() != 1)
                return false;
        }
        page.resize(1920, 1000);
        page.show();
        emit g_broadcastSocket.signalsPageEnter();
        settle(page);
        const int rows = log ? logRows : messages;
        const QString table = log ? QStringLiteral("tbl_log") : QStringLiteral("tbl_message_log");
        int kept = -1;
        const auto listed = [&page, log] {
            return log ? static_cast<PageLog &>(page).logCount() : static_cast<PageMessage &>(page).messageCount();
        };
        const auto untickOne = [&page, log, &kept] {
            if (log) {
                LogItem *row = static_cast<PageLog &>(page).logItems().value(0);
                kept = row->record().id;
                emit row->signalsPressed();
            } else {
                MessageItem *row = static_cast<PageMessage &>(page).messageItems().value(0);
                kept = row->record().id;
                emit row->signalsPressed();
            }
        };
        // Stamped after the listed range: the deletion leaves them.
        const auto later = [] {
            return QDateTime::currentDateTime().addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        DeleteRun *running = nullptr;
        // A sensor polled (its newest sentence read, unchanged), then a light's new row.
        const BusBatch lightBatch = [&later](const QElapsedTimer &) {
            dbHasRows(QStringLiteral("select log_event from tbl_log where log_type = 0 and log_address = ? "
                                     "and log_device = ? order by log_time desc,id desc limit 1"),
                      {QStringLiteral("House-Ground-Room 1"), QStringLiteral("sensor_Bench")});
            const ReplyTransaction reply;
            return g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                               "values(0,'House-Ground-Room 1','light_Reply','bench reply',?)"),
                {later()});
        };
        // A panel's alarm as the main window logs it, announced once its batch has committed.
        const BusBatch alarmBatch = [&later, &running](const QElapsedTimer &pressed) {
            int panel = 0;
            int room = 0;
            int message = 0;
            int type = 0;
            if (!findPanel(1, 30, panel, room) || !findSwitchMessage(5, message, type))
                return false;
            const ReplyTransaction reply;
            universalSwitchMessage record;
            record.subnet_id = 1;
            record.device_id = 30;
            record.switch_no = 5;
            record.switch_state = 1;
            record.message_status = 0;
            record.panel_id = panel;
            record.room_id = room;
            record.message_id = message;
            record.message_type = type;
            record.log_id = insertMessageLog(message, type, panel, room, later());
            if (record.log_id == 0)
                return false;
            const qint64 pressedNs = pressed.nsecsElapsed();
            QElapsedTimer since;
            since.start();
            ReplyTransaction::whenSettled([record, since, pressedNs, &running](bool stored) {
                if (!stored || !running)
                    return;
                emit g_broadcastSocket.signalsAppendMessage(record);
                ++running->shown;
                running->longestShown = qMax(running->longestShown, (pressedNs + since.nsecsElapsed()) / 1e6);
            });
            return true;
        };
        DeleteRun run;
        running = &run;
        deleteList(run, page, all, all ? 0 : 1, replyMs, listed, untickOne, log ? lightBatch : alarmBatch);
        running = nullptr;
        const int replies = countOf(log ? QStringLiteral("select count(*) from tbl_log where log_event = 'bench reply'")
                                        : QStringLiteral("select count(*) from tbl_message_log where recv_time > '%1'")
                                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        const int stored = countOf(QStringLiteral("select count(*) from %1").arg(table));
        const bool keptOne = all || countOf(QStringLiteral("select count(*) from %1 where id = %2").arg(table).arg(kept)) == 1;
        const bool allShown = log || (run.shown == replies && views->bar->rows().size() >= qMin(replies, 1));
        const bool ok = replies == run.writes - run.failed && run.failed == 0 && stored == replies + (all ? 0 : 1)
                        && keptOne && allShown;
        std::printf("%-8s delete %8d rows %-12s Ok to page at rest %9.1f ms (%8.0f rows/s); worst lateness of a 10 ms "
                    "timer %7.1f ms; batches %4d, failed %d, longest %7.1f ms",
                    name, all ? rows : rows - 1, all ? "(every row)" : "(by key)", run.total,
                    (all ? rows : rows - 1) / qMax(run.total, 1.0) * 1000, run.late, run.writes, run.failed,
                    run.longestWrite);
        if (!log)
            std::printf("; alarms shown %4d, longest press to shown %7.1f ms", run.shown, run.longestShown);
        std::printf("; rows left %d (%s)%s%s\n", stored, ok ? "right" : "WRONG", run.said.isEmpty() ? "" : ", said: ",
                    qPrintable(run.said.join(QStringLiteral(" | "))));
        std::fflush(stdout);
        right &= ok;
    }
    return right;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrncmp(argv[1], "--write-disk=", 13) == 0)
        return writeDisk(QString::fromLocal8Bit(argv[1] + 13));
    QApplication app(argc, argv);
    QStringList only{QStringLiteral("entry"), QStringLiteral("export"), QStringLiteral("delete")};
    QStringList counts;
    int replyMs = 100;
    bool busyDisk = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--only=")))
            only = argument.mid(7).split(QLatin1Char(','));
        else if (argument.startsWith(QLatin1String("--replies=")))
            replyMs = argument.mid(10).toInt();
        else if (argument == QLatin1String("--busy-disk"))
            busyDisk = true;
        else
            counts << argument;
    }
    const int logRows = counts.size() > 0 ? counts.at(0).toInt() : 1000000;
    const int messages = counts.size() > 1 ? counts.at(1).toInt() : 100000;
    QTemporaryDir appDir;
    if (!appDir.isValid() || logRows < 0 || messages < 0)
        return 1;
    g_appDirPath = appDir.path();
    QProcess writer;
    if (busyDisk) {
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-disk=") + appDir.path()});
        if (!writer.waitForStarted())
            return 1;
        std::printf("another program writes and syncs 4 MiB at a time beside the database\n");
    }
    // With the write-ahead log the application opens a project with.
    if (!MessageFixture::open() || !g_cppSQLite3DB.useWriteAheadLog())
        return 2;
    if (!fill(logRows, messages))
        return 3;

    PageLog log(QStringLiteral("Log"), QStringLiteral("Log"));
    PageMessage message(QStringLiteral("Message"), QStringLiteral("Message"));
    bool shown = true;
    if (logRows > 0 && only.contains(QLatin1String("entry"))) {
        shown &= measure("Log", log, logRows, [&log]() -> QPair<int, const QWidget *> {
            const QList<LogItem *> rows = log.logItems();
            return {rows.isEmpty() ? 0 : rows.last()->record().id, rows.isEmpty() ? nullptr : rows.last()};
        });
    }
    if (messages > 0 && only.contains(QLatin1String("entry"))) {
        shown &= measure("Message", message, messages, [&message]() -> QPair<int, const QWidget *> {
            const QList<MessageItem *> rows = message.messageItems();
            return {rows.isEmpty() ? 0 : rows.last()->record().id, rows.isEmpty() ? nullptr : rows.last()};
        });
    }
    if (messages > 0 && only.contains(QLatin1String("export"))) {
        measureSaveDialog(message, appDir.path());
        shown &= measureExport("Message", message, appDir.path());
    }
    if (logRows > 0 && only.contains(QLatin1String("export")))
        shown &= measureExport("Log", log, appDir.path());
    if (logRows > 0 && only.contains(QLatin1String("delete")))
        shown &= measureDeletes("Log", log, logRows, messages, true, replyMs);
    if (messages > 0 && only.contains(QLatin1String("delete")))
        shown &= measureDeletes("Message", message, logRows, messages, false, replyMs);
    g_cppSQLite3DB.close();
    // End must reach the oldest row on a list of any length, each export succeed and each deletion be right.
    return shown ? 0 : 4;
}
