/*
 * Shows the schedules of one climate channel as tiles, and reads and writes them over the bus. A
 * refresh goes from ReadingUnit through ReadingPages to Idle, while a write takes over as Writing;
 * timers repeat the request until handleReply() sees its answer or the tries run out. Reads and
 * writes share m_finished and m_tries, so resetProgress() has to run before either starts. Writes
 * go out one at a time, and a refresh asked for during one waits until the queue is empty.
 */
#include "schedules_security/pagescheduleclimate.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/climatecommands.h"
#include "core/schedulecommands.h"
#include "frame/refreshingctrl.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtheme.h"
#include "pages/operate/pagelayout.h"
#include "tiles/common/pollingtile.h"
#include "tiles/lighting_climate/acscheduledlg.h"
#include "tiles/lighting_climate/scheduleacitem.h"

#include <QCoreApplication>
#include <QGridLayout>

#include <algorithm>
#include <cstring>

namespace {

// The count starts again with the unit reply and with each page, so a long list does not run out
// of tries as long as the unit keeps answering.
constexpr int kMaxSends = 10;
constexpr int kFinishPeriodMs = 100;

QString kindText(const char *text)
{
    return QCoreApplication::translate("PageScheduleClimate", text);
}

// Compares the raw record bytes in list order, so the same schedules in another order count as
// different.
bool sameClimateSchedules(const QList<schedule> &a, const QList<schedule> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const schedule &x, const schedule &y) {
        return std::memcmp(x.data, y.data, sizeof x.data) == 0;
    });
}

} // namespace

PageScheduleClimate::PageScheduleClimate(const QString &id, const QString &name, QWidget *parent, const Kind &kind)
    : MyDialog(id, name, parent)
    , m_kind(kind)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_contentBox = createTileBox();
    m_labelRefresh = createRefreshIcon(kindText(kind.refreshTooltip));
    auto *picture = createPictureLabel(QStringLiteral(":/myImages/png/icon-rooms-timer.png"), 36, 36,
                                       kindText(kind.pictureTooltip));
    m_addButton = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")),
                                           tr("Add Schedule"), 7);
    QGridLayout *header = createHeaderGrid();
    header->addWidget(picture, 0, 0);
    header->addWidget(m_addButton, 0, 1);
    header->setColumnStretch(2, 1);
    layOutRefreshingPage(this, m_refreshingCtrl, header, m_labelRefresh, m_contentBox);

    connect(&m_finishTimer, &QTimer::timeout, this, &PageScheduleClimate::finishRefresh);
    connect(&m_readTimer, &QTimer::timeout, this, &PageScheduleClimate::slotsGetStatus);
    connect(&m_writeTimer, &QTimer::timeout, this, &PageScheduleClimate::slotsSetStatus);
    connect(m_addButton, &QPushButton::clicked, this, &PageScheduleClimate::pushButtonAddSchedule_clicked);
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageScheduleClimate::labelRefresh_pressed);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleClimate::slotsPageEnter);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &PageScheduleClimate::stopRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &PageScheduleClimate::dataIsComming);
}

QList<ScheduleACItem *> PageScheduleClimate::tiles() const
{
    return liveTiles<ScheduleACItem>(m_contentBox);
}

void PageScheduleClimate::slotsPageEnter(QString name, QString id)
{
    // The signal reaches every page connected to the socket; only the one on screen takes the new
    // unit.
    if (!isVisible())
        return;
    m_unitName = name;
    // An id such as "1-12-3" means subnet 1, device 12, channel 3. A part that is absent becomes
    // 0.
    const QStringList parts = id.split(QLatin1Char('-'));
    m_subnetId = parts.value(0).toInt();
    m_deviceId = parts.value(1).toInt();
    m_channel = parts.value(2).toInt();
    // These records were meant for the channel shown before; sent later, they would go to the new
    // address.
    m_queuedWrites.clear();
    m_refreshAfterWrite = false;
    m_list.clear();
    buildScheduleItems();
    refresh();
}

void PageScheduleClimate::labelRefresh_pressed()
{
    refresh();
}

void PageScheduleClimate::refresh()
{
    // Starting a read now would reset the counters the write depends on, so writeEnded() calls
    // refresh() later.
    if (m_phase == Phase::Writing) {
        m_refreshAfterWrite = true;
        return;
    }
    m_finishTimer.stop();
    m_refreshingCtrl->startRefresh(
        QString::fromLatin1(m_kind.refreshKey).arg(m_subnetId).arg(m_deviceId).arg(m_channel));
    m_page = 0;
    m_pageCount = 1;
    m_temperatureUnit = 0;
    m_list.clear();
    m_listComplete = false;
    // Has to come before slotsGetStatus(): with m_finished left over from the last read, that
    // method would stop at once without sending.
    resetProgress();
    m_phase = Phase::ReadingUnit;
    // The first request goes out immediately; the timer only repeats it.
    slotsGetStatus();
    m_readTimer.start(PollingTile::timerPeriod());
    m_finishTimer.start(kFinishPeriodMs);
}

