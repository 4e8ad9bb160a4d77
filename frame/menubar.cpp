/*
 * Builds the window's top bar and keeps the page history behind its Back button. A press does not
 * switch pages itself: it sends a request over the broadcast socket, and only when
 * slotsPageCurrent hears which page is current do the title, m_current and the history change.
 * Back therefore reads the history and leaves it to that later report to shorten it. The settings
 * are guarded by a timed unlock, whose end also takes the locked pages out of the history.
 */
#include "frame/menubar.h"

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/pageids.h"
#include "frame/unlockdlg.h"
#include "material/elidedcaption.h"
#include "material/elidinglabel.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtheme.h"
#include "storage/roomrows.h"

#include <QGridLayout>
#include <QPixmap>

namespace {
// 180000 ms are 3 minutes. The value is shared by all bars and read when an unlock starts, so a
// change does not affect an unlock that is already running.
int s_unlockPeriodMs = 180000;
} // namespace

void MenuBar::setUnlockPeriod(int ms)
{
    s_unlockPeriodMs = ms;
}

MenuBar::MenuBar(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget fills itself with the palette's window colour only when this is on; without
    // it the black set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::black));
    setPalette(palette);

    m_projectIcon = createIconLabel(tr(":/myImages/png/icon-navigation-home.png"), tr("Project"));
    // The project's and the page's names are the user's: however long, the bar keeps to the window.
    m_projectName = new ElidingLabel(this);
    m_logo = createIconLabel(tr(":/myImages/png/ZEL Logo.png"),
                             tr("The best display effect is 1920*1080 resolution"));
    // Replaces the 24 by 24 size that createIconLabel has set, so it has to come after that call.
    m_logo->setFixedSize(44, 16);
    m_message = createIconLabel(tr(":/myImages/png/icon-navigation-bell.png"), tr("Message"));
    m_log = createIconLabel(tr(":/myImages/png/icon-system-log.png"), tr("Log"));
    m_back = createIconLabel(tr(":/myImages/png/icon-navigation-back.png"), tr("Back"));
    m_title = new ElidingLabel(this);
    m_home = createIconLabel(tr(":/myImages/png/icon-navigation-home.png"), tr("Home"));
    m_rooms = createIconLabel(tr(":/myImages/png/icon-navigation-rooms.png"), tr("Rooms"));
    m_network = createIconLabel(tr(":/myImages/png/network/icon-connection-localnetwork.png"), tr("Local Network"));
    m_setting = createIconLabel(tr(":/myImages/png/icon-remote-settings.png"), tr("Setting"));
    m_exit = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")),
                                      this);
    m_exit->setIconSize(QSize(24, 24));
    m_exit->setColor(Qt::white);
    m_exit->setToolTip(tr("Exit"));

    m_projectIcon->setObjectName(QStringLiteral("project"));
    m_projectName->setObjectName(QStringLiteral("projectName"));
    m_message->setObjectName(QStringLiteral("message"));
    m_log->setObjectName(QStringLiteral("log"));
    m_back->setObjectName(QStringLiteral("back"));
    m_title->setObjectName(QStringLiteral("title"));
    m_home->setObjectName(QStringLiteral("home"));
    m_rooms->setObjectName(QStringLiteral("rooms"));
    m_network->setObjectName(QStringLiteral("network"));
    m_setting->setObjectName(QStringLiteral("setting"));
    m_exit->setObjectName(QStringLiteral("exit"));

    connect(m_projectIcon, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelProject_pressed);
    connect(m_projectName, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelProject_pressed);
    connect(m_message, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelMessage_pressed);
    connect(m_log, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelLog_pressed);
    connect(m_back, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelBack_pressed);
    // The title works as a second, wider Back button.
    connect(m_title, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelBack_pressed);
    connect(m_home, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelHome_pressed);
    connect(m_rooms, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelRooms_pressed);
    connect(m_network, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelNetwork_pressed);
    connect(m_setting, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelSetting_pressed);
    connect(m_exit, &QtMaterialIconButton::clicked, this, &MenuBar::pushButtonExit_clicked);

    // The bar starts in its Home form; setHomeLayout later swaps these four for their
    // counterparts.
    m_back->hide();
    m_title->hide();
    m_home->hide();
    m_rooms->hide();

    auto *left = new QGridLayout;
    left->setSpacing(20);
    // Widgets that replace each other share a cell, here and in the right-hand grid: project icon
    // and Back, project name and title, Message and Home, Log and Rooms. Just one of each pair may
    // be visible, or they would be drawn over each other.
    left->addWidget(m_projectIcon, 0, 0);
    left->addWidget(m_back, 0, 0);
    left->addWidget(m_projectName, 0, 1);
    left->addWidget(m_title, 0, 1);
    left->setColumnStretch(2, 1);
    left->setRowStretch(1, 1);

    auto *right = new QGridLayout;
    right->setSpacing(20);
    right->addWidget(m_message, 0, 0);
    right->addWidget(m_home, 0, 0);
    right->addWidget(m_log, 0, 1);
    right->addWidget(m_rooms, 0, 1);
    right->addWidget(m_network, 0, 2);
    right->addWidget(m_setting, 0, 3);
    right->addWidget(m_exit, 0, 4);
    right->setColumnStretch(5, 1);
    right->setRowStretch(1, 1);

    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(left, 0, 0, Qt::AlignLeft);
    outer->addWidget(m_logo, 0, 1, Qt::AlignCenter);
    outer->addLayout(right, 0, 2, Qt::AlignRight);
    // The middle column takes the spare width, which keeps the two button groups at the edges and
    // the logo between them.
    outer->setColumnStretch(1, 1);
    outer->setRowStretch(1, 1);

    setFixedHeight(30);

    connect(&m_unlockTimer, &QTimer::timeout, this, &MenuBar::slotsUnlock);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageCurrent, this, &MenuBar::slotsPageCurrent);
    // Back requested over the bus takes the same path as a press on the button.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageBack, this, &MenuBar::labelBack_pressed);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsProjectStateChanged, this,
            &MenuBar::slotsProjectStateChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsNetworkStateChanged, this,
            &MenuBar::slotsNetworkStateChanged);
}

