/*
 * Keeps one area of a security panel in step with a room's tile. Requests from the menu bar, the
 * pictures and the panic page's slide all meet in slotsModeChanged(), which hands them to
 * startSetting(): a panic directly, any other mode after the unlock dialog. sendRead() and
 * sendCommand() put out the traffic, and handleReply() turns a decoded answer into the marked
 * picture, the log line and the end of the wait. m_mode is the mode shown or asked for,
 * m_reportedMode the one to fall back to, and m_modeConfirmed splits a command under duress into
 * two stages.
 */
#include "tiles/metering_security/securityitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/securitycommands.h"
#include "frame/pageids.h"
#include "frame/securityunlockdlg.h"
#include "storage/eventlog.h"
#include "storage/roomdevicerows.h"
#include "tiles/metering_security/securityduress.h"
#include "tiles/metering_security/securitymenubaritem.h"
#include "tiles/metering_security/securitymodeitem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {

// Bounds only the silent panic in sendCommand(): its last send is the one made while tries() is 9,
// since 9 + 1 reaches 10.
constexpr int kMaxSends = 10;

// One slide of the panic page is answered by one tile, however many of the
// room's tiles hear it.
bool s_pageBackTaken = false;

} // namespace

// Turns null by itself when that tile is destroyed; the slide then goes to whichever tile of the
// room hears it first.
QPointer<SecurityItem> SecurityItem::s_panicTile;

SecurityItem::SecurityItem(SecurityRecord record, const QColor &background, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
    , m_background(background)
{
    m_menuBar = new SecurityMenuBarItem(m_record.room_id, this);
    // The bar and the pictures end in the same slot, so no request gets past the module check
    // there.
    connect(m_menuBar, &SecurityMenuBarItem::signalsModeChanged, this, &SecurityItem::slotsModeChanged);

    auto *modes = new QHBoxLayout;
    modes->setSizeConstraint(QLayout::SetNoConstraint);
    modes->setSpacing(20);
    for (int mode : {SecurityModeVacation, SecurityModeAway, SecurityModeNight, SecurityModeDisarm}) {
        auto *item = new SecurityModeItem(mode, this);
        connect(item, &SecurityModeItem::signalsModeChanged, this, &SecurityItem::slotsModeChanged);
        modes->addWidget(item);
        m_modeItems << item;
    }

    auto *grid = new QGridLayout;
    // Keeps the grid from imposing a minimum size of its own on the tile; the height is fixed
    // below.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    // The bar (60) and the pictures (240) fill the tile's 320 pixels.
    grid->setContentsMargins(10, 10, 10, 10);
    // Leaves no room for a gap: 10 + 60 + 240 + 10 already make 320.
    grid->setVerticalSpacing(0);
    grid->addWidget(m_menuBar, 0, 0);
    grid->addLayout(modes, 1, 0);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(320);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageBack, this, &SecurityItem::slotsPageBack);
}

// Subnet 1 and device 20 give "1-20"; the area is left out, unlike in the event log's device text.
QString SecurityItem::deviceName() const
{
    return QStringLiteral("%1-%2").arg(m_record.subnet_id).arg(m_record.device_id);
}

// Asked anew at each call and not kept in the tile.
bool SecurityItem::hasSecurityInfo() const
{
    return roomHasSecurityModule(m_record.room_id);
}

// Resets only the progress of a command; the modes and m_duress stay, so the marked picture
// survives a new round.
void SecurityItem::clearProgress()
{
    m_modeConfirmed = false;
    m_setting = false;
}

void SecurityItem::sendRead()
{
    // A room without its module's row counts as read at once, without traffic.
    if (!hasSecurityInfo()) {
        setFinished();
        return;
    }
    readSecurityMode(m_record.subnet_id, m_record.device_id, m_record.area_no);
}

