/*
 * Reads an energy meter as a chain of single requests and turns the answers into a cost per hour
 * and the costs of twelve months. The read for the lowest unset step bit goes out, a decoded reply
 * fills m_state or m_record, and stepDone sets the bit and sends the next read at once. Each known
 * meter type has its own steps, ending with the live values and then thirteen stored readings. The
 * gauge is filled after the live values; costs and chart follow when the last reading is in.
 */
#include "tiles/metering_security/energymeteritem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/energymeterreading.h"
#include "core/fixedtext.h"
#include "core/metercommands.h"
#include "core/meterhistory.h"
#include "core/securitycommands.h"
#include "tiles/metering_security/barchartview.h"
#include "tiles/metering_security/energymeterbasicitem.h"

#include <QDate>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace {

// Type 0 steps.
constexpr int kPhases = 0x0001;
// Bits are worked through from the lowest up, so the values fix the order of the reads. The season
// limits must be known before the clock, because takeClock derives the current season from both,
// and the reads from kPriceUnit to kOtherDegree are asked for by season.
constexpr int kSeasons = 0x0002;
constexpr int kRental = 0x0004;
constexpr int kMode = 0x0008;
constexpr int kOrvoClock = 0x0010;
constexpr int kPriceUnit = 0x0020;
constexpr int kLadder = 0x0040;
constexpr int kOtherLadder = 0x0080;
constexpr int kPeriodPrices = 0x0100;
constexpr int kOtherPeriodPrices = 0x0200;
constexpr int kDegree = 0x0400;
constexpr int kOtherDegree = 0x0800;
constexpr int kPeriodTable = 0x1000;
constexpr int kOrvoLive = 0x2000;
constexpr int kOrvoReadings = 0x4000;
// Type 1 and 2 steps.
constexpr int kClock = 0x0001;
constexpr int kDevicesLive = 0x0002;
constexpr int kDevicesReadings = 0x0004;
// These share values with the steps above: 0x0002 is the live read for one type and the tariff
// read for the other. A flag word therefore means something only together with m_record.type.
constexpr int kChannelTariff = 0x0002;
constexpr int kChannelLive = 0x0004;
constexpr int kChannelReadings = 0x0008;

constexpr int kAllPhases = 0x7;

// The lowest step not yet done, or 0 when all up to last are set. Flags of 0x0017 give 0x0008, and
// steps set ahead of their turn are skipped later. last must be a single bit.
int firstClear(int flags, int last)
{
    for (int bit = 1; bit <= last; bit <<= 1) {
        if (!(flags & bit))
            return bit;
    }
    return 0;
}

int firstClearPhase(int flags)
{
    for (int p = 1; p <= 3; ++p) {
        if (!(flags & (1 << (p - 1))))
            return p;
    }
    return 0;
}

} // namespace