MenuBar::~MenuBar() = default;

// The label is a child of the bar, which deletes it. Scaled contents fit a picture of any size
// into the 24 by 24 square.
QtMaterialLabel *MenuBar::createIconLabel(const QString &picture, const QString &toolTip)
{
    auto *label = new QtMaterialLabel(this);
    label->setFixedSize(24, 24);
    label->setScaledContents(true);
    setPicture(label, picture);
    label->setToolTip(toolTip);
    return label;
}

void MenuBar::setPicture(QtMaterialLabel *label, const QString &picture)
{
    label->setPixmap(QPixmap(picture));
    // Tests and tools read which picture a label shows.
    label->setProperty("picture", picture);
}

// Network, settings and exit are in neither list and so stay visible in both forms. The casts give
// each list one element type, without which the loop over it would not compile.
void MenuBar::setHomeLayout(bool home)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_projectIcon), static_cast<QWidget *>(m_projectName),
                            static_cast<QWidget *>(m_logo), static_cast<QWidget *>(m_message),
                            static_cast<QWidget *>(m_log)})
        widget->setVisible(home);
    for (QWidget *widget : {static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_home), static_cast<QWidget *>(m_rooms)})
        widget->setVisible(!home);
}

// The id is sent as the name too and both parameters are empty, so this suits only pages that can
// be opened without parameters.
void MenuBar::navigate(const QString &id)
{
    emit g_broadcastSocket.signalsPageIdChanged(id, id, QString(), QString());
}

// Gives -1 for a page that is not in the history. An id is listed at most once, because
// slotsPageCurrent overwrites a known entry instead of adding a second.
int MenuBar::indexOf(const QString &id) const
{
    for (int i = 0; i < m_history.size(); ++i) {
        if (m_history.at(i).id == id)
            return i;
    }
    return -1;
}

// Takes in the page that is now current. For the two room pages prm1 is read as the room's number.
void MenuBar::slotsPageCurrent(QString id, QString name, QString prm1, QString prm2)
{
    m_current = {id, name, prm1, prm2};
    // A room's page is named by its place: cut, the room's own name is what shows.
    const bool roomPage = id == pageIdText(PageId::OperateRoom) || id == pageIdText(PageId::OperateRoom3DView);
    const QStringList place = roomPage ? roomPlaceNames(prm1.toInt()) : QStringList();
    // The place names are used only if they join to exactly the given name; a page that reports a
    // different name is shown under that one.
    if (!place.isEmpty() && placeCaption(place) == name)
        m_title->setPlaceNames(place);
    else
        m_title->setText(name);

    const bool topLevel = id == pageIdText(PageId::Message) || id == pageIdText(PageId::Log)
        || id == pageIdText(PageId::Setting) || id == pageIdText(PageId::Rooms);
    if (topLevel) {
        // A top-level page starts the history again from Home.
        const int home = indexOf(pageIdText(PageId::Home));
        QList<PageEntry> history;
        if (home >= 0)
            history << m_history.at(home);
        // For example, Home, Rooms, OperateRoom followed by Log becomes Home, Log. If Home was
        // never recorded, the new page stands alone and Back has nowhere to go.
        history << m_current;
        m_history = history;
    } else {
        // A known entry is overwritten in its place so that it carries the latest name and
        // parameters. With Home, Setting, EditRoom, a report of Home finds index 0 and the loop
        // below cuts the list down to Home.
        const int known = indexOf(id);
        if (known >= 0)
            m_history[known] = m_current;
        else
            m_history << m_current;
        // Returning to a page already in the history drops what lay beyond it.
        const int at = indexOf(id);
        while (m_history.size() > at + 1)
            m_history.removeLast();
    }

    // Sent at every page report while that page is not in the history, not just once when it drops
    // out, so receivers must cope with repeats.
    if (indexOf(pageIdText(PageId::MoodsInformation)) < 0)
        emit g_broadcastSocket.signalsPageRemoveMoodsInformation();
}

