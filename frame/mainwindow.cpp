#include "frame/mainwindow.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/globals.h"
#include "core/hostaddress.h"
#include "core/logthrottle.h"
#include "core/opcodes.h"
#include "core/panelcommands.h"
#include "frame/dialoglook.h"
#include "frame/doubletapguard.h"
#include "frame/menubar.h"
#include "frame/messagebar.h"
#include "frame/mydialog.h"
#include "frame/netstyle.h"
#include "frame/networkstyledlg.h"
#include "frame/projectselectdlg.h"
#include "frame/serverlogin.h"
#include "frame/snackbarfeed.h"
#include "frame/zelmessagebox.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialsnackbar.h"
#include "storage/cppsqlite3db.h"
#include "storage/messagelog.h"
#include "storage/messagenames.h"
#include "storage/panelmessages.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "storage/replytransaction.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace {
PageTable s_pageTable;
int s_loginIntervalMs = 1000;
// Login frames sent before the login counts as failed.
constexpr int kLoginAttempts = 10;
const char kNetworkTypeKey[] = "network_type";
std::function<qint64()> s_switchClock;

// A service message is written once its switch has kept its state this long.
constexpr qint64 kSwitchSettleSeconds = 20;

qint64 switchClockNow()
{
    return s_switchClock ? s_switchClock() : QDateTime::currentSecsSinceEpoch();
}

PageConstructor constructorOf(PageId id)
{
    for (const PageRow &row : qAsConst(s_pageTable)) {
        if (row.id == id)
            return row.create;
    }
    return nullptr;
}
} // namespace

void MainWindow::setPageTable(const PageTable &table)
{
    s_pageTable = table;
}

void MainWindow::setLoginInterval(int ms)
{
    s_loginIntervalMs = ms;
}

void MainWindow::setSwitchClock(std::function<qint64()> clock)
{
    s_switchClock = std::move(clock);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    m_snackbar = new QtMaterialSnackbar;

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(800, 600);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(central);
    setWindowTitle(tr("MainWindow"));

    m_snackbar->setParent(this);
    m_snackbarFeed = new SnackbarFeed(m_snackbar);
    fillPageBackground(this);

    m_menuBar = new MenuBar;
    connect(m_menuBar, &MenuBar::signalsProjectSetting, this, &MainWindow::slotsProjectSetting);
    connect(m_menuBar, &MenuBar::signalsNetworkSetting, this, &MainWindow::slotsNetworkSetting);

    m_pageContainer = new QtMaterialGroupBox(QString(), nullptr);
    BorderlessGroupBoxStyle::apply(m_pageContainer);
    m_canvas = new QtMaterialCanvas(this);
    m_canvas->setWidget(m_pageContainer);
    m_canvas->setWidgetResizable(true);
    m_messageBar = new MessageBar;

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_menuBar, 0, 0);
    grid->addWidget(m_canvas, 1, 0);
    grid->addWidget(m_messageBar, 2, 0);
    grid->setRowStretch(1, 1);
    central->setLayout(grid);

    connect(&m_loginTimer, &QTimer::timeout, this, &MainWindow::slotsConnectNetwork);
    m_switchTimer.setInterval(1000);
    connect(&m_switchTimer, &QTimer::timeout, this, &MainWindow::slotsUniversalSwitch);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation, this, &MainWindow::slotsInformation);
    // The texts of a page (its tiles' among them) end with it.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, m_snackbarFeed, &SnackbarFeed::clear);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &MainWindow::dataIsComming);
    // Closed after every other listener: the work a page runs on a thread of its
    // own (a deletion) has ended before the window writes what still waits.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsClosed, this, &MainWindow::close, Qt::QueuedConnection);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged, this, &MainWindow::slotsPageIdChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen, this, &MainWindow::slotsNetworkOpen);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState, this,
            &MainWindow::slotsNetworkConnectState);
    connect(&g_cppSQLite3DB, &CppSQLite3DB::signalsWriteRefused, this, &MainWindow::slotsWriteRefused);

    // Without a window manager the full-screen state alone leaves the window at its form size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    setWindowTitle(tr("VOQ"));
    initFirstPage();
    // Start-up found the project unwritable before there was a screen to say so.
    if (g_cppSQLite3DB.writeRefused())
        slotsWriteRefused();
}

