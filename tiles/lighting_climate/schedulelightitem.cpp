/*
 * Shows one schedule number of a light, reads the light's schedules from its devices and writes an
 * edited one back. Records for four numbers per addressed slot lie in one flat list, found by
 * address, channel and number. Reading and writing share the try count, the finished flag and the
 * per-slot done marks, so stopRefresh has to clear them between the two. Replies advance the
 * marks, while the timers resend and notice the end. The "All" tile talks to no device: its
 * accepted edit is broadcast to the other visible tiles, which merge it and write it themselves.
 */
#include "tiles/lighting_climate/schedulelightitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "core/schedulecommands.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmateriallabel.h"
#include "tiles/common/colorlabel.h"
#include "tiles/common/pollingtile.h"
#include "tiles/lighting_climate/lightscheduledlg.h"
#include "tiles/lighting_climate/scheduletext.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPixmap>
#include <QPointer>

namespace {

constexpr int kMaxSends = 10;
constexpr int kNumbers = 4;
// Above any page number: the first page is always asked for.
constexpr int kUnknownPageCount = 0x7FFFFFFF;

// Scales percentages to 0..255 in whole numbers, rounding down: 50 gives 127 and 100 gives 255.
QColor channelColor(int red, int green, int blue)
{
    return QColor(red * 255 / 100, green * 255 / 100, blue * 255 / 100);
}

} // namespace

ScheduleLightItem::ScheduleLightItem(LightRecord light, bool isAll, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
    , m_light(light)
    , m_isAll(isAll)
{
    m_startTimer.setSingleShot(true);
    for (int slot = 0; slot < 4; ++slot)
        m_pageCount[slot] = kUnknownPageCount;

    if (m_isAll) {
        // These records carry no address, only their number in byte 3, so they are looked up with
        // firstIndexOf rather than indexOf.
        for (int n = 0; n < kNumbers; ++n) {
            schedule s;
            s[3] = quint8(n);
            m_list << s;
        }
    } else {
        const int slotCount = isMultiChannel() ? 4 : 1;
        for (int slot = 0; slot < slotCount; ++slot) {
            if (isMultiChannel()
                && (m_light.subnet_id[slot] <= 0 || m_light.device_id[slot] <= 0 || m_light.channel[slot] <= 0))
                continue;
            if (isMultiChannel() && indexOf(slot, 0) >= 0)
                continue;  // a second slot with the same address shares the records
            // Byte 2 holds the channel counted from 0 while the light counts from 1, so channel 5
            // is stored as 4. With four separate addresses a multi-channel light gets 16 records.
            for (int n = 0; n < kNumbers; ++n) {
                schedule s;
                s[0] = quint8(m_light.subnet_id[slot]);
                s[1] = quint8(m_light.device_id[slot]);
                s[2] = quint8(m_light.channel[slot] - 1);
                s[3] = quint8(n);
                m_list << s;
            }
        }
    }

    const QString name = m_isAll ? tr("All") : fieldText(m_light.light_remark);
    m_title = new QtMaterialCheckBox(QString());
    m_title->setText(elidedCaption(name, QFontMetrics(m_title->font()), 200));
    m_title->setEnabled(false);
    m_time = new QtMaterialLabel(tr("00:00"), 4);
    m_repeat = new QtMaterialLabel(tr("Repeat:"));
    // The tile has either m_levelLabel or m_colorLabel, never both. updateStatus repeats this
    // choice by light type, so the two must be changed together.
    QWidget *level = nullptr;
    if (!m_isAll && m_light.light_type == LightTypeDimmer) {
        m_levelLabel = new QtMaterialLabel(tr("0%"));
        level = m_levelLabel;
    } else if (!m_isAll && (isMultiChannel() || isColorLight())) {
        m_colorLabel = new ColorLabel;
        level = m_colorLabel;
    } else {
        m_levelLabel = new QtMaterialLabel(QString());
        m_levelLabel->setFixedSize(64, 36);
        m_levelLabel->setScaledContents(true);
        m_levelPicture = scheduleSwitchPicture(false);
        m_levelLabel->setPixmap(QPixmap(m_levelPicture));
        level = m_levelLabel;
    }

    auto *upper = new QGridLayout;
    upper->setSpacing(20);
    upper->addWidget(m_title, 0, 0);
    upper->addWidget(m_time, 1, 0, Qt::AlignRight);
    upper->setRowStretch(1, 1);
    upper->setColumnStretch(0, 1);
    auto *lower = new QGridLayout;
    lower->setSpacing(20);
    lower->addWidget(m_repeat, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    lower->addWidget(level, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    lower->setRowStretch(0, 1);
    lower->setColumnStretch(0, 1);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addLayout(upper, 0, 0);
    grid->addLayout(lower, 1, 0, Qt::AlignBottom);
    grid->setRowStretch(1, 1);
    setFixedHeight(220);

    connect(this, &DynamicWidget::signalsPressed, this, &ScheduleLightItem::slotsPressed);
    connect(&m_pollTimer, &QTimer::timeout, this, &ScheduleLightItem::slotsGetStatus);
    connect(&m_writeTimer, &QTimer::timeout, this, &ScheduleLightItem::slotsSetStatus);
    connect(&m_startTimer, &QTimer::timeout, this, &ScheduleLightItem::startRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &ScheduleLightItem::stopRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &ScheduleLightItem::dataIsComming);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsScheduleStatus, this,
            &ScheduleLightItem::slotsScheduleStatus);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsScheduleChanged, this,
            &ScheduleLightItem::slotsScheduleChanged);
}

bool ScheduleLightItem::hasWhiteSlot() const
{
    return isMultiChannel() && m_light.subnet_id[3] > 0 && m_light.device_id[3] > 0;
}

// One bit per slot that has to be done before a read or write counts as complete: 0x01 for a
// single-channel light, 0x07 for three colours, 0x0F with white.
quint8 ScheduleLightItem::neededBits() const
{
    if (!isMultiChannel())
        return 0x01;
    return hasWhiteSlot() ? 0x0F : 0x07;
}

// Compares the device address but not the channel, so one reply can match several slots of the
// same device.
bool ScheduleLightItem::slotFrom(int slot, const BusReply &reply) const
{
    return reply.isFrom(m_light.subnet_id[slot], m_light.device_id[slot]);
}

int ScheduleLightItem::indexOf(int slot, int number) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        const schedule &s = m_list.at(i);
        if (s[0] == quint8(m_light.subnet_id[slot]) && s[1] == quint8(m_light.device_id[slot])
            && s[2] + 1 == m_light.channel[slot] && s[3] == number)
            return i;
    }
    return -1;
}

