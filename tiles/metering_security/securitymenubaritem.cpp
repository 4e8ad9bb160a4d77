/*
 * Opens the room's zones and logs pages at a press and asks for a panic after a long hold. The
 * event filter on the three icons starts and cancels the hold, and each timeout runs
 * slotsDelayPanic(), which counts on the badge and at last emits signalsModeChanged(). The timer,
 * the count and the badge belong together, and cancelHold() resets all three.
 */
#include "tiles/metering_security/securitymenubaritem.h"

#include "core/broadcastsocket.h"
#include "core/securityrecord.h"
#include "frame/pageids.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmateriallabel.h"
#include "storage/roomdevicerows.h"
#include "tiles/common/colorlabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

namespace {

// Shared by all bars and read when a hold starts, so a change leaves a running hold as it is.
int s_holdPeriod = 1000;
// Ticks shown on the badge before the next one asks for the panic.
constexpr int kHoldTicks = 4;

QtMaterialLabel *iconLabel(const QString &picture, int side, const QString &tooltip, QWidget *parent)
{
    auto *label = new QtMaterialLabel(QString(), parent);
    label->setFixedSize(side, side);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    label->setToolTip(tooltip);
    return label;
}

} // namespace

SecurityMenuBarItem::SecurityMenuBarItem(int roomId, QWidget *parent)
    : QWidget(parent)
    , m_roomId(roomId)
{
    m_zones = iconLabel(tr(":/myImages/png/icon-security-zones.png"), 36, tr("Security Zones"), this);
    m_logs = iconLabel(tr(":/myImages/png/icon-security-log.png"), 36, tr("Security Logs"), this);
    m_panic = iconLabel(tr(":/myImages/png/icon-security-sos.png"), 48, tr("Security Panic"), this);
    m_badge = new ColorLabel(this);
    m_badge->hide();
    for (QtMaterialLabel *label : {m_zones, m_logs, m_panic})
        label->installEventFilter(this);

    auto *inner = new QGridLayout;
    inner->setSizeConstraint(QLayout::SetNoConstraint);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(20);
    inner->addWidget(m_zones, 0, 0);
    inner->addWidget(m_logs, 0, 1);
    inner->addWidget(m_badge, 0, 2);
    // The empty fourth column takes the spare width and keeps the icons and the badge at the left.
    inner->setColumnStretch(3, 1);
    inner->setRowStretch(1, 1);

    auto *outer = new QGridLayout;
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    // The 48-pixel panic icon within the bar's 60 pixels.
    outer->setContentsMargins(10, 6, 10, 6);
    outer->setSpacing(20);
    outer->addLayout(inner, 0, 0);
    outer->addWidget(m_panic, 0, 1, Qt::AlignRight);
    outer->setRowStretch(1, 1);
    setLayout(outer);
    setFixedHeight(60);

    connect(&m_holdTimer, &QTimer::timeout, this, &SecurityMenuBarItem::slotsDelayPanic);
}

void SecurityMenuBarItem::setHoldPeriod(int ms)
{
    s_holdPeriod = ms;
}

// Also called when no hold is running, where it changes nothing that can be seen.
void SecurityMenuBarItem::cancelHold()
{
    m_holdTimer.stop();
    m_holdCount = 0;
    m_badge->hide();
}

bool SecurityMenuBarItem::eventFilter(QObject *watched, QEvent *event)
{
    const bool ours = watched == m_zones || watched == m_logs || watched == m_panic;
    if (ours && isPress(event)) {
        // Each press starts from a count of 0, and a press on another icon ends a hold.
        cancelHold();
        const QString room = QString::number(m_roomId);
        // The pictures are our children: gone with us. Navigation runs in here.
        const bool outlived = outlivesHandlers(watched, event, [this, watched, &room] {
            if (watched == m_zones) {
                const QString page = pageIdText(PageId::SecurityZones);
                emit g_broadcastSocket.signalsPageIdChanged(page, page, room, tr("0"));
            } else if (watched == m_logs) {
                const QString page = pageIdText(PageId::SecurityLogs);
                emit g_broadcastSocket.signalsPageIdChanged(page, page, room, tr("0"));
            } else if (roomHasSecurityModule(m_roomId)) {
                // The badge shows 0 at once, as the first tick comes only a full period later.
                m_badge->setText(QStringLiteral("0"));
                m_badge->show();
                m_holdTimer.start(s_holdPeriod);
            } else {
                emit g_broadcastSocket.signalsInformation(tr("Please add the security information."));
            }
        });
        // The bar was destroyed by the navigation: the event counts as consumed, and neither a
        // member nor the base class may be used.
        if (!outlived)
            return true;
    } else if (ours && event->type() == QEvent::MouseButtonRelease) {
        // A release before the fifth tick ends the hold without a panic.
        cancelHold();
    }
    return QWidget::eventFilter(watched, event);
}

// Ticks one to four raise the badge from 1 to 4; the fifth finds the count at 4 and asks for the
// panic, 5 seconds after the press at a period of 1000.
void SecurityMenuBarItem::slotsDelayPanic()
{
    if (m_holdCount >= kHoldTicks) {
        // The timer repeats, so it is stopped before the signal: a finger still on the icon then
        // brings no second panic, even if a handler runs an event loop.
        m_holdTimer.stop();
        m_badge->hide();
        emit signalsModeChanged(SecurityModePanic);
        return;
    }
    ++m_holdCount;
    m_badge->setText(QString::number(m_holdCount));
}