EnergyMeterItem::EnergyMeterItem(PowerMeterRecord record, const QColor &color, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
    , m_color(color)
{
    m_data.room_id = m_record.room_id;
    copyToField(m_data.price_unit, fieldText(m_record.price_unit));

    m_gauge = new EnergyMeterBasicItem;

    m_chartView = new BarChartView(m_color, tr("Last 12 Months Cost"), 200);
    setPalette(m_chartView->palette());

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    // The card takes the tile's whole height; the chart keeps off the right corners.
    grid->setContentsMargins(0, 0, 10, 0);
    grid->addWidget(m_gauge, 0, 0);
    grid->addWidget(m_chartView, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(320);
}

QStringList EnergyMeterItem::chartMonths() const
{
    return m_chartView->categories();
}

QList<qreal> EnergyMeterItem::chartValues() const
{
    return m_chartView->values();
}

qreal EnergyMeterItem::chartTop() const
{
    return m_chartView->top();
}

QString EnergyMeterItem::deviceName() const
{
    const PowerMeterRecord &r = m_record;
    if (r.type == PowerMeterDevices && m_state.phaseCount == 3) {
        return QString::asprintf("%d-%d,%d-%d or %d-%d", r.subnet_ids[0], r.device_ids[0], r.subnet_ids[1],
                                 r.device_ids[1], r.subnet_ids[2], r.device_ids[2]);
    }
    if (r.type == PowerMeterDevices)
        return QString::asprintf("%d-%d", r.subnet_ids[0], r.device_ids[0]);
    return QString::asprintf("%d-%d", r.subnet_id, r.device_id);
}

// Brings the tile back to the start of a read: step flags, phase values and readings go, and the
// card and chart are emptied. m_record is left alone, so prices and phase addresses taken from
// earlier replies stay until new ones overwrite them.
void EnergyMeterItem::clearProgress()
{
    m_state = MeterState();
    m_costPerHour = 0;
    m_gauge->setValues(0, 0, 0, 0, QString(), false, false);
    clearChart();
    if (m_record.type == PowerMeterDevices) {
        const PowerMeterRecord &r = m_record;
        // Set after the reset above, which would wipe it. This type has no step that asks for the
        // phases, so the addresses decide: one missing part for phase 2 or 3 makes it a meter of
        // one phase.
        const bool incomplete = r.subnet_ids[1] <= 0 || r.device_ids[1] <= 0 || r.subnet_ids[2] <= 0
            || r.device_ids[2] <= 0;
        m_state.phaseCount = incomplete ? 1 : 3;
    }
}

// ---- requests

void EnergyMeterItem::sendRead()
{
    switch (m_record.type) {
    case PowerMeterOrvo:
        sendOrvoStep();
        break;
    case PowerMeterDevices:
        sendDevicesStep();
        break;
    case PowerMeterThreePhase:
        sendChannelStep();
        break;
    default:
        // A meter of no known kind gets the first Orvo read; its replies are
        // not taken, so it ends reported lost rather than refreshed.
        readMeterD2(m_record.subnet_id, m_record.device_id);
        break;
    }
}

// Passing 0 keeps the step open but still sends the next request, which is how a step moves on to
// the next phase or reading. Several bits at once skip steps: 0x00E0 after the price unit leads
// straight to kPeriodPrices. Values the next request uses, such as readingIndex, must be set
// before the call.
void EnergyMeterItem::stepDone(int bits)
{
    m_state.stepFlags |= bits;
    resetTries();
    if (!finished())
        sendRead();
}

// Picks the device to ask next. One phase means the first device whatever the flags say; with
// three it is the first that has not answered. Any other count, or three answered phases, gives
// false, leaves subnet and device untouched, and the callers send nothing.
bool EnergyMeterItem::phaseTarget(int answeredFlags, int &subnet, int &device) const
{
    int p = 0;
    if (m_state.phaseCount == 1)
        p = 1;
    else if (m_state.phaseCount == 3)
        p = firstClearPhase(answeredFlags);
    if (p == 0)
        return false;
    subnet = m_record.subnet_ids[p - 1];
    device = m_record.device_ids[p - 1];
    return true;
}

void EnergyMeterItem::sendLiveRead()
{
    int subnet = 0;
    int device = 0;
    if (phaseTarget(m_state.livePhaseFlags, subnet, device))
        readMeter01(subnet, device);
}

void EnergyMeterItem::sendReadingRead()
{
    int subnet = 0;
    int device = 0;
    if (phaseTarget(m_state.readingPhaseFlags, subnet, device))
        readMeterV(subnet, device, m_state.readingIndex);
}

void EnergyMeterItem::sendOrvoStep()
{
    const int subnet = m_record.subnet_id;
    const int device = m_record.device_id;
    // Holds the meter's season only once kOrvoClock is done; the steps that use it come later.
    // Seasons are 0 and 1, so 1 - s is the other one.
    const int s = m_state.currentSeason;
    const int other = 1 - s;
    switch (firstClear(m_state.stepFlags, kOrvoReadings)) {
    case kPhases: readMeterD2(subnet, device); break;
    case kSeasons: readMeterDC00(subnet, device); break;
    case kRental: readMeterDC01(subnet, device); break;
    case kMode: readMeterDC02(subnet, device); break;
    case kOrvoClock: readMeterReading(subnet, device); break;
    case kPriceUnit: readMeterD4V02(subnet, device, s); break;
    case kLadder: readMeterD4V00(subnet, device, s); break;
    case kOtherLadder: readMeterD4V00(subnet, device, other); break;
    case kPeriodPrices: readMeterD4V01(subnet, device, s); break;
    case kOtherPeriodPrices: readMeterD4V01(subnet, device, other); break;
    case kDegree: readMeterD8V(subnet, device, s); break;
    case kOtherDegree: readMeterD8V(subnet, device, other); break;
    // Asked of the first phase device, whose address arrived with the kPhases reply;
    // takeTariffReply accepts the table only from there.
    case kPeriodTable: readMeterC9(m_record.subnet_ids[0], m_record.device_ids[0]); break;
    case kOrvoLive: sendLiveRead(); break;
    case kOrvoReadings: sendReadingRead(); break;
    default: break;
    }
}

void EnergyMeterItem::sendDevicesStep()
{
    switch (firstClear(m_state.stepFlags, kDevicesReadings)) {
    case kClock: readMeterReading(m_record.subnet_id, m_record.device_id); break;
    case kDevicesLive: sendLiveRead(); break;
    case kDevicesReadings: sendReadingRead(); break;
    default: break;
    }
}

void EnergyMeterItem::sendChannelStep()
{
    const int subnet = m_record.subnet_id;
    const int device = m_record.device_id;
    // Requests count channels from 0 while the reply decoders are given the record's own number,
    // so channel 1 is asked for as 0 and decoded as 1.
    const int index = m_record.channel - 1;
    switch (firstClear(m_state.stepFlags, kChannelReadings)) {
    case kClock: readMeterReading(subnet, device); break;
    case kChannelTariff: readMeterVBC(subnet, device, index); break;
    case kChannelLive: readMeterV65(subnet, device, index); break;
    case kChannelReadings: readMeterVChannel(subnet, device, index, m_state.readingIndex); break;
    default: break;
    }
}

// ---- replies

bool EnergyMeterItem::isMeter(const BusReply &reply) const
{
    return reply.isFrom(m_record.subnet_id, m_record.device_id);
}

int EnergyMeterItem::phaseOf(const BusReply &reply) const
{
    for (int p = 1; p <= 3; ++p) {
        if (reply.isFrom(m_record.subnet_ids[p - 1], m_record.device_ids[p - 1]))
            return p;
    }
    return 0;
}

void EnergyMeterItem::handleReply(const BusReply &reply)
{
    const int type = m_record.type;
    if (type < PowerMeterOrvo || type > PowerMeterThreePhase)
        return;
    // Tried first because all three types read the clock. A clock from another device ends here
    // too and reaches no other decoder.
    if (const auto clock = decodeMeterClockReply(reply)) {
        if (isMeter(reply))
            takeClock(*clock);
    } else if (type == PowerMeterThreePhase) {
        if (isMeter(reply))
            takeThreePhaseReply(reply);
    } else {
        takeOrvoReply(reply);
    }
}

void EnergyMeterItem::takeClock(const MeterClock &clock)
{
    MeterState &m = m_state;
    m.meterYear = clock.year;
    m.meterMonth = clock.month;
    m.meterDay = clock.day;
    m.meterHour = clock.hour;
    m.meterMinute = clock.minute;
    m.meterSecond = clock.second;
    if (!isPossibleMeterDate(m.meterMonth, m.meterDay)) {
        // The months and seasons of the costs follow the computer's calendar instead.
        emit g_broadcastSocket.signalsInformation(tr("%1 sent the impossible date %2-%3-%4; the computer's date is used")
                                                      .arg(QString::asprintf("%d-%d", m_record.subnet_id,
                                                                             m_record.device_id))
                                                      .arg(m.meterYear)
                                                      .arg(m.meterMonth)
                                                      .arg(m.meterDay));
    }
    // Year, month and day are replaced together, so an impossible date leaves no mix of the two
    // calendars; hour, minute and second stay the meter's own.
    const QDate date = meterDateOr(m.meterYear, m.meterMonth, m.meterDay, QDate::currentDate());
    m.meterYear = date.year();
    m.meterMonth = date.month();
    m.meterDay = date.day();
    if (m_record.type == PowerMeterOrvo) {
        // Needs the season limits from the kSeasons step. The three-phase type gets its limits
        // after the clock and works out the season in takeThreePhaseReply.
        m.currentSeason = seasonOfMonth(m.meterMonth, m.seasonStart, m.seasonEnd);
        stepDone(kOrvoClock);
    } else {
        stepDone(kClock);
    }
}

void EnergyMeterItem::takeOrvoReply(const BusReply &reply)
{
    const int phase = phaseOf(reply);
    if (!isMeter(reply) && phase == 0)
        return;
    const bool orvo = m_record.type == PowerMeterOrvo;
    if (orvo && takeTariffReply(reply, phase))
        return;
    if (const auto live = decodeMeterLiveReply(reply))
        takeLiveValues(*live, phase, orvo ? kOrvoLive : kDevicesLive);
    else if (const auto record = decodeMeterEnergyRecordReply(reply))
        takeReading(*record, phase, orvo ? kOrvoReadings : kDevicesReadings);
}

// True means the reply was recognised, not that it was used: one for the wrong season or phase is
// dropped here without marking its step, and the live and reading decoders are not tried on it.
bool EnergyMeterItem::takeTariffReply(const BusReply &reply, int phase)
{
    MeterState &m = m_state;
    if (const auto devices = decodeMeterPhasesReply(reply)) {
        m.phaseCount = devices->phaseCount;
        std::copy(devices->subnetIds, devices->subnetIds + 3, m_record.subnet_ids);
        std::copy(devices->deviceIds, devices->deviceIds + 3, m_record.device_ids);
        stepDone(kPhases);
    } else if (const auto seasons = decodeMeterSeasonsReply(reply)) {
        m.seasonStart = seasons->start;
        m.seasonEnd = seasons->end;
        stepDone(kSeasons);
    } else if (const auto rental = decodeMeterRentalReply(reply)) {
        m_record.electricity_rental = *rental;
        stepDone(kRental);
    } else if (const auto mode = decodeMeterModeReply(reply)) {
        m.tariffMode = *mode;
        stepDone(kMode);
    } else if (const auto unit = decodeMeterPriceUnitReply(reply)) {
        // The price unit is asked of the current season only.
        if (unit->season != m.currentSeason)
            return true;
        copyToField(m_record.price_unit, unit->unit);
        // A pure time-of-use tariff has no use for tier prices, so both ladder reads are marked
        // done with the unit. The mode is known by now, since kMode comes earlier.
        stepDone(kPriceUnit | (m.tariffMode == TariffTimeOfUse ? kLadder | kOtherLadder : 0));
    } else if (const auto prices = decodeMeterPricesReply(reply)) {
        takeTariffPrices(*prices);
    } else if (const auto thresholds = decodeMeterThresholdsReply(reply)) {
        if (thresholds->season == m.currentSeason) {
            std::copy(thresholds->thresholds, thresholds->thresholds + 3, m_record.degree);
            stepDone(kDegree);
        } else if (thresholds->season == 1 - m.currentSeason) {
            std::copy(thresholds->thresholds, thresholds->thresholds + 3, m.otherDegree);
            stepDone(kOtherDegree);
        }
    } else if (const auto table = decodeMeterPeriodTableReply(reply)) {
        if (phase != 1)
            return true;
        std::copy(table->entries, table->entries + 10, m.periodTable);
        stepDone(kPeriodTable);
    } else {
        return false;
    }
    return true;
}

void EnergyMeterItem::takeTariffPrices(const MeterPrices &prices)
{
    MeterState &m = m_state;
    const bool current = prices.season == m.currentSeason;
    if (!current && prices.season != 1 - m.currentSeason)
        return;
    if (!prices.timeOfUse) {
        if (current) {
            std::copy(prices.prices, prices.prices + 4, m_record.ladder);
            stepDone(kLadder);
        } else {
            std::copy(prices.prices, prices.prices + 4, m.otherLadder);
            // The mirror case: with tiered prices only, both time-of-use reads are marked done
            // here and the next is kDegree. TariffBoth skips neither.
            stepDone(kOtherLadder | (m.tariffMode == TariffTiered ? kPeriodPrices | kOtherPeriodPrices : 0));
        }
    } else if (current) {
        std::copy(prices.prices, prices.prices + 4, m.periodPrices);
        stepDone(kPeriodPrices);
    } else {
        std::copy(prices.prices, prices.prices + 4, m.otherPeriodPrices);
        stepDone(kOtherPeriodPrices);
    }
}

// A meter of three phases collects one reply per phase, in any order, and goes on only when the
// flags reach 0b111; until then stepDone(0) asks the next phase. With one phase, the first
// device's values are the meter's.
void EnergyMeterItem::takeLiveValues(const MeterLiveValues &live, int phase, int liveBit)
{
    MeterState &m = m_state;
    if (m.phaseCount == 3) {
        if (phase == 0)
            return;
        m.phaseVoltage[phase - 1] = live.voltage;
        m.phaseCurrent[phase - 1] = live.current;
        m.phasePower[phase - 1] = live.power;
        m.livePhaseFlags |= 1 << (phase - 1);
        if (m.livePhaseFlags != kAllPhases) {
            stepDone(0);
            return;
        }
        combinePhases();
    } else {
        if (phase != 1)
            return;
        m.voltage = live.voltage;
        m.current = live.current;
        m.power = live.power;
    }
    liveValuesDone(liveBit);
}

void EnergyMeterItem::combinePhases()
{
    MeterState &m = m_state;
    // Phases at 230, 231 and 232 V show as 231 V, while currents of 2, 3 and 4 A add up to 9 A;
    // the powers are added likewise.
    m.voltage = (m.phaseVoltage[0] + m.phaseVoltage[1] + m.phaseVoltage[2]) / 3;
    m.current = m.phaseCurrent[0] + m.phaseCurrent[1] + m.phaseCurrent[2];
    m.power = m.phasePower[0] + m.phasePower[1] + m.phasePower[2];
}

void EnergyMeterItem::liveValuesDone(int liveBit)
{
    MeterState &m = m_state;
    m.stepFlags |= liveBit;
    // Shows the live figures now, with the cost still open, instead of after thirteen more reads.
    updateStatus();
    // Must precede stepDone, which sends the first reading request with this number.
    m.readingIndex = 3;
    stepDone(liveBit);
}

void EnergyMeterItem::takeReading(const MeterEnergyRecord &record, int phase, int readingBit)
{
    MeterState &m = m_state;
    if (record.number != m.readingIndex)
        return;
    // Readings are numbered 3 to 15 and kept in slots 0 to 12. A repeated or late reply carries
    // another number than the one asked for and is dropped above.
    const int slot = m.readingIndex - 3;
    if (m.phaseCount == 3) {
        // One reading index serves the phase devices in turn: only the device
        // being asked may answer it.
        if (phase == 0 || phase != firstClearPhase(m.readingPhaseFlags))
            return;
        std::copy(record.kwh, record.kwh + 5, m.phaseReadings[phase - 1][slot]);
        // 15 was the last one: this phase is done and the next begins again at 3. The sums are
        // formed only when all three phases are in.
        if (m.readingIndex > 14) {
            m.readingPhaseFlags |= 1 << (phase - 1);
            m.readingIndex = 3;
            if (m.readingPhaseFlags == kAllPhases) {
                for (int k = 0; k < 13; ++k) {
                    for (int j = 0; j < 5; ++j)
                        m.readings[k][j] = m.phaseReadings[0][k][j] + m.phaseReadings[1][k][j] + m.phaseReadings[2][k][j];
                }
                readingsComplete(readingBit);
                return;
            }
        } else {
            ++m.readingIndex;
        }
        stepDone(0);
        return;
    }
    if (phase != 1)
        return;
    storeReading(record, readingBit);
}

void EnergyMeterItem::storeReading(const MeterEnergyRecord &record, int readingBit)
{
    MeterState &m = m_state;
    std::copy(record.kwh, record.kwh + 5, m.readings[m.readingIndex - 3]);
    if (m.readingIndex > 14) {
        readingsComplete(readingBit);
        return;
    }
    ++m.readingIndex;
    stepDone(0);
}

void EnergyMeterItem::readingsComplete(int readingBit)
{
    MeterState &m = m_state;
    m.stepFlags |= readingBit;
    // Finishing comes before updateStatus, which works out costs and chart only in a finished
    // tile. monthToDate must also be there first, because the tier price depends on it. Nothing is
    // sent from here, as no step is left.
    setFinished();
    resetTries();
    // Slot 0 is the latest reading and slot 1 the one before it: 1250 and 1180 kWh make 70 used so
    // far this month.
    for (int j = 0; j < 5; ++j)
        m.monthToDate[j] = m.readings[0][j] - m.readings[1][j];
    updateStatus();
}

void EnergyMeterItem::takeThreePhaseReply(const BusReply &reply)
{
    MeterState &m = m_state;
    const int channel = m_record.channel;
    if (const auto tariff = decodeThreePhaseTariffReply(reply, channel)) {
        m.seasonStart = tariff->seasonStart;
        m.seasonEnd = tariff->seasonEnd;
        m_record.electricity_rental = tariff->rental;
        m.tariffMode = tariff->tariffMode;
        copyToField(m_record.price_unit, tariff->unit);
        // Needs the month from the clock step. One reply brings both seasons' tariffs, and this
        // index, 0 or 1, sorts them into the current and the other set.
        const int s = seasonOfMonth(m.meterMonth, m.seasonStart, m.seasonEnd);
        m.currentSeason = s;
        std::copy(tariff->tierPrices[s], tariff->tierPrices[s] + 4, m_record.ladder);
        std::copy(tariff->touPrices[s], tariff->touPrices[s] + 4, m.periodPrices);
        std::copy(tariff->thresholds[s], tariff->thresholds[s] + 3, m_record.degree);
        std::copy(tariff->tierPrices[1 - s], tariff->tierPrices[1 - s] + 4, m.otherLadder);
        std::copy(tariff->touPrices[1 - s], tariff->touPrices[1 - s] + 4, m.otherPeriodPrices);
        std::copy(tariff->thresholds[1 - s], tariff->thresholds[1 - s] + 3, m.otherDegree);
        stepDone(kChannelTariff);
    } else if (const auto live = decodeThreePhaseLiveReply(reply, channel)) {
        std::copy(live->voltage, live->voltage + 3, m.phaseVoltage);
        std::copy(live->current, live->current + 3, m.phaseCurrent);
        std::copy(live->power, live->power + 3, m.phasePower);
        combinePhases();
        liveValuesDone(kChannelLive);
    } else if (const auto record = decodeThreePhaseEnergyRecordReply(reply, channel)) {
        if (record->number == m.readingIndex)
            storeReading(*record, kChannelReadings);
    }
}

// ---- costs

float EnergyMeterItem::currentTouPrice() const
{
    // Goes by the time in the meter's last clock reply. Kinds 1 to 4 pick prices 0 to 3; a time
    // with any other kind costs 0.
    const int kind = periodKindAt(m_state.periodTable, 10, m_state.meterHour, m_state.meterMinute);
    return kind >= 1 && kind <= 4 ? m_state.periodPrices[kind - 1] : 0.0f;
}

void EnergyMeterItem::updateStatus()
{
    const MeterState &m = m_state;
    const bool done = finished();
    const bool devices = m_record.type == PowerMeterDevices;
    m_costPerHour = 0;
    if (done) {
        // The Devices type reads no tariff mode and is priced by tiers alone.
        const int mode = devices ? TariffTiered : m.tariffMode;
        const float kw = m.power / 1000;
        // The tier is the one this month's use has reached. A draw of 1500 W at a tier price of
        // 0.2 gives 0.3 per hour.
        const float price = tierPrice(m.monthToDate[0], m_record.ladder, tierThresholds(m_record.degree, !devices));
        if (mode == TariffTimeOfUse)
            m_costPerHour = kw * currentTouPrice();
        else if (mode == TariffBoth)
            m_costPerHour = kw * (currentTouPrice() + price);
        else
            m_costPerHour = kw * price;

        std::memset(m_data.price_unit, 0, sizeof m_data.price_unit);
        copyToField(m_data.price_unit, fieldText(m_record.price_unit));
        // Thirteen readings give twelve months: month k is the difference between slots k and k +
        // 1, with k = 0 the current month.
        const QVector<int> months = monthsBack(m.meterMonth, 12);
        const float noPrices[4] = {};
        for (int k = 0; k < 12; ++k) {
            const int g = months[k];
            m_data.costs[k] = {g, 0};
            float *used = m_data.consumption[k];
            monthConsumption(m.readings[k], m.readings[k + 1], used);
            const float *tiers = m_record.ladder;
            const int *thresholds = m_record.degree;
            const float *tou = noPrices;
            if (!devices) {
                // A past month may lie in the other season and is then priced with that season's
                // set.
                const bool sameSeason = seasonOfMonth(g, m.seasonStart, m.seasonEnd) == m.currentSeason;
                tiers = sameSeason ? m_record.ladder : m.otherLadder;
                thresholds = sameSeason ? m_record.degree : m.otherDegree;
                tou = sameSeason ? m.periodPrices : m.otherPeriodPrices;
            }
            const float tiered = tieredCost(used[0], tiers, tierThresholds(thresholds, !devices));
            m_data.costs[k].cost = monthCost(devices ? TariffTiered : m.tariffMode, m_record.electricity_rental,
                                             tiered, timeOfUseCost(used, tou));
        }
        updateChart();
    }
    m_gauge->setValues(m.voltage, m.current, m.power, m_costPerHour, fieldText(m_record.price_unit), true, done);
}

void EnergyMeterItem::updateChart()
{
    float largest = 0;
    for (const EnergyMeterMonthCost &month : m_data.costs)
        largest = std::max(largest, month.cost);
    QStringList names;
    QList<qreal> values;
    // Entry 0 is the current month, so counting down puts the oldest bar on the left.
    for (int k = 11; k >= 0; --k) {
        names << shortMonthName(m_data.costs[k].month);
        values << decimalRounded(double(m_data.costs[k].cost), 1);
    }
    m_chartView->setBars(fieldText(m_record.price_unit), names, values, meterChartTop(largest));
}

void EnergyMeterItem::clearChart()
{
    m_chartView->clearBars();
}

void EnergyMeterItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    // The clip rounds the corners by 10 pixels; the rectangle itself covers the whole tile.
    painter.setClipPath(clip);
    painter.setPen(m_color);
    painter.setBrush(m_color);
    painter.drawRect(rect());
}