// Stops both bus timers, so a read and a write are never repeated side by side. The phase and
// m_finishTimer are left to the callers. Clearing m_unitKnown makes the next read begin with the
// temperature unit again.
void PageScheduleClimate::resetProgress()
{
    m_unitKnown = false;
    m_finished = false;
    m_tries = 0;
    m_readTimer.stop();
    m_writeTimer.stop();
}

// With the phase back at Idle, a late page or write acknowledgement is ignored by handleReply().
void PageScheduleClimate::stopRefresh()
{
    resetProgress();
    m_phase = Phase::Idle;
    m_refreshAfterWrite = false;
    m_queuedWrites.clear();
}

// Sends whatever the read is waiting for, the unit first and then page m_page. The timer and
// handleReply() both call it, so a repeat asks for the same page until its reply has moved m_page
// on.
void PageScheduleClimate::sendRead()
{
    if (m_unitKnown) {
        if (m_kind.readCommand == ScheduleCommand::FloorHeatRead)
            readFloorHeatSchedule(m_subnetId, m_deviceId, channelIndex(), m_page);
        else
            readAcSchedule(m_subnetId, m_deviceId, channelIndex(), m_page);
    } else {
        readTemperatureUnit(m_subnetId, m_deviceId);
    }
}

void PageScheduleClimate::slotsGetStatus()
{
    if (m_finished) {
        m_readTimer.stop();
        return;
    }
    // Reached one timer period after the last counted send, which gives that send time to be
    // answered too. m_listComplete stays false, so adding a schedule is refused until a refresh
    // succeeds.
    if (m_tries >= kMaxSends) {
        m_readTimer.stop();
        m_phase = Phase::Idle;
        emit g_broadcastSocket.signalsInformation(tr("%1 lost connection").arg(m_unitName));
        return;
    }
    sendRead();
    ++m_tries;
}

void PageScheduleClimate::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    if (!isVisible())
        return;
    forEachPacketForMe(recvBuff, recvLength, [this](const BusReply &reply) {
        if (reply.isFrom(m_subnetId, m_deviceId))
            handleReply(reply);
    });
}

void PageScheduleClimate::handleReply(const BusReply &reply)
{
    // A unit reply is taken in any phase, but only the first one of a refresh starts the page
    // reads; a repeated one does not send the paging back to page 0.
    if (const std::optional<int> unit = decodeTemperatureUnitReply(reply)) {
        m_unitKnown = true;
        m_tries = 0;
        m_temperatureUnit = *unit;
        if (m_phase == Phase::ReadingUnit && !m_finished) {
            m_phase = Phase::ReadingPages;
            m_page = 0;
            m_pageCount = 1;
            sendRead();
        }
        return;
    }
    if (m_phase == Phase::ReadingPages) {
        // A reply that does not decode for this command, channel and page is ignored, and the
        // timer asks again.
        const std::optional<ClimateSchedulePage> page =
            decodeClimateScheduleReply(reply, m_kind.readCommand, channelIndex(), m_page);
        if (!page)
            return;
        m_maxCount = page->maxCount;
        m_pageCount = page->pageCount;
        for (const schedule &entry : page->entries)
            mergeSchedule(m_list, entry);
        // Pages count from 0: with three pages, m_page 0 and 1 ask for the next one, and at 2 the
        // test 3 > 3 fails and the read is complete. A page count of 0 or 1 ends it after the
        // first reply.
        if (m_pageCount > 1 && m_pageCount > m_page + 1) {
            m_tries = 0;
            ++m_page;
            sendRead();
        } else {
            m_finished = true;
            // The tiles are built only now, so a partly read list is not shown.
            m_listComplete = true;
            m_phase = Phase::Idle;
            buildScheduleItems();
        }
        return;
    }
    // Testing m_finished makes a second acknowledgement of the same write do nothing. The phase
    // stays Writing until the next tick of the write timer, where slotsSetStatus() reports success
    // and goes on.
    if (m_phase == Phase::Writing && !m_finished
        && isClimateScheduleWriteAck(reply, m_kind.writeCommand, channelIndex())) {
        m_finished = true;
        schedule record;
        record[0] = reply.sourceSubnet;
        record[1] = reply.sourceDevice;
        // The list is updated from the request that was sent, without reading it back. Request
        // bytes 4 to 13 become record bytes 2 to 11, so record[4], which tells a delete from a
        // save, is request byte 6.
        for (int k = 0; k < 10; ++k)
            record[2 + k] = quint8(m_request.at(4 + k));
        if (record[4] == kScheduleDelete)
            removeSchedule(m_list, record);
        else if (record[4] == kScheduleSave)
            mergeSchedule(m_list, record);
        buildScheduleItems();
    }
}

// Polls the shared progress to end the refresh indicator, for reads and writes alike. It leaves
// the phase alone; that is the work of the bus timers' slots.
void PageScheduleClimate::finishRefresh()
{
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    if (m_finished) {
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefresh(true);
    } else if (m_tries >= kMaxSends) {
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefreshWith(tr("%1 lost connection").arg(m_unitName));
    }
}

