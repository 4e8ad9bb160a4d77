/*
 * Edits the current project's network settings and can read them from, or write them to, the
 * gateway module at the subnet and device in the fields. One exchange runs at a time, tracked in
 * m_exchange: a server step, then a domain step, which a write needs only for the Domain kind. A
 * timer repeats the current request while incoming packets pass through handlePacket to
 * handleReply, which moves on or ends the exchange. The project's row is stored when the module
 * has confirmed, or at once if the user declines to synchronise. The loading flag keeps changes
 * made by code from counting as choices.
 */
#include "settings/system/pagesettingnetwork.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/gatewaycommands.h"
#include "core/globals.h"
#include "core/opcodes.h"
#include "frame/pageids.h"
#include "frame/unlockdlg.h"
#include "frame/zelmessagebox.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qprogressindicator.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialtheme.h"
#include "frame/digitfield.h"
#include "storage/databasestartup.h"
#include "storage/networkrows.h"
#include "storage/projectlist.h"
#include "storage/projectswitch.h"
#include "storage/weatherrows.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Time between two tries. A new value counts from the next exchange, as a running timer keeps its
// interval.
int s_exchangePeriodMs = 2000;
// Tries after which a read or a write reports its time-out.
constexpr int kReadTries = 2;
// A try is refused once m_tries exceeds the limit, so the server step sends 3 requests in a read
// and 10 in a write. At 2000 ms a silent module is therefore reported after 6 seconds for a read
// and 20 for a write.
constexpr int kWriteTries = 9;
constexpr int kDomainBytes = 48;

// Created without a parent; adding it to the outer grid hands over the ownership.
QGridLayout *innerGrid()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    return grid;
}

} // namespace