void MenuBar::slotsProjectStateChanged(QString projectName)
{
    m_projectName->setText(projectName);
}

// The connection type is read from the global at this moment, so it has to be set before the
// signal is sent; changing it alone leaves the old icon in place.
void MenuBar::slotsNetworkStateChanged(bool loginSuccess)
{
    QString picture;
    QString toolTip;
    // Type 2 without a login, for instance, gives the plain DNS picture, and with a login its
    // active one. Values other than 1 and 2 count as the local network.
    switch (g_networkType) {
    case 1:
        picture = loginSuccess ? tr(":/myImages/png/network/icon-connection-cloudserver-active.png")
                               : tr(":/myImages/png/network/icon-connection-cloudserver.png");
        toolTip = tr("Cloud Server");
        break;
    case 2:
        picture = loginSuccess ? tr(":/myImages/png/network/icon-connection-dnsserver-active.png")
                               : tr(":/myImages/png/network/icon-connection-dnsserver.png");
        toolTip = tr("DNS Server");
        break;
    default:
        picture = loginSuccess ? tr(":/myImages/png/network/icon-connection-localnetwork-active.png")
                               : tr(":/myImages/png/network/icon-connection-localnetwork.png");
        toolTip = tr("Local Network");
        break;
    }
    setPicture(m_network, picture);
    m_network->setToolTip(toolTip);
}

// Ends the unlock, despite its name: it runs when the period is over and locks the settings again.
void MenuBar::slotsUnlock()
{
    // A QTimer repeats unless told otherwise, so it is stopped until the next unlock.
    m_unlockTimer.stop();
    m_unlocked = false;

    // Back must not lead into the settings again once they are locked.
    QList<PageEntry> history;
    for (const PageEntry &entry : qAsConst(m_history)) {
        if (!isLockedPage(entry.id))
            history << entry;
    }
    // The history is replaced before Home is requested below, so the locked pages are already gone
    // when that request is handled.
    m_history = history;
    // An open settings page is left as soon as the unlock runs out.
    if (isLockedPage(m_current.id))
        labelHome_pressed();
}

void MenuBar::labelProject_pressed()
{
    emit signalsProjectSetting(m_projectName->text());
}

void MenuBar::labelMessage_pressed()
{
    navigate(pageIdText(PageId::Message));
}

void MenuBar::labelLog_pressed()
{
    navigate(pageIdText(PageId::Log));
}

void MenuBar::labelHome_pressed()
{
    navigate(pageIdText(PageId::Home));
}

void MenuBar::labelRooms_pressed()
{
    navigate(pageIdText(PageId::Rooms));
}

void MenuBar::labelNetwork_pressed()
{
    emit signalsNetworkSetting();
}

void MenuBar::labelBack_pressed()
{
    const int at = indexOf(m_current.id);
    // Covers both the first entry (0) and a current page that is not in the history (-1). With
    // Home, Setting, EditRoom and EditRoom current, the index is 2 and Setting is requested.
    if (at <= 0)
        return;
    // Back does not edit the history: the navigation it asks for cuts it.
    const PageEntry previous = m_history.at(at - 1);
    if (previous.id == pageIdText(PageId::EditRoom) || previous.id == pageIdText(PageId::OperateRoom)) {
        // "0": the page keeps its tabs and tiles instead of rebuilding them.
        emit g_broadcastSocket.signalsPageIdChanged(previous.id, previous.name, previous.prm1, tr("0"));
    } else {
        // Other pages get back the parameters they were last reported with.
        emit g_broadcastSocket.signalsPageIdChanged(previous.id, previous.name, previous.prm1, previous.prm2);
    }
}

// Asks for the unlock only if none is running. The period counts from the moment of unlocking:
// calls made while it runs return true without extending it.
bool MenuBar::unlockSettings()
{
    if (m_unlocked)
        return true;
    UnlockDlg dialog;
    // exec blocks this call but runs an event loop of its own, so timers and bus signals are still
    // handled while the dialog is open. A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_unlocked = true;
    m_unlockTimer.start(s_unlockPeriodMs);
    return true;
}

void MenuBar::labelSetting_pressed()
{
    // When the unlock is refused no request is sent, and the current page stays.
    if (unlockSettings())
        navigate(pageIdText(PageId::Setting));
}

void MenuBar::pushButtonExit_clicked()
{
    // The bar closes nothing itself; it only announces the wish on the bus.
    emit g_broadcastSocket.signalsClosed();
}
