// Entry to the Log and Message pages on long lists: the time from page entry
// until the list is laid out and painted, and the memory it takes. Log rows and
// messages come from the first and second arguments (100,000 and 10,000 by
// default); every row lies in the range an entry shows. A plain program, run by
// hand (QT_QPA_PLATFORM=offscreen or under Xvfb); not part of the tests.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/pagemessage.h"
#include "frame/mydialog.h"

#include "tests/support/messagefixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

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

// Page entry, then every event it left behind, then one paint of the page.
double enter(MyDialog &page)
{
    QElapsedTimer timer;
    timer.start();
    emit g_broadcastSocket.signalsPageEnter();
    bool settled = false;
    QTimer::singleShot(0, [&settled] { settled = true; });
    while (!settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    page.repaint();
    return timer.nsecsElapsed() / 1e6;
}

void measure(const char *name, MyDialog &page, int rows)
{
    page.resize(1920, 1000);
    page.show();
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS");
    const double first = enter(page);
    const long after = statusKb("VmRSS");
    const double again = enter(page);
    std::printf("%-8s %7d rows   entry %9.1f ms   again %9.1f ms   RSS +%6ld KB (peak %ld KB)\n", name, rows, first,
                again, after - before, statusKb("VmHWM"));
    std::fflush(stdout);
    page.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int logRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int messages = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    QTemporaryDir appDir;
    if (!appDir.isValid() || logRows < 0 || messages < 0)
        return 1;
    g_appDirPath = appDir.path();
    if (!MessageFixture::open())
        return 2;
    if (!fill(logRows, messages))
        return 3;

    if (logRows > 0) {
        PageLog log(QStringLiteral("Log"), QStringLiteral("Log"));
        measure("Log", log, logRows);
    }
    if (messages > 0) {
        PageMessage message(QStringLiteral("Message"), QStringLiteral("Message"));
        measure("Message", message, messages);
    }
    g_cppSQLite3DB.close();
    return 0;
}