PageSettingNetwork::PageSettingNetwork(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_project = new QtMaterialComboBox(this);
    m_subnet = new QtMaterialLineEdit(this);
    makeDigitField(m_subnet, kLargestBusAddress);
    m_device = new QtMaterialLineEdit(this);
    makeDigitField(m_device, kLargestBusAddress);
    m_mac = new QtMaterialComboBox(this);
    m_mac->setEditable(true);
    m_mac->setInsertPolicy(QComboBox::NoInsert);
    // Eight groups of two hex digits. The lower-case h makes a digit optional, so a half-filled
    // address can stand in the field and isValidMac has to look at it before saving.
    m_mac->lineEdit()->setInputMask(QStringLiteral("hh-hh-hh-hh-hh-hh-hh-hh"));
    m_password = new QtMaterialLineEdit(this);
    // Only ever dots, also after the module has told its password.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(4);
    m_disable = new QtMaterialRadioButton(tr("Disable"), this);
    m_serverIp = new QtMaterialRadioButton(tr("Server IP"), this);
    m_domainKind = new QtMaterialRadioButton(tr("Domain"), this);
    m_kinds = new QButtonGroup(this);
    // The ids are the numbers serverKind returns, and the group keeps the three buttons exclusive.
    m_kinds->addButton(m_disable, 0);
    m_kinds->addButton(m_serverIp, 1);
    m_kinds->addButton(m_domainKind, 2);
    m_disable->setChecked(true);
    m_server = new QtMaterialComboBox(this);
    m_server->setEditable(true);
    m_server->setInsertPolicy(QComboBox::NoInsert);
    // Holds typed text to four numbers of 0 to 255 with dots between. The line edit is the
    // validator's parent and deletes it.
    m_server->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                          "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b")),
        m_server->lineEdit()));
    m_server->setEnabled(false);
    m_domain = new QtMaterialComboBox(this);
    m_domain->setEditable(true);
    m_domain->setInsertPolicy(QComboBox::NoInsert);
    m_domain->lineEdit()->setMaxLength(kDomainBytes);
    m_domain->setEnabled(false);
    m_domain->hide();
    m_domainName = new QtMaterialLineEdit(this);
    m_host = new QtMaterialComboBox(this);

    m_search = new QtMaterialLabel(this);
    m_search->setFixedSize(32, 32);
    m_search->setScaledContents(true);
    m_search->setPixmap(QPixmap(tr(":/myImages/png/icon-search.png")));
    // Greyed out while locked, against its own window colour rather than the page's.
    m_search->setPalette(BorderlessGroupBoxStyle::ownPalette(m_search));
    m_search->setToolTip(tr("Enable device join,you need to press the PRG button on the module for 7 seconds to "
                            "allow the new network setting to be saved by the software!"));
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);

    m_spinner = new QProgressIndicator(this);
    m_spinner->setColor(Qt::green);

    // The two lists differ in what happens to the unlocking press: a field receives it, an action
    // does not. A new control must be in one of them, or the lock will not cover it.
    m_fields = {m_project, m_subnet, m_device, m_mac, m_password, m_server, m_domain, m_domainName, m_host};
    m_actions = {m_disable, m_serverIp, m_domainKind, m_search, m_save};
    for (QWidget *control : qAsConst(m_fields))
        control->installEventFilter(this);
    for (QWidget *control : qAsConst(m_actions))
        control->installEventFilter(this);

    // The caption takes the free width; the search icon and Save sit together at the right.
    auto *title = new QHBoxLayout;
    title->setSpacing(20);
    title->addWidget(new QtMaterialLabel(tr("Project Network Options"), this));
    title->addStretch(1);
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    title->addWidget(m_search);
    title->addWidget(m_save);

    auto *address = innerGrid();
    address->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 0, 0);
    address->addWidget(new QtMaterialLabel(tr("Device ID"), this), 0, 1);
    address->addWidget(m_subnet, 1, 0);
    address->addWidget(m_device, 1, 1);
    address->setRowStretch(2, 1);

    auto *kinds = innerGrid();
    kinds->addWidget(m_disable, 0, 0);
    kinds->addWidget(m_serverIp, 0, 1);
    kinds->addWidget(m_domainKind, 0, 2);
    kinds->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addLayout(title, 0, 0);
    grid->addWidget(new QtMaterialLabel(tr("Project Name"), this), 1, 0);
    grid->addWidget(m_project, 2, 0);
    grid->addLayout(address, 3, 0);
    grid->addWidget(new QtMaterialLabel(tr("MAC Address"), this), 4, 0);
    grid->addWidget(m_mac, 5, 0);
    grid->addWidget(new QtMaterialLabel(tr("Password"), this), 6, 0);
    grid->addWidget(m_password, 7, 0);
    grid->addLayout(kinds, 8, 0);
    // Server and domain box share row 9; applyServerKind shows the one that fits the chosen kind.
    grid->addWidget(m_server, 9, 0);
    grid->addWidget(m_domain, 9, 0);
    grid->addWidget(new QtMaterialLabel(tr("Domain Name(By Router)"), this), 10, 0);
    grid->addWidget(m_domainName, 11, 0);
    grid->addWidget(new QtMaterialLabel(tr("Host Address"), this), 12, 0);
    grid->addWidget(m_host, 13, 0);
    grid->setRowStretch(14, 1);
    setLayout(grid);

    // The default coarse timer may be off by 5 percent of the interval.
    m_readTimer.setTimerType(Qt::PreciseTimer);
    m_writeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_readTimer, &QTimer::timeout, this, &PageSettingNetwork::slotsGetNetwork);
    connect(&m_writeTimer, &QTimer::timeout, this, &PageSettingNetwork::slotsSetNetwork);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSettingNetwork::slotsPageEnter);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &PageSettingNetwork::dataIsComming);
    // comboBoxChange tells the two boxes apart by sender(), so it works only when reached through
    // a signal. The string form picks the int overload of the signal.
    connect(m_project, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_mac, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    for (QtMaterialRadioButton *kind : {m_disable, m_serverIp, m_domainKind})
        connect(kind, &QtMaterialRadioButton::clicked, this, &PageSettingNetwork::radioButtonServerStyle_clicked);
    connect(m_save, &QtMaterialFlatButton::clicked, this, &PageSettingNetwork::pushButtonSave_clicked);
    connect(m_search, &QtMaterialLabel::signalsPressed, this, &PageSettingNetwork::labelSearch_pressed);

    // Comes after the two lists are filled, as it walks through them.
    setLocked(true);
}