// Ignores the address, which suits tiles with one record per number: the "All" tile and lights
// that use only slot 0.
int ScheduleLightItem::firstIndexOf(int number) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i)[3] == number)
            return i;
    }
    return -1;
}

void ScheduleLightItem::startRefreshDelayed(int ms)
{
    // There is no device to read, so the tile reports itself finished at once and does not hold up
    // whoever waits for the refresh.
    if (m_isAll) {
        m_finished = true;
        return;
    }
    stopRefresh();
    if (ms > 0)
        m_startTimer.start(ms);
    else
        startRefresh();
}

// This turns true right after the tenth unanswered send, one period before the lost-connection
// message appears.
bool ScheduleLightItem::isRefreshFinished() const
{
    return m_finished || m_tries >= kMaxSends;
}

// Ends a pending write as well as a read, and forgets page progress, so the next refresh begins at
// page 0 of each slot.
void ScheduleLightItem::stopRefresh()
{
    m_doneMask = 0;
    m_finished = false;
    m_tries = 0;
    for (int slot = 0; slot < 4; ++slot) {
        m_nextPage[slot] = 0;
        m_pageCount[slot] = kUnknownPageCount;
    }
    m_pollTimer.stop();
    m_writeTimer.stop();
    m_startTimer.stop();
}

void ScheduleLightItem::startRefresh()
{
    m_startTimer.stop();
    slotsGetStatus();
    m_pollTimer.start(PollingTile::timerPeriod());
}

// Returns the lowest slot not yet read, with white last, or -1 when nothing is left; requestPage
// accepts the -1 and sends nothing.
int ScheduleLightItem::slotToRead() const
{
    if (!isMultiChannel())
        return (m_doneMask & 0x01) ? -1 : 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (!(m_doneMask & (1u << slot)))
            return slot;
    }
    if (hasWhiteSlot() && !(m_doneMask & 0x08))
        return 3;
    return -1;
}

void ScheduleLightItem::requestPage(int slot)
{
    if (slot >= 0 && m_nextPage[slot] < m_pageCount[slot])
        readLightSchedule(m_light.subnet_id[slot], m_light.device_id[slot], m_nextPage[slot]);
}

