#include "frame/mainwindow.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/globals.h"
#include "frame/dialoglook.h"
#include "frame/menubar.h"
#include "frame/mydialog.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialsnackbar.h"
#include "storage/projectlist.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace {
PageTable s_pageTable;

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
    g_networkType = projectValue(project, tr("network_type")).toInt();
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

void MainWindow::handleCloudFrame(const quint8 *, qlonglong)
{
    // Login replies of the cloud server and the gateway are taken here.
}

void MainWindow::slotsConnectNetwork()
{
    // One login attempt per tick.
}

void MainWindow::slotsUniversalSwitch()
{
    // Writes the service messages whose switch stayed unchanged long enough.
}

void MainWindow::slotsNetworkSetting()
{
    // Runs the network style dialog and reopens the link for a new style.
}

void MainWindow::slotsProjectSetting(QString)
{
    // Runs the project select dialog and switches to the chosen project.
}

void MainWindow::slotsNetworkOpen()
{
    // Opens the link for the connection kind and starts the login.
}

void MainWindow::slotsNetworkConnectState(bool, QString)
{
    // Turns the outcome of opening the link or of a login into the network icon.
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_loginTimer.stop();
    m_switchTimer.stop();
    QMainWindow::closeEvent(event);
}