void PageScheduleClimate::pushButtonAddSchedule_clicked()
{
    // A number from a partly read list could be one the device already uses.
    if (m_phase != Phase::Idle) {
        emit g_broadcastSocket.signalsInformation(tr("Refreshing...,please wait for moment."));
        return;
    }
    // Idle with a partial list: the read was lost, and nothing reads it again until a refresh.
    if (!m_listComplete) {
        emit g_broadcastSocket.signalsInformation(tr("The schedules could not be read; please refresh them first."));
        return;
    }
    ACScheduleDlg dialog(nullptr);
    dialog.temperatureUnit = m_temperatureUnit;
    dialog.maxCount = m_maxCount;
    dialog.scheduleList = m_list;
    dialog.initDlgCtrl();
    // exec() runs its own event loop, so replies and page changes are still handled while the
    // dialog is open. These copies show afterwards whether the page has moved on.
    const int subnet = m_subnetId;
    const int device = m_deviceId;
    const int channel = m_channel;
    const QList<schedule> shown = m_list;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Entered again meanwhile, for another unit or with its list read afresh: the new
    // entry's number was chosen against a list no longer shown, and is dropped.
    if (m_subnetId != subnet || m_deviceId != device || m_channel != channel || !sameClimateSchedules(shown, m_list))
        return;
    writeSchedule(dialog.currentSchedule);
}

void PageScheduleClimate::writeSchedule(const schedule &record)
{
    // One write at a time: a later edit waits for the outcome of the one before.
    if (m_phase == Phase::Writing) {
        m_queuedWrites.append(record);
        return;
    }
    startWrite(record);
}

void PageScheduleClimate::startWrite(const schedule &record)
{
    // Kept as a member because each repeat sends the same bytes and the acknowledgement is turned
    // into a record from them.
    m_request = climateScheduleWrite(m_kind.writeCommand, channelIndex(), record);
    // The list of an interrupted read is partial: read it again after the write.
    if (m_phase == Phase::ReadingUnit || m_phase == Phase::ReadingPages)
        m_refreshAfterWrite = true;
    resetProgress();
    m_phase = Phase::Writing;
    slotsSetStatus();
    m_writeTimer.start(PollingTile::timerPeriod());
    // If the indicator of an interrupted refresh is still showing, the outcome of the write takes
    // it down.
    if (!m_finishTimer.isActive() && m_refreshingCtrl->isVisible())
        m_finishTimer.start(kFinishPeriodMs);
}

// Called once directly for the first send and then by the write timer. Success is noticed on the
// tick after the acknowledgement; after ten sends without one, the next tick reports the loss.
// Either way writeEnded() goes on with what is waiting.
void PageScheduleClimate::slotsSetStatus()
{
    if (m_finished) {
        m_writeTimer.stop();
        emit g_broadcastSocket.signalsInformation(tr("Save successfully"));
        writeEnded();
        return;
    }
    if (m_tries < kMaxSends) {
        const auto *content = reinterpret_cast<const quint8 *>(m_request.constData());
        if (m_kind.writeCommand == ScheduleCommand::FloorHeatWrite)
            writeFloorHeatSchedule(m_subnetId, m_deviceId, content, m_request.size());
        else
            writeAcSchedule(m_subnetId, m_deviceId, content, m_request.size());
        ++m_tries;
        return;
    }
    m_writeTimer.stop();
    emit g_broadcastSocket.signalsInformation(tr("%1 lost connection").arg(m_unitName));
    writeEnded();
}

void PageScheduleClimate::writeEnded()
{
    m_phase = Phase::Idle;
    // Queued writes go first, in the order they were made and even after a failed one. The
    // postponed refresh runs once, after the last, so that it reads the final state.
    if (!m_queuedWrites.isEmpty()) {
        const schedule next = m_queuedWrites.takeFirst();
        const bool reread = m_refreshAfterWrite;
        startWrite(next);
        m_refreshAfterWrite = m_refreshAfterWrite || reread;
        return;
    }
    if (m_refreshAfterWrite) {
        m_refreshAfterWrite = false;
        refresh();
    }
}

// Replaces all tiles with new ones made from m_list. Each tile is given the temperature unit when
// it is created, and connectTile() lets the derived page attach its own edit slot.
void PageScheduleClimate::buildScheduleItems()
{
    discardTiles<ScheduleACItem>(m_contentBox);
    auto *grid = qobject_cast<QGridLayout *>(m_contentBox->layout());
    if (grid) {
        // The grid is reused, and stretch factors set for an earlier list would otherwise still
        // shape the new one.
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSpacing(20);
    }
    QList<QWidget *> tiles;
    for (const schedule &record : qAsConst(m_list)) {
        auto *tile = new ScheduleACItem(record, m_temperatureUnit);
        connectTile(tile);
        tiles << tile;
    }
    placeInColumn(grid, tiles);
    // Only the first build gets here with a new grid; Qt does not replace a layout that a widget
    // already has.
    if (m_contentBox->layout() != grid)
        m_contentBox->setLayout(grid);
}