// With a period of 1000 ms and no answer, the sends go out at 0 to 9 seconds and the tick at 10
// seconds reports the loss. The finished check comes first, so a completed read just stops the
// timer.
void ScheduleLightItem::slotsGetStatus()
{
    if (m_finished) {
        m_pollTimer.stop();
        return;
    }
    if (m_tries >= kMaxSends) {
        m_pollTimer.stop();
        emit g_broadcastSocket.signalsInformation(tr("%1 lost connection").arg(fieldText(m_light.light_remark)));
        return;
    }
    requestPage(slotToRead());
    ++m_tries;
}

void ScheduleLightItem::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    if (!isVisible() || m_isAll)
        return;
    forEachPacketForMe(recvBuff, recvLength, [this](const BusReply &reply) { handleReply(reply); });
}

void ScheduleLightItem::handleReply(const BusReply &reply)
{
    if (isLightScheduleWriteAck(reply))
        takeWriteAck(reply);
    else
        takeReadReply(reply);
}

// Stores the records of this slot's channel and skips those of other channels. Returns true when
// another page must be read: with 3 pages, pages 0 and 1 return true and page 2 returns false. The
// caller moves m_nextPage on only after this comparison.
bool ScheduleLightItem::takeRecords(int slot, const QList<QByteArray> &records, int pageCount)
{
    m_pageCount[slot] = pageCount;
    for (const QByteArray &raw : records) {
        if (quint8(raw.at(0)) + 1 != m_light.channel[slot])
            continue;
        const schedule s = lightScheduleFromWire(m_light.subnet_id[slot], m_light.device_id[slot], raw, isColorLight());
        const int at = indexOf(slot, s[3]);
        if (at < 0)
            continue;  // only the four numbers the tile lists
        m_list[at] = s;
        if (isColorLight()) {
            m_light.brightness[0] = s[10];
            m_light.brightness[1] = s[12];
            m_light.brightness[2] = s[13];
        } else if (isMultiChannel()) {
            m_light.brightness[slot] = s[10];
        }
    }
    return pageCount > 1 && pageCount > m_nextPage[slot] + 1;
}

void ScheduleLightItem::takeReadReply(const BusReply &reply)
{
    // Only while reading: the channel marks of a write must not be set by a late page.
    if (!m_pollTimer.isActive())
        return;
    const std::optional<LightSchedulePage> page = decodeLightScheduleReply(reply, isColorLight());
    if (!page)
        return;
    const int slotCount = isMultiChannel() ? (hasWhiteSlot() ? 4 : 3) : 1;
    bool accepted = false;
    // Slots on the same device advance together: if three colours share one address, a single page
    // 0 serves all of them and is not requested three times. A page other than the expected one,
    // such as a repeated reply, is ignored.
    for (int slot = 0; slot < slotCount; ++slot) {
        if ((m_doneMask & (1u << slot)) || !slotFrom(slot, reply) || page->page != m_nextPage[slot])
            continue;
        accepted = true;
        if (takeRecords(slot, page->records, page->pageCount))
            ++m_nextPage[slot];
        else
            m_doneMask |= quint8(1u << slot);
    }
    // Another light's reply is no answer to this one.
    if (!accepted || m_finished)
        return;
    // The next page is requested at once below without counting as a try, so each good reply gives
    // the device a fresh run of ten timed sends.
    m_tries = 0;
    if ((m_doneMask & neededBits()) == neededBits()) {
        m_finished = true;
        updateStatus();
        return;
    }
    if (isMultiChannel())
        updateStatus();
    requestPage(slotToRead());
}

// An acknowledgement is matched by address alone and marks each needed slot on that device, in
// step with sendWrite, which puts those slots into one packet. The following device is written at
// the next timer tick, not from here.
void ScheduleLightItem::takeWriteAck(const BusReply &reply)
{
    if (!m_writeTimer.isActive() || m_finished)
        return;
    if (!isMultiChannel()) {
        if (slotFrom(0, reply))
            m_finished = true;
        return;
    }
    bool matched = false;
    for (int slot = 0; slot < 4; ++slot) {
        if ((neededBits() & (1u << slot)) && slotFrom(slot, reply)) {
            m_doneMask |= quint8(1u << slot);
            matched = true;
        }
    }
    if (!matched)
        return;
    m_tries = 0;
    if ((m_doneMask & neededBits()) == neededBits())
        m_finished = true;
}