MainWindow::~MainWindow()
{
    writeOutPendingMessages();
}

void MainWindow::initFirstPage()
{
    const QString home = pageIdText(PageId::Home);
    findOrCreatePage(home, home);
    emit g_broadcastSocket.signalsPageCurrent(home, home, QString(), QString());

    const QString project = currentProjectName();
    g_networkType = projectValue(project, QLatin1String(kNetworkTypeKey)).toInt();
    emit g_broadcastSocket.signalsProjectStateChanged(project);
    emit g_broadcastSocket.signalsNetworkStateChanged(false);
    emit g_broadcastSocket.signalsNetworkOpen();
    tickWhileMessagesWait();
}

MyDialog *MainWindow::findOrCreatePage(const QString &id, const QString &name)
{
    for (MyDialog *page : qAsConst(m_pages)) {
        if (page->pageId() == id) {
            page->setPageName(name);
            return page;
        }
    }

    PageId known;
    if (!findPageId(id, known))
        return nullptr;
    const PageConstructor create = constructorOf(known);
    if (!create)
        return nullptr;
    MyDialog *page = nullptr;
    {
        // A page that runs the event loop while it is built must not see a
        // second request build it again.
        QScopedValueRollback<bool> opening(m_openingPage, true);
        page = create(pageIdText(known), name);
    }
    if (!page)
        return nullptr;

    m_pages << page;
    if (!m_pageContainer->layout()) {
        auto *layout = new QVBoxLayout;
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pageContainer->setLayout(layout);
    }
    m_pageContainer->layout()->addWidget(page);
    return page;
}

bool MainWindow::canOpenPage(const QString &id) const
{
    for (MyDialog *page : qAsConst(m_pages)) {
        if (page->pageId() == id)
            return true;
    }
    PageId known;
    return findPageId(id, known) && constructorOf(known);
}

void MainWindow::slotsPageIdChanged(QString id, QString name, QString prm1, QString prm2)
{
    if (m_openingPage) {
        qDebug() << "Page request refused while another page opens:" << id;
        return;
    }
    // Taken before an unlock or a page's build runs the event loop.
    const quint64 tap = DoubleTapGuard::tapInHand();
    // Not every page exists yet, and some ids never will: the screen stays as it is.
    if (!canOpenPage(id)) {
        qDebug() << "No page for" << id << "- the shown page stays";
        return;
    }
    {
        QScopedValueRollback<bool> opening(m_openingPage, true);
        // The settings stay out of reach while locked, whoever asks for them.
        if (isLockedPage(id) && !m_menuBar->unlockSettings())
            return;
        if (!findOrCreatePage(id, name)) {
            qDebug() << "Page" << id << "was not built - the shown page stays";
            return;
        }
    }

    emit g_broadcastSocket.signalsPageCurrent(id, name, prm1, prm2);
    const bool home = id == pageIdText(PageId::Home);
    m_menuBar->setHomeLayout(home);
    if (m_messageBar)
        m_messageBar->setVisible(home);

    // A page hears it is left while it is still visible, before the next is shown.
    for (MyDialog *page : qAsConst(m_pages)) {
        const bool wanted = page->pageId() == id;
        if (page->isVisible() && !wanted)
            emit g_broadcastSocket.signalsPageLeave(page->pageId());
        page->setVisible(wanted);
    }
    // What lay under the finger is gone: the same double tap's second press must not act on the new page.
    DoubleTapGuard::pageChanged(tap);
    emit g_broadcastSocket.signalsStopRefresh(false);
    emit g_broadcastSocket.signalsPageEnter(prm1, prm2);
}

void MainWindow::slotsInformation(QString info)
{
    if (isVisible())
        m_snackbarFeed->addMessage(info);
}