void PageSettingNetwork::setExchangePeriod(int ms)
{
    s_exchangePeriodMs = ms;
}

void PageSettingNetwork::information(const QString &text)
{
    emit g_broadcastSocket.signalsInformation(text);
}

void PageSettingNetwork::slotsPageEnter()
{
    if (!isVisible())
        return;
    // The port sent with a write unless a server reply during this visit brings the module's own.
    m_gatewayPort = 6000;
    // Filling the project box moves its index; without the flag comboBoxChange would take that for
    // a choice and switch projects.
    loading = true;
    m_joinArmed = false;
    // An exchange left over from the last visit must not fill the fields of this one.
    resetExchange();
    m_project->clear();
    m_project->addItems(projectNames());
    const int current = m_project->findText(currentProjectName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0) {
        m_project->setCurrentIndex(current);
        loadNetworkSettings();
    }
    loadHostAddresses();
    // Locked on every entry, also when the current project is not in the list.
    setLocked(true);
    loading = false;
}

// Refills the page from the current project's row, on entry and after a project switch. The fields
// are emptied first, so that without a row nothing of the previous project remains.
void PageSettingNetwork::loadNetworkSettings()
{
    // The old value is put back at the end rather than false, because slotsPageEnter calls this
    // with the flag already set and still needs it afterwards.
    const bool wasLoading = loading;
    loading = true;
    m_subnet->clear();
    m_device->clear();
    m_password->clear();
    m_disable->setChecked(true);
    m_domainName->clear();

    m_mac->clear();
    m_mac->addItems(rememberedGatewayMacs());
    // Adding items to an empty combo box selects the first one, which would look like a stored
    // choice. The selection is therefore cleared until the row supplies one; the server and domain
    // boxes are treated alike.
    m_mac->setCurrentIndex(-1);
    m_mac->clearEditText();
    m_server->clear();
    for (const ServerAlias &server : serverAliases())
        m_server->addItem(server.alias);
    m_server->setCurrentIndex(-1);
    m_server->clearEditText();
    m_domain->clear();
    m_domain->addItems(knownDomains());
    m_domain->setCurrentIndex(-1);
    m_domain->clearEditText();

    NetworkRow row;
    if (readNetworkRow(row)) {
        // An id of 0 or less leaves the field empty, and a synchronising save then asks for it.
        if (row.subnetId > 0)
            m_subnet->setText(QString::number(row.subnetId));
        if (row.deviceId > 0)
            m_device->setText(QString::number(row.deviceId));
        if (!row.mac.isEmpty())
            selectOrAppend(m_mac, row.mac);
        m_password->setText(row.password);
        if (row.serverType == 1)
            m_serverIp->setChecked(true);
        else if (row.serverType == 2)
            m_domainKind->setChecked(true);
        else
            m_disable->setChecked(true);
        // Server and domain are both filled whatever the type, so changing the kind brings up the
        // value kept for it.
        if (!row.staticServerIp.isEmpty())
            selectServer(row.staticServerIp);
        if (!row.staticDomain.isEmpty())
            selectOrAppend(m_domain, row.staticDomain);
        m_domainName->setText(row.domainName);
    }
    applyServerKind();
    // A project switch ends here too, so the page has to be unlocked again for the new project.
    setLocked(true);
    loading = wasLoading;
}

void PageSettingNetwork::loadHostAddresses()
{
    m_host->clear();
    const QHostAddress loopback(QStringLiteral("127.0.0.1"));
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.isNull() || address == loopback || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        m_host->addItem(address.toString());
    }
    const int inUse = m_host->findText(g_hostIp, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (inUse >= 0)
        m_host->setCurrentIndex(inUse);
}

