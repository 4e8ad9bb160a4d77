// Shows the main window with panel messages in its message bar, the alarm
// dialog they bring up, the message dialog and room tiles with their pending
// messages, saving a screenshot of the screen for each:
// message_gallery <output folder> (run under Xvfb at 1920x1080).
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "energy_logs_messages/messagedialogsetup.h"
#include "energy_logs_messages/messagedlg.h"
#include "frame/alarmqueuedialog.h"
#include "frame/dialoglook.h"
#include "frame/mainwindow.h"
#include "frame/manageritem.h"
#include "frame/messagebar.h"
#include "frame/mydialog.h"
#include "storage/messagelog.h"
#include "storage/projectlist.h"
#include "tests/support/messagefixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Set once in main, before the event loop starts, and read by each screenshot step that the timers
// run later.
QString g_output;

// Room tiles as the Home page's room strip shows them.
class RoomsPage : public MyDialog
{
public:
    RoomsPage(const QString &id, const QString &name, QWidget *parent)
        : MyDialog(id, name, parent)
    {
        auto *grid = new QGridLayout(this);
        grid->setSpacing(20);
        grid->addWidget(new ManagerItem(ManagerItemRoom, 1, QStringLiteral("Lounge"), QStringLiteral("room_1"), false,
                                        cardColor(), 300, 160),
                        0, 0);
        grid->addWidget(new ManagerItem(ManagerItemRoom, 2, QStringLiteral("Kitchen"), QStringLiteral("room_2"), false,
                                        cardColor(), 300, 160),
                        0, 1);
        grid->addWidget(new ManagerItem(ManagerItemPanel, 1, QStringLiteral("Lounge Panel"), QString(), true,
                                        dialogColor(), 192, 192),
                        0, 2);
        grid->addWidget(new ManagerItem(ManagerItemAdd, 0, QString(), QString(), false, cardColor(), 192, 192), 0, 3);
        // Column 4 and row 1 hold no tile; they take the spare space, so the tiles stay together
        // at the top left.
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(1, 1);
    }
};

// The room follows from the type: type 1 gives room 1, any other gives room 2. This agrees with
// the rows main inserts, where row 1 is type 1 in room 1 and rows 2 and 3 are type 0 in room 2.
universalSwitchMessage announcement(int logId, int type)
{
    universalSwitchMessage msg;
    msg.log_id = logId;
    msg.message_type = type;
    msg.room_id = type == 1 ? 1 : 2;
    return msg;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir appDir;
    // Set before the project file and the database are created, so that the run works in a
    // temporary folder that is removed when main returns.
    g_appDirPath = appDir.path();
    QDir().mkpath(g_appDirPath + QStringLiteral("/database"));
    createProjectXml();
    MessageFixture::open();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Rows 1 and 2 have status 0 and no deal time; row 3 has status 3, a remark and a deal time.
    // The ids are the ones announced below.
    MessageFixture::run(QStringLiteral(
        "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time,"
        "message_log_remark,deal_time) values(1,1,1,0,1,1,'%1 09:12:44','',''),(2,2,0,0,2,2,'%1 09:13:02','',''),"
        "(3,2,0,3,2,2,'%1 08:01:13','towels brought','%1 08:20:00');").arg(today));

    MessageBar::setSoundOutput([] { return false; }, nullptr);
    registerMessageDialogs();
    MainWindow::setPageTable({{PageId::Home, &createPage<RoomsPage>}});
    MainWindow window;
    // Runs only once app.exec() is processing events. The reference captures stay valid because
    // window lives in main until that call returns.
    QTimer::singleShot(500, [&]() {
        emit g_broadcastSocket.signalsAppendMessage(announcement(2, 0));
        emit g_broadcastSocket.signalsAppendMessage(announcement(3, 0));
        emit g_broadcastSocket.signalsAppendMessage(announcement(1, 1));
        QTimer::singleShot(3500, [&]() {
            saveScreenshot(g_output, QStringLiteral("alarm"));
            // Hidden first, so that the next picture shows the window without the dialog over it.
            window.messageBar()->alarmDialog()->hide();
            saveScreenshot(g_output, QStringLiteral("home"));
            MessageDlg dialog;
            messageRecord record;
            readMessageLog(2, record);
            dialog.record = record;
            dialog.initDlgCtrl();
            // Must be started before exec(), which blocks here: the dialog's own event loop fires
            // the timer, and reject() then lets exec() return.
            QTimer::singleShot(700, &dialog, [&dialog]() {
                saveScreenshot(g_output, QStringLiteral("message"));
                dialog.reject();
            });
            dialog.exec();
            // By Qt's default, closing the last visible window quits the application, which ends
            // app.exec().
            window.close();
        });
    });
    return app.exec();
}
