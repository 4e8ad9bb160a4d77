/*
 * Reads the log of a room's security module page by page and shows the records, with a filter by
 * start and end time. Entering the page or pressing refresh resets the reading state and asks for
 * page 1; each accepted reply adds its records and asks for the next page, while a retry timer
 * repeats unanswered requests. The reading ends in m_done or m_lost, and a second timer polls
 * these two flags to close the refresh display. The filter works on the records already held and
 * sends nothing to the device.
 */
#include "schedules_security/pagesecuritylogs.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/securitycommands.h"
#include "core/securitylogs.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "storage/securityrows.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/securitylogitem.h"

#include <QDateTime>
#include <QGridLayout>

#include <algorithm>

namespace {

constexpr int kMaxTries = 10;
constexpr int kFinishWatchMs = 100;
// Shared by all pages of this class; a new value takes effect the next time a retry timer is
// started.
int s_retryPeriod = 1000;

// Year first and with fixed-width fields, so the texts sort in time order: "2024-02-01 00:00:00"
// comes before "2024-10-01 00:00:00".
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

void PageSecurityLogs::setRetryPeriod(int ms)
{
    s_retryPeriod = ms;
}

PageSecurityLogs::PageSecurityLogs(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_labelRefresh = createRefreshIcon(tr("Refresh Security Logs Information"));
    m_groupBox = createTileBox();

    const QDateTime now = QDateTime::currentDateTime();
    m_start = new QtMaterialDateTimeEdit;
    m_start->setDisplayFormat(kTimeFormat);
    m_start->setDateTime(now.addDays(-30));
    m_end = new QtMaterialDateTimeEdit;
    m_end->setDisplayFormat(kTimeFormat);
    m_end->setDateTime(now);
    m_total = new QtMaterialLabel(QStringLiteral("Total Log Records:0"), 8);
    m_total->setColor(QColor(0xAB, 0xD2, 0x65));

    auto *filter = new QGridLayout;
    filter->setSizeConstraint(QLayout::SetNoConstraint);
    filter->setSpacing(20);
    filter->addWidget(new QtMaterialLabel(tr("Start Time:"), 8), 0, 0);
    filter->addWidget(m_start, 0, 1);
    filter->addWidget(new QtMaterialLabel(tr("End Time:"), 8), 1, 0);
    filter->addWidget(m_end, 1, 1);
    filter->addWidget(m_total, 2, 0, 1, 2);
    filter->setColumnStretch(2, 1);
    filter->setRowStretch(3, 1);
    layOutRefreshingPage(this, m_refreshingCtrl, filter, m_labelRefresh, m_groupBox);

    m_retryTimer.setInterval(s_retryPeriod);
    connect(&m_retryTimer, &QTimer::timeout, this, &PageSecurityLogs::slotsGetStatus);
    connect(&m_finishTimer, &QTimer::timeout, this, &PageSecurityLogs::finishRefresh);
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageSecurityLogs::labelRefresh_pressed);
    // Connected after both fields have their initial values; otherwise setting them would call
    // showLogs() before m_total exists.
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &PageSecurityLogs::dateTimeChanged);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &PageSecurityLogs::dateTimeChanged);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSecurityLogs::slotsPageEnter);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &PageSecurityLogs::stopRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &PageSecurityLogs::dataIsComming);
    // Creates the grid and its stretch, and needs m_groupBox and m_total to be in place.
    showLogs({});
}

void PageSecurityLogs::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    // Cleared before the end time is set, since that can run dateTimeChanged(), which would show
    // the previous room's records again.
    m_records.clear();
    showLogs({});
    m_end->setDateTime(QDateTime::currentDateTime());
    SecurityRecord module;
    // Another room's module is never read for this one.
    m_hasModule = roomSecurityRecord(roomId.toInt(), module);
    m_subnetId = m_hasModule ? module.subnet_id : 0;
    m_deviceId = m_hasModule ? module.device_id : 0;
    if (!m_hasModule) {
        emit g_broadcastSocket.signalsInformation(tr("Please add the security information."));
        return;
    }
    labelRefresh_pressed();
}

void PageSecurityLogs::labelRefresh_pressed()
{
    // The stored module is looked up again on each press, as it may have been removed since the
    // page was entered.
    if (!m_hasModule || !securityModuleExists(m_subnetId, m_deviceId)) {
        emit g_broadcastSocket.signalsInformation(tr("Please add the security information."));
        return;
    }
    m_finishTimer.stop();
    m_refreshingCtrl->startRefresh(QString::asprintf("%d_%d_security_logs", m_subnetId, m_deviceId));
    // Resets the page's own reading state and clears m_reading, so it has to run before m_reading
    // is set and the first request goes out.
    stopRefresh();
    m_reading = true;
    slotsGetStatus();
    m_retryTimer.start(s_retryPeriod);
    m_finishTimer.start(kFinishWatchMs);
}