void MainWindow::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0)
        return;
    quint8 buffer[BusFrame::kBufferSize] = {};
    const qlonglong length = qMin<qlonglong>(recvLength, sizeof(buffer));
    std::memcpy(buffer, recvBuff, size_t(length));
    if (BroadcastSocket::isPacketForMe(buffer, length))
        handleBusPacket(buffer, length);
    else if (BroadcastSocket::isCloudFrameValid(buffer, length))
        handleCloudFrame(buffer, length);
}

void MainWindow::handleBusPacket(const quint8 *buffer, qlonglong)
{
    if (BusFrame::readU16(buffer + 21) != Opcode::UniversalSwitch)
        return;
    // Content bytes beyond the packet's own length are its CRC, not data.
    const int contentLength = buffer[16] - 11;
    if (contentLength < 1)
        return;
    const quint8 switchNo = buffer[25];
    const quint8 state = contentLength >= 2 && buffer[26] != 0 ? 1 : 0;
    // Every panel is answered at once, configured or not.
    answerUniversalSwitch(switchNo, state);
    onUniversalSwitch(buffer[17], buffer[18], switchNo, state);
}

void MainWindow::handleCloudFrame(const quint8 *buffer, qlonglong length)
{
    ServerLoginReply reply;
    if (!readServerLoginReply(buffer, length, reply))
        return;
    // Only the answer to the login running now, of its own kind, from the peer
    // the frames went to: anyone else's CC CC frame must not log us in or out.
    if (!m_loginTimer.isActive() || reply.command != loginReplyCommand(g_networkType)
        || !g_broadcastSocket.deliveringFromPeer()) {
        // Anyone on the LAN may flood us with these: one line a second at most.
        static LogThrottle ignoredAnswers;
        qint64 held = 0;
        if (ignoredAnswers.pass(held))
            qDebug().noquote() << QStringLiteral("Login answer %1 ignored: not from the peer of a login of its kind that runs%2")
                                      .arg(reply.command, 4, 16, QLatin1Char('0'))
                                      .arg(held > 0 ? QStringLiteral(" (%1 more since the last such line)").arg(held) : QString());
        return;
    }
    m_loginTimer.stop();
    emit g_broadcastSocket.signalsNetworkConnectState(reply.success, reply.text);
}

void MainWindow::slotsConnectNetwork()
{
    if (m_loginAttempts >= kLoginAttempts) {
        m_loginTimer.stop();
        if (g_networkType == NetStyleCloudServer)
            emit g_broadcastSocket.signalsNetworkConnectState(false, tr("Failed to connect cloud server"));
        else if (g_networkType == NetStyleDnsServer)
            emit g_broadcastSocket.signalsNetworkConnectState(false, tr("Failed To connect dns server"));
        return;
    }

    QByteArray frame;
    switch (g_networkType) {
    case NetStyleLocalNetwork:
        m_loginTimer.stop();
        emit g_broadcastSocket.signalsNetworkConnectState(true, tr("Success"));
        break;
    case NetStyleCloudServer:
        frame = buildCloudLoginFrame(g_networkPassword, g_ipPortMac, g_subId, g_devId, loginMachineId());
        break;
    case NetStyleDnsServer:
        frame = buildDnsLoginFrame(g_networkPassword, g_ipPortMac);
        break;
    default:
        break;
    }
    // The frame carries the gateway password: it is sent, never logged.
    if (!frame.isEmpty())
        g_broadcastSocket.sendRaw(reinterpret_cast<const quint8 *>(frame.constData()), frame.size());
    ++m_loginAttempts;
}