// Repeats the asked mode until the panel confirms it; from then on it sends the silent panic under
// duress and nothing otherwise.
void SecurityItem::sendCommand()
{
    const SecurityRecord &r = m_record;
    if (!m_modeConfirmed) {
        setSecurityMode(r.subnet_id, r.device_id, r.area_no, m_mode);
        return;
    }
    if (!m_duress)
        return;
    // m_mode is not changed here, so the picture and the log keep to the mode the user asked for.
    setSecurityMode(r.subnet_id, r.device_id, r.area_no, SecurityModeSilentPanic);
    // The silent panic gives up after its last send without a word: a "lost
    // connection" would tell that something was still being sent.
    if (tries() + 1 >= kMaxSends) {
        setFinished();
        m_setting = false;
    }
}

// With Away reported last and Night asked for but never confirmed, m_mode returns to Away. If the
// panel never reported a mode, m_hasMode drops and no picture stays marked.
void SecurityItem::showOfflineMarks()
{
    // A set that was never confirmed: the panel's last reported mode is marked again.
    if (!m_setting)
        return;
    m_setting = false;
    m_hasMode = m_reportedMode >= 0;
    if (m_hasMode)
        m_mode = m_reportedMode;
    updateStatus();
}

// Marks the asked mode before the panel has answered; showOfflineMarks() takes the mark back if no
// answer comes.
void SecurityItem::startSetting(int mode)
{
    m_mode = mode;
    m_hasMode = true;
    updateStatus();
    startSetStatus();
    // Raised last, because clearProgress() lowers it: a reset made while the command starts must
    // not undo it.
    m_setting = true;
}

void SecurityItem::slotsModeChanged(int mode)
{
    if (!hasSecurityInfo()) {
        emit g_broadcastSocket.signalsInformation(tr("Please add the security information."));
        return;
    }
    // Cleared first, so that the duress of an earlier request does not add a silent panic to this
    // one.
    m_duress = false;
    if (mode == SecurityModePanic) {
        // Recorded before the page opens, so that slotsPageBack() can already find the tile that
        // raised the panic.
        s_panicTile = this;
        startSetting(mode);
        const QString page = pageIdText(PageId::SecurityPanic);
        emit g_broadcastSocket.signalsPageIdChanged(page, page, QString::number(m_record.room_id), tr("0"));
        return;
    }
    SecurityUnlockDlg dialog;
    dialog.roomId = m_record.room_id;
    dialog.allowSecurityPassword = true;
    const QPointer<SecurityItem> self(this);
    // exec() runs an event loop of its own in which this tile may be deleted; no member may be
    // touched afterwards until self has been checked.
    const int result = dialog.exec();
    // A room entered again meanwhile built a new tile, which reads the panel's
    // mode afresh: the mode asked of this one is dropped with it.
    if (!self || result != QDialog::Accepted)
        return;
    emit g_broadcastSocket.signalsInformation(tr("Unlock successfully"));
    // Must be known before startSetting(), as handleReply() decides by it whether a silent panic
    // follows the confirmation.
    m_duress = dialog.securityPasswordUsed;
    startSetting(mode);
}

// Every tile hears every slide, so each sorts out by room and by the two static members whether
// the answer is its own.
void SecurityItem::slotsPageBack(int room_id)
{
    if (room_id != m_record.room_id || s_pageBackTaken)
        return;
    // The tile that raised the panic in this room goes first; a recorded tile of another room does
    // not stand in the way.
    if (s_panicTile && s_panicTile != this && s_panicTile->m_record.room_id == room_id)
        return;
    // Raised before the request, because the unlock dialog in there keeps events running and the
    // other tiles have yet to hear this emission.
    s_pageBackTaken = true;
    // The tile may be gone when this returns, so what follows uses nothing but the static flag.
    slotsModeChanged(SecurityModeDisarm);
    // Cleared once the emission that reached every tile is over.
    QTimer::singleShot(0, [] { s_pageBackTaken = false; });
}

// The only place that sets m_reportedMode, called for answers and not for requests.
void SecurityItem::takeMode(int mode)
{
    m_mode = mode;
    m_hasMode = true;
    m_reportedMode = mode;
}