void PageSecurityLogs::slotsGetStatus()
{
    // Handles a timer tick that comes after the last page was taken.
    if (m_done) {
        m_retryTimer.stop();
        return;
    }
    // With the default period the requests for a page go out at 0, 1, up to 9 seconds; the tick at
    // 10 seconds finds ten tries used and gives the module up as lost. The count starts again with
    // each new page.
    if (m_tries < kMaxTries) {
        requestSecurityLogs(m_subnetId, m_deviceId, m_page, m_pageCount);
        ++m_tries;
        return;
    }
    m_retryTimer.stop();
    m_reading = false;
    m_lost = true;
    emit g_broadcastSocket.signalsInformation(QString::asprintf("%d-%d lost connection", m_subnetId, m_deviceId));
}

void PageSecurityLogs::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    // A page already taken, or one that comes after the reading ended, adds nothing.
    if (!isVisible() || !m_reading)
        return;
    // Limits the reported length to the size of a bus buffer before the frame is decoded.
    const qint64 length = std::min<qint64>(recvLength, BusFrame::kBufferSize);
    const std::optional<SecurityLogPage> page =
        decodeSecurityLogReply(recvBuff, length, m_subnetId, m_deviceId, g_broadcastSocket.localSubnet(),
                               g_broadcastSocket.localDevice(), m_page);
    // A frame that isn't the awaited reply changes nothing, so the retry timer goes on asking for
    // the same page.
    if (!page)
        return;
    m_pageCount = page->pageCount;
    // An empty page ends the reading even if the page count promises more; the records gathered so
    // far are kept.
    if (page->empty) {
        endReading();
        return;
    }
    m_records += page->records;
    // Pages count from 1: the last one is the page count.
    if (m_page < m_pageCount) {
        ++m_page;
        m_tries = 0;
        slotsGetStatus();
        // Its resends come a whole period after it.
        m_retryTimer.start(s_retryPeriod);
        return;
    }
    endReading();
}

void PageSecurityLogs::endReading()
{
    m_done = true;
    // From here on dataIsComming() drops replies, so a late duplicate can't add its records twice.
    m_reading = false;
    m_retryTimer.stop();
    showLogs(m_records);
}

void PageSecurityLogs::finishRefresh()
{
    // Polling ends with the page hidden; the next refresh starts it again.
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    if (m_done) {
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefresh(true);
    } else if (m_lost) {
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefreshWith(RefreshWatcher::lostText(1, 1));
    }
}

void PageSecurityLogs::stopRefresh()
{
    // A refresh starts from an empty list, because each page is appended to m_records and old
    // records would otherwise appear twice.
    m_records.clear();
    showLogs({});
    m_page = 1;
    m_pageCount = 1;
    m_done = false;
    m_reading = false;
    m_lost = false;
    m_tries = 0;
    m_retryTimer.stop();
}

void PageSecurityLogs::dateTimeChanged()
{
    // m_records itself stays whole, so widening the range brings records back without another
    // read.
    showLogs(securityLogsBetween(m_records, m_start->dateTime().toString(kTimeFormat),
                                 m_end->dateTime().toString(kTimeFormat)));
}

void PageSecurityLogs::showLogs(const QList<SecurityLogRecord> &records)
{
    discardTiles<SecurityLogItem>(m_groupBox);
    auto *grid = qobject_cast<QGridLayout *>(m_groupBox->layout());
    if (grid) {
        // The previous call may have stretched row 0 or row 1; a leftover stretch on row 0 would
        // pull the new tile apart.
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setSpacing(20);
        m_groupBox->setLayout(grid);
    }
    m_shown = securityLogsNewestFirst(records);
    if (m_shown.isEmpty()) {
        grid->setRowStretch(0, 1);
    } else {
        // One tile takes the whole list. The stretch on the empty row below keeps it at the top.
        grid->addWidget(new SecurityLogItem(m_shown), 0, 0);
        grid->setRowStretch(1, 1);
    }
    // Counts the records shown, so it falls when the time range leaves some out.
    m_total->setText(QString::asprintf("Total Log Records:%d", int(m_shown.size())));
}