// Sends one packet for the first device not yet acknowledged. If slots 0 and 1 share device A and
// slots 2 and 3 share device B, the first packet carries two records for A; once marks 0x03 are
// set, the next carries two for B.
void ScheduleLightItem::sendWrite()
{
    const int number = m_scheduleNo;
    if (!isMultiChannel()) {
        const int at = indexOf(0, number);
        if (at < 0)
            return;
        const QByteArray content = lightScheduleWrite({lightScheduleToWire(m_list.at(at), isColorLight())});
        writeLightSchedule(m_light.subnet_id[0], m_light.device_id[0],
                           reinterpret_cast<const quint8 *>(content.constData()), content.size());
        return;
    }
    const int red = indexOf(0, number);
    if (red < 0)
        return;
    const schedule r0 = m_list.at(red);
    // The record of slot 0 is the template, so all channels get the same enabled bit, time and
    // weekdays; only the channel and the level in byte 10 are the slot's own, with level 0 if the
    // slot has no record.
    const auto recordOf = [this, &r0, number](int slot) {
        const int at = indexOf(slot, number);
        schedule s = r0;
        s[2] = quint8(m_light.channel[slot] - 1);
        s[3] = quint8(number);
        s[10] = at >= 0 ? m_list.at(at)[10] : 0;
        return lightScheduleToWire(s, false);
    };
    const int last = hasWhiteSlot() ? 3 : 2;
    int first = -1;
    for (int slot = 0; slot < 3 && first < 0; ++slot) {
        if (!(m_doneMask & (1u << slot)))
            first = slot;
    }
    QList<QByteArray> records;
    if (first >= 0) {
        for (int slot = first; slot <= last; ++slot) {
            if (m_light.subnet_id[slot] == m_light.subnet_id[first] && m_light.device_id[slot] == m_light.device_id[first])
                records << recordOf(slot);
        }
    } else if (hasWhiteSlot() && !(m_doneMask & 0x08)) {
        first = 3;
        records << recordOf(3);
    } else {
        return;
    }
    const QByteArray content = lightScheduleWrite(records);
    writeLightSchedule(m_light.subnet_id[first], m_light.device_id[first],
                       reinterpret_cast<const quint8 *>(content.constData()), content.size());
}

// Success is announced here, at the first tick after the last acknowledgement, and stopping the
// timer keeps the message from being repeated.
void ScheduleLightItem::slotsSetStatus()
{
    if (m_finished) {
        m_writeTimer.stop();
        emit g_broadcastSocket.signalsInformation(tr("Save successfully"));
        return;
    }
    if (m_tries >= kMaxSends) {
        m_writeTimer.stop();
        emit g_broadcastSocket.signalsInformation(tr("%1 lost connection").arg(fieldText(m_light.light_remark)));
        return;
    }
    sendWrite();
    ++m_tries;
}

void ScheduleLightItem::startWrite()
{
    // Must come first: after a completed read m_finished and the done marks are still set, and
    // slotsSetStatus would report success without sending anything.
    stopRefresh();
    slotsSetStatus();
    m_writeTimer.start(PollingTile::timerPeriod());
}

bool ScheduleLightItem::isEnabledShown() const
{
    return m_title->isChecked();
}

QString ScheduleLightItem::timeText() const
{
    return m_time->text();
}

QString ScheduleLightItem::repeatText() const
{
    return m_repeat->text();
}

QString ScheduleLightItem::levelText() const
{
    return m_levelLabel ? m_levelLabel->text() : QString();
}

QColor ScheduleLightItem::levelColor() const
{
    return m_colorLabel ? m_colorLabel->color() : QColor();
}

// Fills the labels from the records of the shown number. A multi-channel light mixes its swatch
// from the levels of slots 0 to 2 and takes enabled, time and weekdays from slot 0; without a
// record for the number those labels keep their old text.
void ScheduleLightItem::updateStatus()
{
    if (!m_isAll && isMultiChannel()) {
        int levels[3] = {};
        for (int slot = 0; slot < 3; ++slot) {
            const int at = indexOf(slot, m_scheduleNo);
            levels[slot] = at >= 0 ? m_list.at(at)[10] : 0;
        }
        m_colorLabel->setColor(channelColor(levels[0], levels[1], levels[2]));
    }
    const int at = m_isAll ? firstIndexOf(m_scheduleNo) : indexOf(0, m_scheduleNo);
    if (at < 0)
        return;
    const schedule &s = m_list.at(at);
    // Bit 0x80 of byte 4 is the enabled mark; a colour light is shown as enabled whatever that bit
    // says.
    m_title->setChecked(isColorLight() || (s[4] & 0x80));
    m_time->setText(lightScheduleTimeText(s));
    m_repeat->setText(scheduleRepeatText(s[9]));
    if (m_isAll || (!isMultiChannel() && !isColorLight() && m_light.light_type != LightTypeDimmer)) {
        m_levelPicture = scheduleSwitchPicture(s[10] != 0);
        m_levelLabel->setPixmap(QPixmap(m_levelPicture));
    } else if (m_light.light_type == LightTypeDimmer) {
        m_levelLabel->setText(QStringLiteral("%1%").arg(s[10]));
    } else if (isColorLight()) {
        quint8 r = 0, g = 0, b = 0;
        // The level 0..100 is scaled to 0..120 for the conversion, so level 50 is passed as 60.
        hsl240ToRgb(s[12], s[13], s[10] * 120.0f / 100.0f, r, g, b);
        m_colorLabel->setColor(QColor(r, g, b));
    }
}

