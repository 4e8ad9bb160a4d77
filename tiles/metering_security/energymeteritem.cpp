#include "tiles/metering_security/energymeteritem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/fixedtext.h"
#include "core/metercommands.h"
#include "core/meterhistory.h"
#include "core/opcodes.h"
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

constexpr quint8 kSuccess = 0xF8;

// Type 0 steps.
constexpr int kPhases = 0x0001;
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
constexpr int kChannelTariff = 0x0002;
constexpr int kChannelLive = 0x0004;
constexpr int kChannelReadings = 0x0008;

constexpr int kAllPhases = 0x7;
// The shortest type-2 tariff reply that holds the second season's thresholds.
constexpr int kChannelTariffBytes = 116;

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

void readFloats(const BusReply &reply, int k, float *out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = meterFloat(reply, k + 4 * i);
}

void readWords(const BusReply &reply, int k, int *out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = meterWord(reply, k + 2 * i);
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

void EnergyMeterItem::clearProgress()
{
    m_state = MeterState();
    m_costPerHour = 0;
    m_gauge->setValues(0, 0, 0, 0, QString(), false, false);
    clearChart();
    if (m_record.type == PowerMeterDevices) {
        const PowerMeterRecord &r = m_record;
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

void EnergyMeterItem::stepDone(int bits)
{
    m_state.stepFlags |= bits;
    resetTries();
    if (!finished())
        sendRead();
}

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
    if (reply.opcode == Opcode::MeterReadingReply) {
        takeClock(reply);
    } else if (reply.opcode == Opcode::MeterQueryReply) {
        if (type == PowerMeterThreePhase)
            takeChannelReply(reply);
        else
            takeOrvoReply(reply);
    }
}

void EnergyMeterItem::takeClock(const BusReply &reply)
{
    if (!isMeter(reply) || reply.contentByte(0) != kSuccess)
        return;
    MeterState &m = m_state;
    m.meterYear = reply.contentByte(1) + 2000;
    m.meterMonth = reply.contentByte(2);
    m.meterDay = reply.contentByte(3);
    m.meterHour = reply.contentByte(4);
    m.meterMinute = reply.contentByte(5);
    m.meterSecond = reply.contentByte(6);
    if (!isPossibleMeterDate(m.meterMonth, m.meterDay)) {
        // The months and seasons of the costs follow the computer's calendar instead.
        emit g_broadcastSocket.signalsInformation(tr("%1 sent the impossible date %2-%3-%4; the computer's date is used")
                                                      .arg(QString::asprintf("%d-%d", m_record.subnet_id,
                                                                             m_record.device_id))
                                                      .arg(m.meterYear)
                                                      .arg(m.meterMonth)
                                                      .arg(m.meterDay));
    }
    const QDate date = meterDateOr(m.meterYear, m.meterMonth, m.meterDay, QDate::currentDate());
    m.meterYear = date.year();
    m.meterMonth = date.month();
    m.meterDay = date.day();
    if (m_record.type == PowerMeterOrvo) {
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
    const int query = reply.contentByte(0);
    MeterState &m = m_state;
    if (query == 0xD2 && orvo) {
        if (reply.contentByte(1) != kSuccess)
            return;
        m.phaseCount = reply.contentByte(2) == 3 ? 3 : 1;
        for (int p = 0; p < 3; ++p) {
            m_record.subnet_ids[p] = reply.contentByte(3 + 2 * p);
            m_record.device_ids[p] = reply.contentByte(4 + 2 * p);
        }
        stepDone(kPhases);
    } else if (query == 0xDC && orvo) {
        if (reply.contentByte(2) != kSuccess)
            return;
        switch (reply.contentByte(1)) {
        case 0x00:
            m.seasonStart = reply.contentByte(3);
            m.seasonEnd = reply.contentByte(4);
            stepDone(kSeasons);
            break;
        case 0x01:
            m_record.electricity_rental = meterFloat(reply, 3);
            stepDone(kRental);
            break;
        case 0x02:
            m.tariffMode = tariffModeFromByte(reply.contentByte(3));
            stepDone(kMode);
            break;
        default:
            break;
        }
    } else if (query == 0xD4 && orvo) {
        takeTariffPrices(reply);
    } else if (query == 0xD8 && orvo) {
        if (reply.contentByte(2) != kSuccess)
            return;
        const int season = reply.contentByte(1);
        if (season == m.currentSeason) {
            readWords(reply, 3, m_record.degree, 3);
            stepDone(kDegree);
        } else if (season == 1 - m.currentSeason) {
            readWords(reply, 3, m.otherDegree, 3);
            stepDone(kOtherDegree);
        }
    } else if (query == 0xC9 && orvo) {
        if (phase != 1 || reply.contentByte(1) != kSuccess)
            return;
        for (int k = 0; k < 10; ++k) {
            m.periodTable[k].kind = reply.contentByte(2 + 3 * k);
            m.periodTable[k].hour = reply.contentByte(3 + 3 * k);
            m.periodTable[k].minute = reply.contentByte(4 + 3 * k);
        }
        stepDone(kPeriodTable);
    } else if (query == 0x01) {
        takeLiveValues(reply, orvo ? kOrvoLive : kDevicesLive);
    } else if (query >= 3 && query <= 15) {
        takeReading(reply, orvo ? kOrvoReadings : kDevicesReadings);
    }
}

void EnergyMeterItem::takeTariffPrices(const BusReply &reply)
{
    if (reply.contentByte(3) != kSuccess)
        return;
    MeterState &m = m_state;
    const int season = reply.contentByte(1);
    const int kind = reply.contentByte(2);
    const bool current = season == m.currentSeason;
    if (!current && season != 1 - m.currentSeason)
        return;
    if (kind == 2) {
        // The price unit is asked of the current season only.
        if (!current)
            return;
        copyToField(m_record.price_unit, QString::fromLatin1(meterText(reply, 4, 3)));
        stepDone(kPriceUnit | (m.tariffMode == TariffTimeOfUse ? kLadder | kOtherLadder : 0));
    } else if (kind == 0) {
        if (current) {
            readFloats(reply, 4, m_record.ladder, 4);
            stepDone(kLadder);
        } else {
            readFloats(reply, 4, m.otherLadder, 4);
            stepDone(kOtherLadder | (m.tariffMode == TariffTiered ? kPeriodPrices | kOtherPeriodPrices : 0));
        }
    } else if (kind == 1) {
        if (current) {
            readFloats(reply, 4, m.periodPrices, 4);
            stepDone(kPeriodPrices);
        } else {
            readFloats(reply, 4, m.otherPeriodPrices, 4);
            stepDone(kOtherPeriodPrices);
        }
    }
}

void EnergyMeterItem::takeLiveValues(const BusReply &reply, int liveBit)
{
    if (reply.contentByte(1) != kSuccess)
        return;
    MeterState &m = m_state;
    const int phase = phaseOf(reply);
    if (m.phaseCount == 3) {
        if (phase == 0)
            return;
        m.phaseVoltage[phase - 1] = meterFloat(reply, 2);
        m.phaseCurrent[phase - 1] = meterFloat(reply, 6);
        m.phasePower[phase - 1] = meterFloat(reply, 10);
        m.livePhaseFlags |= 1 << (phase - 1);
        if (m.livePhaseFlags != kAllPhases) {
            stepDone(0);
            return;
        }
        m.voltage = (m.phaseVoltage[0] + m.phaseVoltage[1] + m.phaseVoltage[2]) / 3;
        m.current = m.phaseCurrent[0] + m.phaseCurrent[1] + m.phaseCurrent[2];
        m.power = m.phasePower[0] + m.phasePower[1] + m.phasePower[2];
    } else {
        if (phase != 1)
            return;
        m.voltage = meterFloat(reply, 2);
        m.current = meterFloat(reply, 6);
        m.power = meterFloat(reply, 10);
    }
    m.stepFlags |= liveBit;
    updateStatus();
    m.readingIndex = 3;
    stepDone(liveBit);
}

void EnergyMeterItem::takeReading(const BusReply &reply, int readingBit)
{
    MeterState &m = m_state;
    if (reply.contentByte(0) != m.readingIndex || reply.contentByte(1) != kSuccess)
        return;
    const int phase = phaseOf(reply);
    const int slot = m.readingIndex - 3;
    if (m.phaseCount == 3) {
        // One reading index serves the phase devices in turn: only the device
        // being asked may answer it.
        if (phase == 0 || phase != firstClearPhase(m.readingPhaseFlags))
            return;
        readFloats(reply, 2, m.phaseReadings[phase - 1][slot], 5);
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
    readFloats(reply, 2, m.readings[slot], 5);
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
    setFinished();
    resetTries();
    for (int j = 0; j < 5; ++j)
        m.monthToDate[j] = m.readings[0][j] - m.readings[1][j];
    updateStatus();
}

void EnergyMeterItem::takeChannelReply(const BusReply &reply)
{
    MeterState &m = m_state;
    if (!isMeter(reply) || reply.contentByte(0) != m_record.channel - 1 || reply.contentByte(2) != kSuccess)
        return;
    const int query = reply.contentByte(1);
    if (query == 0xBC) {
        // A cut-off tariff would read as zero prices.
        if (reply.contentLength < kChannelTariffBytes)
            return;
        m.seasonStart = reply.contentByte(6);
        m.seasonEnd = reply.contentByte(7);
        m_record.electricity_rental = reply.contentByte(8);
        m.tariffMode = tariffModeFromByte(reply.contentByte(9));
        copyToField(m_record.price_unit, QString::fromLatin1(meterText(reply, 10, 4)));
        int thresholds[2][3];
        float touPrices[2][4];
        float tierPrices[2][4];
        readWords(reply, 14, thresholds[0], 3);
        readFloats(reply, 20, touPrices[0], 4);
        readFloats(reply, 36, touPrices[1], 4);
        readFloats(reply, 52, tierPrices[0], 4);
        readFloats(reply, 68, tierPrices[1], 4);
        readWords(reply, 110, thresholds[1], 3);
        const int s = seasonOfMonth(m.meterMonth, m.seasonStart, m.seasonEnd);
        m.currentSeason = s;
        std::copy(tierPrices[s], tierPrices[s] + 4, m_record.ladder);
        std::copy(touPrices[s], touPrices[s] + 4, m.periodPrices);
        std::copy(thresholds[s], thresholds[s] + 3, m_record.degree);
        std::copy(tierPrices[1 - s], tierPrices[1 - s] + 4, m.otherLadder);
        std::copy(touPrices[1 - s], touPrices[1 - s] + 4, m.otherPeriodPrices);
        std::copy(thresholds[1 - s], thresholds[1 - s] + 3, m.otherDegree);
        stepDone(kChannelTariff);
    } else if (query == 0x65) {
        for (int p = 0; p < 3; ++p) {
            m.phaseVoltage[p] = meterFloat(reply, 3 + 4 * p);
            m.phaseCurrent[p] = meterFloat(reply, 15 + 4 * p);
            m.phasePower[p] = meterFloat(reply, 27 + 4 * p);
        }
        m.voltage = (m.phaseVoltage[0] + m.phaseVoltage[1] + m.phaseVoltage[2]) / 3;
        m.current = m.phaseCurrent[0] + m.phaseCurrent[1] + m.phaseCurrent[2];
        m.power = m.phasePower[0] + m.phasePower[1] + m.phasePower[2];
        m.stepFlags |= kChannelLive;
        updateStatus();
        m.readingIndex = 3;
        stepDone(kChannelLive);
    } else if (query >= 103 && query <= 115 && query == m.readingIndex + 100) {
        readFloats(reply, 3, m.readings[m.readingIndex - 3], 5);
        if (m.readingIndex > 14) {
            readingsComplete(kChannelReadings);
            return;
        }
        ++m.readingIndex;
        stepDone(0);
    }
}

// ---- costs

float EnergyMeterItem::currentTouPrice() const
{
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
        const int mode = devices ? TariffTiered : m.tariffMode;
        const float kw = m.power / 1000;
        const float price = tierPrice(m.monthToDate[0], m_record.ladder, tierThresholds(m_record.degree, !devices));
        if (mode == TariffTimeOfUse)
            m_costPerHour = kw * currentTouPrice();
        else if (mode == TariffBoth)
            m_costPerHour = kw * (currentTouPrice() + price);
        else
            m_costPerHour = kw * price;

        std::memset(m_data.price_unit, 0, sizeof m_data.price_unit);
        copyToField(m_data.price_unit, fieldText(m_record.price_unit));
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
    painter.setClipPath(clip);
    painter.setPen(m_color);
    painter.setBrush(m_color);
    painter.drawRect(rect());
}