// The match is exact and case-sensitive, and a text already in the list is not added twice.
// Selecting raises the index signal, so a caller that uses it on m_mac sets loading first;
// otherwise a remembered password would be filled in.
void PageSettingNetwork::selectOrAppend(QtMaterialComboBox *box, const QString &text)
{
    int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// Shows an address by its alias, the counterpart of serverAddress: an address with the alias
// Office appears as Office, and serverAddress turns Office back into the address. The first match
// wins, and an address without an alias appears as it is.
void PageSettingNetwork::selectServer(const QString &address)
{
    for (const ServerAlias &server : serverAliases()) {
        if (server.ip == address) {
            selectOrAppend(m_server, server.alias);
            return;
        }
    }
    selectOrAppend(m_server, address);
}

int PageSettingNetwork::serverKind() const
{
    if (m_serverIp->isChecked())
        return 1;
    if (m_domainKind->isChecked())
        return 2;
    return 0;
}

// Text that matches no alias counts as the address itself, which covers typed input.
QString PageSettingNetwork::serverAddress() const
{
    const QString text = m_server->currentText();
    for (const ServerAlias &server : serverAliases()) {
        if (server.alias == text)
            return server.ip;
    }
    return text;
}

// The flag changes together with the controls, because eventFilter and applyServerKind go by it.
void PageSettingNetwork::setLocked(bool locked)
{
    m_unlocked = !locked;
    for (QWidget *control : qAsConst(m_fields))
        control->setEnabled(!locked);
    for (QWidget *control : qAsConst(m_actions))
        control->setEnabled(!locked);
}

// Works on disabled controls because a filter sees the press before the control does. If the
// dialog is declined, a field still gets the press but is disabled and ignores it.
bool PageSettingNetwork::eventFilter(QObject *watched, QEvent *event)
{
    if (!isPress(event) || m_unlocked)
        return MyDialog::eventFilter(watched, event);
    auto *control = qobject_cast<QWidget *>(watched);
    const bool field = m_fields.contains(control);
    // A press on anything outside the two lists takes the normal way, even while the page is
    // locked.
    if (!field && !m_actions.contains(control))
        return MyDialog::eventFilter(watched, event);
    // The controls are our children: gone with us.
    const bool outlived = outlivesHandlers(watched, event, [this] {
        UnlockDlg dialog;
        if (dialog.exec() == QDialog::Accepted)
            setLocked(false);
    });
    // A field takes the press as the user meant it; a button acts only on a press after the unlock.
    return !outlived || !field;
}

void PageSettingNetwork::radioButtonServerStyle_clicked()
{
    applyServerKind();
}

// With Disable chosen neither box is picked, so the one shown last stays in place and row 9 does
// not go empty; on an unlocked page it is greyed out.
void PageSettingNetwork::applyServerKind()
{
    if (m_serverIp->isChecked() || m_domainKind->isChecked()) {
        m_server->setVisible(m_serverIp->isChecked());
        m_domain->setVisible(m_domainKind->isChecked());
    }
    // A locked page keeps every field disabled.
    if (!m_unlocked)
        return;
    m_server->setEnabled(m_serverIp->isChecked());
    m_domain->setEnabled(m_domainKind->isChecked());
}

void PageSettingNetwork::comboBoxChange(int index)
{
    // Clearing a box reports index -1, and loading marks changes made by code; neither is a choice
    // of the user.
    if (index < 0 || loading)
        return;
    if (sender() == m_mac) {
        QString password;
        // A MAC without a remembered password leaves the password field as it is.
        if (!m_mac->currentText().isEmpty() && rememberedGatewayPassword(m_mac->currentText(), password))
            m_password->setText(password);
        return;
    }
    if (sender() != m_project)
        return;
    const QString name = m_project->currentText();
    // The fields and any reply still on its way belong to the project that is left.
    resetExchange();
    // The message box is modal, so a text reported during the switch holds switchProject up until
    // the box is closed.
    const bool switched = switchProject(name, [](const QString &text) {
        // The size the main window's project switch uses: the text names the file kept aside.
        ZELMessageBox box(text, 600, 260, MessageBoxOk);
        box.exec();
    });
    loading = true;
    // After a failed switch the box goes back to the project still in use. The loading flag is set
    // for this, or going back would start another switch.
    if (!switched) {
        const int current = m_project->findText(currentProjectName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (current >= 0)
            m_project->setCurrentIndex(current);
    }
    loading = false;
    loadNetworkSettings();
}

void PageSettingNetwork::pushButtonSave_clicked()
{
    ZELMessageBox ask(tr("This save will also synchronize the modification of information in the device"), 500, 160,
                      MessageBoxCancelOk);
    // Declining does not abandon the save: the row is stored without contacting the module, and
    // the checks below are skipped, as they matter only for a write to it.
    if (ask.exec() != QDialog::Accepted) {
        saveNetworkSettings();
        information(tr("Save successfully"));
        const QString setting = pageIdText(PageId::Setting);
        emit g_broadcastSocket.signalsPageIdChanged(setting, setting, QString(), QString());
        return;
    }
    // The write is addressed by these two fields, so neither may be empty.
    if (m_subnet->text().isEmpty() || m_device->text().isEmpty()) {
        information(tr("Please input subnet id and device id!"));
        return;
    }
    if (m_serverIp->isChecked() && m_server->currentText().isEmpty()) {
        information(tr("Please input server ip address!"));
        return;
    }
    if (!m_serverIp->isChecked() && m_domainKind->isChecked() && m_domain->currentText().isEmpty()) {
        information(tr("Please input domain name!"));
        return;
    }
    const QString password = m_password->text();
    // The field holds at most 4 characters, so this catches lengths of 1 to 3; empty is allowed.
    if (!password.isEmpty() && password.size() != 4) {
        information(tr("The length of password is 4 characters,please input again!"));
        return;
    }
    // Nothing is stored yet; finishWrite does that when the module has confirmed.
    startWrite();
}

void PageSettingNetwork::saveNetworkSettings()
{
    NetworkRow row;
    // Starts from the stored row, so that a member not set below keeps its value.
    readNetworkRow(row);
    const QString mac = m_mac->currentText();
    const QString server = serverAddress();
    const QString domain = m_domain->currentText();
    row.serverType = serverKind();
    // serverIp takes the value in force: the address for type 1, the domain for type 2, empty for
    // 0. staticServerIp and staticDomain keep both entries whatever the type.
    row.serverIp = row.serverType == 1 ? server : row.serverType == 2 ? domain : QString();
    // Without a complete MAC the row's entry is emptied and no gateway is remembered.
    row.mac = QString();
    if (!mac.isEmpty() && isValidMac(mac)) {
        rememberGateway(mac, m_password->text(),
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
        row.mac = mac;
    }
    row.subnetId = digitFieldValue(m_subnet, kLargestBusAddress);
    row.deviceId = digitFieldValue(m_device, kLargestBusAddress);
    row.password = m_password->text();
    row.domainName = m_domainName->text();
    row.staticServerIp = server;
    row.staticDomain = domain;
    // The leading :: in the next call picks the free function. Without it the method of this class
    // would run, refilling and locking the page.
    saveNetworkRow(row);
    ::loadNetworkSettings();
}

// Counts the groups that are not empty. An untouched field still returns the dashes of its input
// mask, which split into no groups at all; seven filled groups are refused too.
bool PageSettingNetwork::isValidMac(const QString &text)
{
    return !text.isEmpty() && text.split(QLatin1Char('-'), Qt::SkipEmptyParts).size() == 8;
}

// Sends nothing. It arms the page for one join announcement, and the flag falls when a module
// joins or the page is entered again.
void PageSettingNetwork::labelSearch_pressed()
{
    m_joinArmed = true;
    information(tr("Enable device join,you need to press the PRG button on the module for 7 seconds to allow the "
                   "new network setting to be saved by the software!"));
}

// The common way back to Idle, for success, failure, time-out and a change of project. Replies
// that come later find no waiting state and are ignored. The join flag and the fields are left
// alone.
void PageSettingNetwork::resetExchange()
{
    m_spinner->stopAnimation();
    m_exchange = Exchange::Idle;
    m_tries = 0;
    m_readTimer.stop();
    m_writeTimer.stop();
}

void PageSettingNetwork::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    // A hidden page takes no replies, so an exchange still running then ends by its time-out.
    if (!isVisible())
        return;
    forEachPacketForMe(recvBuff, recvLength, [this](const BusReply &reply) { handlePacket(reply); });
}

// A join announcement is accepted from any sender, as the module's address is only learned from
// it. Settings replies must come from the address now in the fields, so editing those during an
// exchange shuts out the module that was asked.
void PageSettingNetwork::handlePacket(const BusReply &reply)
{
    if (reply.opcode == Opcode::DeviceJoinAnnouncement) {
        if (!m_joinArmed)
            return;
        // A short announcement leaves the join armed for the next one.
        if (const std::optional<QString> mac = decodeJoinAnnouncement(reply))
            join(reply, *mac);
        return;
    }
    if (reply.opcode != Opcode::SettingsReply)
        return;
    if (!reply.isFrom(digitFieldValue(m_subnet, kLargestBusAddress), digitFieldValue(m_device, kLargestBusAddress)))
        return;
    if (const std::optional<GatewayReply> decoded = decodeGatewayReply(reply))
        handleReply(*decoded);
}

// Takes over the sender's address and MAC, then reads the module's settings. The address has to be
// in the fields before startRead, because the requests go to whatever stands there.
void PageSettingNetwork::join(const BusReply &reply, const QString &mac)
{
    // Disarmed first, so a repeated announcement does not overwrite the fields or restart the
    // read.
    m_joinArmed = false;
    const bool wasLoading = loading;
    // The MAC is the module's own; no remembered password is filled in for it.
    loading = true;
    m_subnet->setText(QString::number(reply.sourceSubnet));
    m_device->setText(QString::number(reply.sourceDevice));
    selectOrAppend(m_mac, mac);
    loading = wasLoading;
    startRead();
}

// Each kind of reply counts only in the state that waits for it. A second answer to a repeated
// request therefore changes nothing once the exchange has moved on.
void PageSettingNetwork::handleReply(const GatewayReply &reply)
{
    switch (reply.kind) {
    case GatewayReply::ServerSettings:
        if (m_exchange != Exchange::ReadingServer)
            return;
        if (!reply.success) {
            resetExchange();
            information(tr("Failed To Get Server Information!"));
            return;
        }
        // Kept for the next write, which sends the port back unchanged, as the page has no field
        // for it.
        m_gatewayPort = reply.port;
        m_password->setText(reply.password);
        if (reply.serverType == 1)
            m_serverIp->setChecked(true);
        else if (reply.serverType == 2)
            m_domainKind->setChecked(true);
        else
            m_disable->setChecked(true);
        selectServer(reply.serverAddress);
        applyServerKind();
        m_exchange = Exchange::ReadingDomain;
        // The request sent here is not counted, and the timer runs on from the server step. The
        // domain is thus asked for up to four times: once here and three times by the timer.
        m_tries = 0;
        readGatewayDomain(digitFieldValue(m_subnet, kLargestBusAddress), digitFieldValue(m_device, kLargestBusAddress));
        return;
    case GatewayReply::DomainName:
        if (m_exchange != Exchange::ReadingDomain)
            return;
        selectOrAppend(m_domain, reply.domain);
        resetExchange();
        return;
    case GatewayReply::ServerWritten:
        if (m_exchange != Exchange::WritingServer)
            return;
        if (!reply.success) {
            resetExchange();
            information(tr("Failed To Save Server Information!"));
            return;
        }
        // The kind is read from the buttons at this moment. Without Domain there is no second step
        // and the write is complete.
        if (!m_domainKind->isChecked()) {
            finishWrite();
            return;
        }
        m_exchange = Exchange::WritingDomain;
        // As in the read, the request below is not counted, so the domain is written up to 11
        // times before the time-out.
        m_tries = 0;
        writeGatewayDomain(digitFieldValue(m_subnet, kLargestBusAddress), digitFieldValue(m_device, kLargestBusAddress), m_domain->currentText());
        return;
    case GatewayReply::DomainWritten:
        if (m_exchange != Exchange::WritingDomain)
            return;
        if (!reply.success) {
            resetExchange();
            information(tr("Failed To Save Domain Name!"));
            return;
        }
        finishWrite();
        return;
    }
}

void PageSettingNetwork::startRead()
{
    // Also stops a write that is under way, so the two timers do not run together.
    resetExchange();
    m_exchange = Exchange::ReadingServer;
    m_spinner->startAnimation();
    // The state must be set before this call, which would otherwise stop at once. Calling it
    // directly sends the first request without waiting a period.
    slotsGetNetwork();
    m_readTimer.start(s_exchangePeriodMs);
}

void PageSettingNetwork::slotsGetNetwork()
{
    // Ends the timer if it fires when no read is in progress.
    if (m_exchange != Exchange::ReadingServer && m_exchange != Exchange::ReadingDomain) {
        m_spinner->stopAnimation();
        m_readTimer.stop();
        return;
    }
    // Checked before sending, so the last request also has a full period for its answer.
    if (m_tries > kReadTries) {
        resetExchange();
        information(tr("Get Server Information (Time Out)!"));
        return;
    }
    if (m_exchange == Exchange::ReadingServer)
        readGatewayServer(digitFieldValue(m_subnet, kLargestBusAddress), digitFieldValue(m_device, kLargestBusAddress));
    else
        readGatewayDomain(digitFieldValue(m_subnet, kLargestBusAddress), digitFieldValue(m_device, kLargestBusAddress));
    ++m_tries;
}

// Built like startRead, with the write timer and the longer limit; the values to send are not
// captured here.
void PageSettingNetwork::startWrite()
{
    resetExchange();
    m_exchange = Exchange::WritingServer;
    m_spinner->startAnimation();
    slotsSetNetwork();
    m_writeTimer.start(s_exchangePeriodMs);
}

void PageSettingNetwork::slotsSetNetwork()
{
    if (m_exchange != Exchange::WritingServer && m_exchange != Exchange::WritingDomain) {
        m_spinner->stopAnimation();
        m_writeTimer.stop();
        return;
    }
    if (m_tries > kWriteTries) {
        resetExchange();
        information(tr("Save Server Information (Time Out)!"));
        return;
    }
    sendWrite();
    ++m_tries;
}

// Reads the fields anew at each try, so an edit made during the exchange goes out with the next
// repeat.
void PageSettingNetwork::sendWrite()
{
    const int subnet = digitFieldValue(m_subnet, kLargestBusAddress);
    const int device = digitFieldValue(m_device, kLargestBusAddress);
    if (m_exchange == Exchange::WritingServer) {
        writeGatewayServer(subnet, device, serverAddress(), m_password->text(), m_gatewayPort, serverKind());
        return;
    }
    if (m_domainKind->isChecked())
        writeGatewayDomain(subnet, device, m_domain->currentText());
}

// Reached only when the module has confirmed the last step. The exchange ends first, so nothing is
// sent again once the page is left; then the row is stored from the fields as they stand now.
void PageSettingNetwork::finishWrite()
{
    resetExchange();
    saveNetworkSettings();
    information(tr("Synchronize successfully"));
    const QString setting = pageIdText(PageId::Setting);
    emit g_broadcastSocket.signalsPageIdChanged(setting, setting, QString(), QString());
}