// Copies the shown number's levels into m_light, which slotsPressed hands to the dialog. For a
// colour light, bytes 10, 12 and 13 go to brightness 0, 1 and 2, the same order as in takeRecords.
void ScheduleLightItem::levelsFromShownNumber()
{
    if (m_isAll)
        return;
    if (isColorLight()) {
        const int at = indexOf(0, m_scheduleNo);
        if (at >= 0) {
            m_light.brightness[0] = m_list.at(at)[10];
            m_light.brightness[1] = m_list.at(at)[12];
            m_light.brightness[2] = m_list.at(at)[13];
        }
    } else if (isMultiChannel()) {
        const int slotCount = hasWhiteSlot() ? 4 : 3;
        for (int slot = 0; slot < slotCount; ++slot) {
            const int at = indexOf(slot, m_scheduleNo);
            if (at >= 0)
                m_light.brightness[slot] = m_list.at(at)[10];
        }
    }
}

void ScheduleLightItem::slotsPressed()
{
    LightScheduleDlg dialog(m_light, nullptr);
    dialog.scheduleList = m_list;
    dialog.scheduleNo = m_scheduleNo;
    dialog.isAll = m_isAll;
    dialog.initDlgCtrl();
    const QPointer<ScheduleLightItem> self(this);
    const int result = dialog.exec();
    // A page entered again meanwhile built new tiles, which read the devices
    // afresh: the edit of this one is dropped with it.
    if (!self || result != QDialog::Accepted)
        return;
    m_light = dialog.light;
    m_list = dialog.scheduleList;
    updateStatus();
    if (m_isAll) {
        // The broadcast also comes back to this tile, where slotsScheduleStatus returns at once
        // because of m_isAll.
        const int at = firstIndexOf(m_scheduleNo);
        if (at >= 0)
            emit g_broadcastSocket.signalsScheduleStatus(m_list.at(at));
        return;
    }
    startWrite();
}

// Merges an edit of the "All" tile into this light's own records, then writes the result to its
// devices; a hidden tile takes no part.
void ScheduleLightItem::slotsScheduleStatus(schedule _schedule)
{
    if (!isVisible() || m_isAll)
        return;
    // Bytes 0 to 3 (address, channel and number) stay the record's own, otherwise indexOf would no
    // longer find it.
    const auto take = [&_schedule](schedule &own, bool keepLevel, bool keepColor) {
        schedule s = _schedule;
        for (int k = 0; k < 4; ++k)
            s[k] = own[k];
        if (keepLevel)
            s[10] = own[10];
        if (keepColor) {
            s[12] = own[12];
            s[13] = own[13];
        }
        own = s;
    };
    if (isMultiChannel()) {
        const int slotCount = hasWhiteSlot() ? 4 : 3;
        for (int slot = 0; slot < slotCount; ++slot) {
            const int at = indexOf(slot, m_scheduleNo);
            if (at < 0)
                continue;
            // The colour slots keep their levels and only white follows the broadcast one: with
            // level 80, white becomes 80 while red, green and blue stay as they were.
            take(m_list[at], slot < 3, false);
            if (slot == 3)
                m_light.brightness[3] = _schedule[10];
        }
    } else {
        const int at = firstIndexOf(m_scheduleNo);
        if (at >= 0) {
            // A colour light takes the new level in byte 10 but keeps its own bytes 12 and 13; a
            // dimmer or switch takes all that follows byte 3.
            take(m_list[at], false, isColorLight());
            if (isColorLight()) {
                m_light.brightness[0] = _schedule[10];
                m_light.brightness[1] = m_list.at(at)[12];
                m_light.brightness[2] = m_list.at(at)[13];
            }
        }
    }
    updateStatus();
    startWrite();
}

void ScheduleLightItem::slotsScheduleChanged(int schedule_no)
{
    if (!isVisible())
        return;
    // Set before the two calls below, since both look up records by m_scheduleNo. No read is
    // needed, because the list already holds the four numbers.
    m_scheduleNo = schedule_no;
    levelsFromShownNumber();
    updateStatus();
}
