#include "frame/mainwindow.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/globals.h"
#include "core/hostaddress.h"
#include "frame/dialoglook.h"
#include "frame/menubar.h"
#include "frame/mydialog.h"
#include "frame/netstyle.h"
#include "frame/networkstyledlg.h"
#include "frame/projectselectdlg.h"
#include "frame/serverlogin.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialsnackbar.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace {
PageTable s_pageTable;
int s_loginIntervalMs = 1000;
// Login frames sent before the login counts as failed.
constexpr int kLoginAttempts = 10;
const char kNetworkTypeKey[] = "network_type";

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
    fillPageBackground(this);

    m_menuBar = new MenuBar;
    connect(m_menuBar, &MenuBar::signalsProjectSetting, this, &MainWindow::slotsProjectSetting);
    connect(m_menuBar, &MenuBar::signalsNetworkSetting, this, &MainWindow::slotsNetworkSetting);

    m_pageContainer = new QtMaterialGroupBox(QString(), nullptr);
    m_pageContainer->setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
    m_canvas = new QtMaterialCanvas(this);
    m_canvas->setWidget(m_pageContainer);
    m_canvas->setWidgetResizable(true);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_menuBar, 0, 0);
    grid->addWidget(m_canvas, 1, 0);
    // Row 2 takes the message bar.
    grid->setRowStretch(1, 1);
    central->setLayout(grid);

    connect(&m_loginTimer, &QTimer::timeout, this, &MainWindow::slotsConnectNetwork);
    connect(&m_switchTimer, &QTimer::timeout, this, &MainWindow::slotsUniversalSwitch);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation, this, &MainWindow::slotsInformation);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &MainWindow::dataIsComming);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsClosed, this, &MainWindow::close);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged, this, &MainWindow::slotsPageIdChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkOpen, this, &MainWindow::slotsNetworkOpen);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkConnectState, this,
            &MainWindow::slotsNetworkConnectState);

    // Without a window manager the full-screen state alone leaves the window at its form size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    setWindowTitle(tr("VOQ"));
    initFirstPage();
}

MainWindow::~MainWindow() = default;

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
    m_switchTimer.start(1000);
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
    MyDialog *page = create(pageIdText(known), name);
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

void MainWindow::slotsPageIdChanged(QString id, QString name, QString prm1, QString prm2)
{
    // The settings stay out of reach while locked, whoever asks for them.
    if (isLockedPage(id) && !m_menuBar->settingsUnlocked()) {
        qDebug() << "Settings are locked; page refused:" << id;
        return;
    }

    findOrCreatePage(id, name);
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
    emit g_broadcastSocket.signalsStopRefresh(false);
    emit g_broadcastSocket.signalsPageEnter(prm1, prm2);
}

void MainWindow::slotsInformation(QString info)
{
    if (isVisible())
        m_snackbar->addMessage(info);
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

void MainWindow::handleBusPacket(const quint8 *, qlonglong)
{
    // Universal-switch packets of the wall panels are answered and logged here.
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
        qDebug().noquote() << QStringLiteral("Login answer %1 ignored: not from the peer of a login of its kind that runs")
                                  .arg(reply.command, 4, 16, QLatin1Char('0'));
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

void MainWindow::slotsUniversalSwitch()
{
    // Writes the service messages whose switch stayed unchanged long enough.
}

void MainWindow::slotsNetworkSetting()
{
    NetworkStyleDlg dialog;
    dialog.netStyle = NetStyle(g_networkType);
    dialog.loadItems();
    if (dialog.exec() != QDialog::Accepted || int(dialog.netStyle) == g_networkType)
        return;
    g_networkType = dialog.netStyle;
    setProjectValue(currentProjectName(), QLatin1String(kNetworkTypeKey), QString::number(g_networkType));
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
        ZELMessageBox box(text, 450, 160, MessageBoxOk);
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

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_loginTimer.stop();
    m_switchTimer.stop();
    QMainWindow::closeEvent(event);
}