void MainWindow::onUniversalSwitch(quint8 subnet, quint8 device, quint8 switchNo, quint8 state)
{
    universalSwitchMessage record;
    record.time = switchClockNow();
    record.subnet_id = subnet;
    record.device_id = device;
    if (!findPanel(subnet, device, record.panel_id, record.room_id))
        return;
    if (!findSwitchMessage(switchNo, record.message_id, record.message_type))
        return;
    record.switch_no = switchNo;
    record.switch_state = state != 0 ? 1 : 0;

    if (record.message_type == 1) {
        writeMessage(record);
        return;
    }

    record.message_status = record.switch_state == 0 ? 1 : 0;
    for (universalSwitchMessage &queued : m_pendingSwitchMessages) {
        if (queued.subnet_id != record.subnet_id || queued.device_id != record.device_id
            || queued.switch_no != record.switch_no)
            continue;
        // The same state again keeps the queued time, so its 20 s keep running.
        if (queued.switch_state != record.switch_state)
            queued = record;
        return;
    }
    m_pendingSwitchMessages.append(record);
    tickWhileMessagesWait();
}

void MainWindow::slotsUniversalSwitch()
{
    retryUnwrittenMessages();
    const qint64 now = switchClockNow();
    for (int i = 0; i < m_pendingSwitchMessages.size();) {
        if (now - m_pendingSwitchMessages.at(i).time < kSwitchSettleSeconds) {
            ++i;
            continue;
        }
        writeMessage(m_pendingSwitchMessages.takeAt(i));
        i = 0;
    }
    tickWhileMessagesWait();
}

void MainWindow::tickWhileMessagesWait()
{
    // Nothing waiting: the idle screen must not wake every second.
    if (m_pendingSwitchMessages.isEmpty() && m_unwrittenSwitchMessages.isEmpty())
        m_switchTimer.stop();
    else if (!m_switchTimer.isActive())
        m_switchTimer.start();
}

bool MainWindow::insertSwitchMessage(universalSwitchMessage &record, bool firstTry)
{
    const int id = insertMessageLog(record.message_id, record.message_type, record.panel_id, record.room_id,
                                    messageTimeText(record.time));
    if (id == 0)
        return false;
    record.log_id = id;
    record.message_status = 0;
    announceWhenStored(record, firstTry);
    return true;
}

void MainWindow::announceWhenStored(const universalSwitchMessage &record, bool firstTry)
{
    // Inside a read batch the row is in the file only once the batch commits: the
    // bar and the alarm dialog must not show a row that its commit lost.
    const QPointer<MainWindow> window = this;
    const bool announce = !m_storingReadPresses;
    ReplyTransaction::whenSettled([window, record, firstTry, announce](bool stored) {
        if (stored) {
            if (announce)
                emit g_broadcastSocket.signalsAppendMessage(record);
        } else if (window) {
            window->keepUnwritten(record, firstTry);
        }
    });
}

bool MainWindow::writeSwitchMessage(universalSwitchMessage &record, bool firstTry)
{
    bool found = false;
    messageRecord row;
    if (!newestMessageLogOfDay(record.message_id, record.message_type, record.panel_id, record.room_id,
                               messageDayText(record.time), found, row))
        return false;

    // The day's newest row, while nobody has taken it up, follows the switch.
    if (found && (row.message_status == 0 || row.message_status == 1)) {
        if (!updateMessageLogReceipt(row.id, record.message_status, messageTimeText(record.time)))
            return false;
        record.log_id = row.id;
        announceWhenStored(record, firstTry);
        return true;
    }
    // A switch turned off with nothing open to cancel leaves no row.
    if (record.switch_state == 0)
        return true;
    return insertSwitchMessage(record, firstTry);
}

void MainWindow::writeMessage(universalSwitchMessage record, bool firstTry)
{
    // A message a read batch brings shares the batch's commit; one written by the
    // timer or at the close has a transaction of its own.
    const ReplyTransaction reply;
    if (!(record.message_type == 1 ? insertSwitchMessage(record, firstTry) : writeSwitchMessage(record, firstTry)))
        keepUnwritten(record, firstTry);
}