void SecurityItem::handleReply(const BusReply &reply)
{
    const std::optional<SecurityModeAnswer> answer =
        decodeSecurityModeReply(reply, m_record.subnet_id, m_record.device_id, m_record.area_no);
    if (!answer)
        return;
    switch (answer->kind) {
    case SecurityModeAnswer::Read: {
        // The mode remembered for a silent panic raised here. If the panel reads silent panic and
        // Disarm is remembered, the tile takes Disarm and logs nothing; with nothing remembered,
        // the silent panic is taken and logged as such.
        const std::optional<int> asked = silentPanicMode(m_record);
        const bool masked = answer->mode == SecurityModeSilentPanic && asked;
        if (!masked)
            forgetSilentPanic(m_record);
        takeMode(masked ? *asked : answer->mode);
        setFinished();
        m_setting = false;
        updateStatus();
        // The silent panic this application raised stays out of the log.
        if (!masked)
            writeStatusLog();
        break;
    }
    case SecurityModeAnswer::Set: {
        // Set before the sends below, since sendCommand() moves on to the silent panic by this
        // flag.
        m_modeConfirmed = true;
        takeMode(answer->mode);
        // While a silent panic is remembered, a newly confirmed mode replaces the one that later
        // masks it.
        if (silentPanicMode(m_record))
            rememberSilentPanic(m_record, m_mode);
        if (m_duress) {
            // Every confirmation (a repeated one too) starts the silent panic afresh.
            rememberSilentPanic(m_record, m_mode);
            // Gives the silent panic its full number of sends, whatever the mode itself has used
            // up.
            resetTries();
            slotsSetStatus();
            restartCommandTimer();
        } else {
            setFinished();
            m_setting = false;
        }
        updateStatus();
        writeStatusLog();
        break;
    }
    case SecurityModeAnswer::Panic:
        // Neither branch touches m_mode: after a silent panic is confirmed, the log line below
        // repeats the mode shown before.
        if (answer->mode == SecurityModeSilentPanic) {
            m_duress = false;
            setFinished();
            m_setting = false;
        } else if (answer->mode == SecurityModePanic) {
            setFinished();
            m_setting = false;
        }
        // A tile that never learnt a mode has nothing to say.
        if (m_hasMode)
            writeStatusLog();
        break;
    }
}

void SecurityItem::updateStatus()
{
    // Relies on Vacation, Away and Night being consecutive values; a panic falls outside them and
    // marks Disarm.
    const int marked = m_mode >= SecurityModeVacation && m_mode <= SecurityModeNight ? m_mode : SecurityModeDisarm;
    for (SecurityModeItem *item : findChildren<SecurityModeItem *>())
        item->setSelected(m_hasMode && item->mode() == marked);
}

void SecurityItem::writeStatusLog()
{
    QString sentence;
    switch (m_mode) {
    case SecurityModeSilentPanic:
        sentence = tr("mode is slient panic");
        break;
    case SecurityModeVacation:
        sentence = tr("mode is vacation");
        break;
    case SecurityModeAway:
        sentence = tr("mode is away");
        break;
    case SecurityModeNight:
        sentence = tr("mode is night");
        break;
    case SecurityModePanic:
        sentence = tr("mode is panic");
        break;
    // An unknown value is logged as disarm, which matches the picture updateStatus() marks for it.
    default:
        sentence = tr("mode is disarm");
        break;
    }
    const SecurityRecord &r = m_record;
    writeEventLog(QStringLiteral("security device(%1-%2-%3)").arg(r.subnet_id).arg(r.device_id).arg(r.area_no),
                  sentence, r.room_id, 0);
}

void SecurityItem::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class's handler runs, as a widget
        // takes one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 10, 10);
        painter.setClipPath(clip);
        painter.setPen(m_background);
        painter.setBrush(m_background);
        painter.drawRect(rect());
    }
    QWidget::paintEvent(event);
}