void MainWindow::keepUnwritten(const universalSwitchMessage &record, bool firstTry)
{
    if (firstTry) {
        qWarning() << "Panel message not logged yet, tried again every second; switch" << record.switch_no;
        // Unlogged, an alarm reaches neither the bar nor its dialog: the user hears of it here.
        if (record.message_type == 1) {
            messageRecord row;
            row.message_id = record.message_id;
            row.message_type = record.message_type;
            row.panel_id = record.panel_id;
            row.room_id = record.room_id;
            const MessageNames names = lookUpMessageNames(row);
            emit g_broadcastSocket.signalsInformation(
                names.defined ? tr("Alarm %1 in %2 could not be logged!").arg(names.messageName, names.roomText)
                              : tr("The alarm of switch %1 could not be logged!").arg(record.switch_no));
        }
    }
    m_unwrittenSwitchMessages.append(record);
    tickWhileMessagesWait();
}

void MainWindow::retryUnwrittenMessages()
{
    const QList<universalSwitchMessage> unwritten = m_unwrittenSwitchMessages;
    m_unwrittenSwitchMessages.clear();
    for (const universalSwitchMessage &record : unwritten)
        writeMessage(record, false);
}

void MainWindow::writeOutPendingMessages()
{
    // A press must not vanish with the application: what still waits is written now,
    // the presses the bus link had read and not delivered when it stopped among them.
    // Those are stored and not announced: the window is going, and a faulty panel's
    // flood left thousands, each a row of the bar, the alarm dialog and a sound, which
    // held the end for seconds.
    {
        const QScopedValueRollback<bool> storing(m_storingReadPresses, true);
        g_broadcastSocket.deliverReadPanelFrames();
    }
    retryUnwrittenMessages();
    while (!m_pendingSwitchMessages.isEmpty())
        writeMessage(m_pendingSwitchMessages.takeFirst());
    for (const universalSwitchMessage &record : qAsConst(m_unwrittenSwitchMessages))
        qWarning() << "Panel message lost, the database refused it; switch" << record.switch_no;
    m_unwrittenSwitchMessages.clear();
    m_switchTimer.stop();
}

void MainWindow::slotsNetworkSetting()
{
    NetworkStyleDlg dialog;
    dialog.netStyle = NetStyle(g_networkType);
    dialog.loadItems();
    if (dialog.exec() != QDialog::Accepted || int(dialog.netStyle) == g_networkType)
        return;
    g_networkType = dialog.netStyle;
    if (!setProjectValue(currentProjectName(), QLatin1String(kNetworkTypeKey), QString::number(g_networkType)))
        emit g_broadcastSocket.signalsInformation(
            tr("The project list could not be written: the network style is not kept for the next start!"));
    emit g_broadcastSocket.signalsNetworkStateChanged(false);
    emit g_broadcastSocket.signalsNetworkOpen();
}

void MainWindow::slotsProjectSetting(QString projectName)
{
    ProjectSelectDlg dialog;
    dialog.projectName = projectName;
    dialog.loadProjects();
    if (dialog.exec() != QDialog::Accepted || dialog.projectName == projectName)
        return;
    // The switch announces the project and reopens the link itself. The box
    // only tells the user what became of a file that was no project database.
    const bool switched = switchProject(dialog.projectName, [](const QString &text) {
        ZELMessageBox box(text, 600, 260, MessageBoxOk);
        box.exec();
    });
    if (!switched)
        qWarning() << "Project not opened:" << dialog.projectName;
}

void MainWindow::slotsNetworkOpen()
{
    m_loginTimer.stop();
    refreshHostIp();
    // A link that cannot open has told why already; no login is tried then.
    if (!g_broadcastSocket.openNetwork())
        return;
    m_loginAttempts = 0;
    m_loginTimer.start(s_loginIntervalMs);
}

void MainWindow::slotsNetworkConnectState(bool loginSuccess, QString msg)
{
    emit g_broadcastSocket.signalsNetworkStateChanged(loginSuccess);
    if (!loginSuccess)
        emit g_broadcastSocket.signalsInformation(msg);
}

void MainWindow::slotsWriteRefused()
{
    emit g_broadcastSocket.signalsInformation(
        tr("The project cannot be saved: its folder was moved or removed, is read-only, or its disk is full!"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_loginTimer.stop();
    m_switchTimer.stop();
    writeOutPendingMessages();
    QMainWindow::closeEvent(event);
}
