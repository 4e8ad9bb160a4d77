/*
 * Polls a water manager's devices one after another over the bus and shows the results as a tank
 * picture, a bar chart of monthly consumption and a pump switch. The bits of m_readFlags steer the
 * poll: sendNextRead asks for the first clear bit, handleReply sorts the answer to a take method,
 * and readDone sets the bit and asks for the next. takeHistory ends a poll that includes the
 * meter, readDone one that does not. A press on the switch runs through the same members with
 * m_pressing set, so that the values on show outlive the reset.
 */
#include "tiles/metering_security/watermanageritem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "core/meterhistory.h"
#include "core/securitycommands.h"
#include "core/watermanagerreading.h"
#include "material/elidedcaption.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialstyle.h"
#include "storage/eventlog.h"
#include "tiles/metering_security/barchartview.h"
#include "tiles/metering_security/watertanktempitem.h"

#include <QDate>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// Shared by the tile's own card and the chart view, so that the two meet without a visible edge.
const QColor kBackground(0x3D, 0x53, 0x66);
// Between the name's end and the chart.
constexpr int kNameGap = 10;

QString pumpPicture(bool on)
{
    return on ? QStringLiteral(":/myImages/png/icon_checkbox_on.png")
              : QStringLiteral(":/myImages/png/icon_checkbox_off.png");
}

} // namespace

WaterManagerItem::WaterManagerItem(WaterManagerRecord record, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
{
    // None of the three children gets a parent here; setLayout below hands them to the tile, which
    // then deletes them with itself.
    m_tank = new WaterTankTempItem(m_record);

    m_chartView = new BarChartView(kBackground, tr("Water Meter Consumption"), 200);
    setPalette(m_chartView->palette());

    m_pumpSwitch = new QtMaterialLabel;
    m_pumpSwitch->setFixedSize(64, 36);
    m_pumpSwitch->setScaledContents(true);
    m_pumpSwitch->setPixmap(QPixmap(pumpPicture(false)));
    m_pumpSwitch->setVisible(pumpSetUp());
    connect(m_pumpSwitch, &QtMaterialLabel::signalsPressed, this, &WaterManagerItem::labelWaterPump_pressed);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(m_tank, 0, 0);
    grid->addWidget(m_chartView, 0, 1);
    grid->addWidget(m_pumpSwitch, 0, 2, Qt::AlignRight | Qt::AlignTop);
    // The spare width goes to the chart: the tank has a fixed size and the switch stays in the top
    // right corner.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(320);
    // Has to come last, because it writes to the tank, the chart and the switch. It also marks the
    // devices not set up before the first poll.
    clearProgress();
}

// Only the address is tested. The read asks the device as a whole, and the channel is used later,
// when handleReply picks its value from the answer.
bool WaterManagerItem::tankSetUp() const
{
    return m_record.water_tank_subnet_id > 0 && m_record.water_tank_device_id > 0;
}

bool WaterManagerItem::temperatureSetUp() const
{
    return m_record.water_temp_subnet_id > 0 && m_record.water_temp_device_id > 0;
}

// Unlike the tank and the temperature, the pump needs a channel as well, since both its read and
// its command name one.
bool WaterManagerItem::pumpSetUp() const
{
    return m_record.water_pump_subnet_id > 0 && m_record.water_pump_device_id > 0 && m_record.water_pump_channel > 0;
}

bool WaterManagerItem::meterSetUp() const
{
    return m_record.water_meter_subnet_id > 0 && m_record.water_meter_device_id > 0
        && m_record.water_meter_channel > 0;
}

void WaterManagerItem::clearProgress()
{
    // A device not set up counts as read from the start. With only the pump and the meter set up
    // the flags begin at 1 + 2 = 3, so the pump is asked first; its answer makes 7, the clock 15
    // and the history 31, which ends the poll.
    m_readFlags = 0;
    if (!tankSetUp())
        m_readFlags |= TankRead;
    if (!temperatureSetUp())
        m_readFlags |= TemperatureRead;
    if (!pumpSetUp())
        m_readFlags |= PumpRead;
    if (!meterSetUp())
        m_readFlags |= MeterDateRead | HistoryRead;
    // A press has already put the wanted level into m_pumpLevel, and sendCommand has yet to send
    // it; going on would reset it to 0 and blank the tank and the chart.
    if (m_pressing)
        return;
    m_temperature = 0;
    m_tankReading = 0;
    m_pumpLevel = 0;
    m_meterYear = 0;
    m_meterMonth = 0;
    m_meterDay = 0;
    // The false keeps the temperature text at its dots until takeTemperature passes true.
    m_tank->setValues(0, 0, false);
    clearChart();
    m_pumpSwitch->setVisible(pumpSetUp());
}

// ---- requests

bool WaterManagerItem::sendNextRead()
{
    const WaterManagerRecord &r = m_record;
    // The flags are only looked at here, not changed, so calling again before the answer arrives
    // repeats the same read. The order matters for the last two: the chart needs the meter's date
    // before the monthly figures.
    if (!(m_readFlags & TankRead))
        readAnalogInput(r.water_tank_subnet_id, r.water_tank_device_id);
    else if (!(m_readFlags & TemperatureRead))
        readWaterTemperature(r.water_temp_subnet_id, r.water_temp_device_id);
    else if (!(m_readFlags & PumpRead))
        readWaterPumpStatus(r.water_pump_subnet_id, r.water_pump_device_id, r.water_pump_channel);
    else if (!(m_readFlags & MeterDateRead))
        readMeterReading(r.water_meter_subnet_id, r.water_meter_device_id);
    else if (!(m_readFlags & HistoryRead))
        readWaterTankLevel(r.water_meter_subnet_id, r.water_meter_device_id, r.water_meter_channel);
    else
        return false;
    return true;
}

void WaterManagerItem::sendRead()
{
    // A give-up from here on concerns the poll, so deviceName must name the manager and not the
    // pump.
    m_commanding = false;
    // Nothing set up: nothing is sent, and after the ten ticks the manager is
    // reported lost rather than refreshed.
    sendNextRead();
}

void WaterManagerItem::sendCommand()
{
    m_commanding = true;
    const WaterManagerRecord &r = m_record;
    // Sends the level that labelWaterPump_pressed stored, so a resend repeats the same target and
    // does not toggle again.
    if (pumpSetUp())
        setWaterPump(r.water_pump_subnet_id, r.water_pump_device_id, r.water_pump_channel, m_pumpLevel);
}

void WaterManagerItem::readDone(int flag)
{
    m_readFlags |= flag;
    // A late answer, or one that follows a pump command already answered, still sets its bit but
    // must not start another read or write another log row.
    if (finished())
        return;
    // Reached with nothing left to ask only when the meter is not set up; otherwise the history is
    // the last read, and takeHistory finishes the poll itself.
    if (!sendNextRead()) {
        setFinished();
        writeStatusLog();
    }
}

QString WaterManagerItem::deviceName() const
{
    const WaterManagerRecord &r = m_record;
    if (m_commanding) {
        return QString::asprintf("water pump(%d-%d-%d)", r.water_pump_subnet_id, r.water_pump_device_id,
                                 r.water_pump_channel);
    }
    return fieldText(r.water_manager_remark);
}

// ---- replies

void WaterManagerItem::handleReply(const BusReply &reply)
{
    const WaterManagerRecord &r = m_record;
    // The four tests are separate and not an else chain, because several of the roles may sit at
    // one bus address; each decoder then decides whether the answer is meant for it.
    if (reply.isFrom(r.water_tank_subnet_id, r.water_tank_device_id)) {
        if (const auto reading = decodeWaterTankReply(reply, r.water_tank_channel))
            takeTank(*reading);
    }
    if (reply.isFrom(r.water_temp_subnet_id, r.water_temp_device_id)) {
        if (const auto temperature = decodeWaterTemperatureReply(reply, r.water_temp_channel))
            takeTemperature(*temperature);
    }
    if (reply.isFrom(r.water_pump_subnet_id, r.water_pump_device_id)) {
        // The answer to a status read continues the poll, while the answer to a switching command
        // ends the round. The latter carries its own channel, and one for another channel of the
        // same device is dropped.
        if (const auto level = decodeChannelStatusReply(reply, r.water_pump_channel))
            takePumpState(*level);
        else if (const auto switched = decodeLevelReply(reply); switched && switched->channel == r.water_pump_channel)
            takePumpSwitched(switched->level);
    }
    if (reply.isFrom(r.water_meter_subnet_id, r.water_meter_device_id)) {
        if (const auto clock = decodeMeterClockReply(reply))
            takeMeterDate(*clock);
        else if (const auto history = decodeWaterHistoryReply(reply, r.water_meter_channel))
            takeHistory(*history);
    }
}

void WaterManagerItem::takeTank(int reading)
{
    m_tankReading = reading;
    // May send the next read or finish and log, so m_tankReading has to be stored before it.
    readDone(TankRead);
    m_tank->setValues(m_temperature, m_tankReading, false);
}

void WaterManagerItem::takeTemperature(int temperature)
{
    m_temperature = temperature;
    readDone(TemperatureRead);
    m_tank->setValues(m_temperature, m_tankReading, true);
}

void WaterManagerItem::takePumpState(int level)
{
    showPump(level);
    readDone(PumpRead);
}

void WaterManagerItem::takeMeterDate(const MeterClock &clock)
{
    m_meterYear = clock.year;
    m_meterMonth = clock.month;
    m_meterDay = clock.day;
    if (!isPossibleMeterDate(m_meterMonth, m_meterDay)) {
        // The chart's months follow the computer's calendar instead.
        emit g_broadcastSocket.signalsInformation(
            tr("%1 sent the impossible date %2-%3-%4; the computer's date is used")
                .arg(QString::asprintf("%d-%d", m_record.water_meter_subnet_id, m_record.water_meter_device_id))
                .arg(m_meterYear)
                .arg(m_meterMonth)
                .arg(m_meterDay));
    }
    // Overwrites the date as the meter sent it, so the message above must be built first. From
    // here on the members hold a real calendar date, which updateChart counts back from.
    const QDate date = meterDateOr(m_meterYear, m_meterMonth, m_meterDay, QDate::currentDate());
    m_meterYear = date.year();
    m_meterMonth = date.month();
    m_meterDay = date.day();
    readDone(MeterDateRead);
}

void WaterManagerItem::takeHistory(const WaterHistory &history)
{
    // A late answer to a resent read repeats the first: its text and log row stand once.
    if (m_readFlags & HistoryRead)
        return;
    // Set directly and not through readDone, which would write the log row before the chart is
    // built, and would write it for the failed states too.
    m_readFlags |= HistoryRead;
    setFinished();
    // Finished in every case, so an error answer is not asked for again. An offline meter still
    // gets its chart and log row from the figures in the answer; the two states that return leave
    // the chart empty and write no row.
    switch (history.status) {
    case WaterMeterStatus::Success:
        break;
    case WaterMeterStatus::Offline:
        emit g_broadcastSocket.signalsInformation(tr("Water meter offline."));
        break;
    case WaterMeterStatus::TimeError:
        emit g_broadcastSocket.signalsInformation(tr("Time error."));
        return;
    case WaterMeterStatus::NotConfigured:
        emit g_broadcastSocket.signalsInformation(tr("Water meter:no config,response ok."));
        return;
    }
    m_monthValues = waterMonthValues(history.current, history.currentValid, history.stored);
    updateChart();
    writeStatusLog();
}

void WaterManagerItem::takePumpSwitched(int level)
{
    // Must precede writeStatusLog, which does nothing while the tile is unfinished.
    setFinished();
    showPump(level);
    writeStatusLog();
}

void WaterManagerItem::showPump(int level)
{
    // Both the level the device reported and the level a press asks for end up here, so the next
    // press toggles from whichever came last.
    m_pumpLevel = level;
    m_pumpShowsOn = level != 0;
    m_pumpSwitch->setPixmap(QPixmap(pumpPicture(m_pumpShowsOn)));
}

// ---- the pump switch

void WaterManagerItem::labelWaterPump_pressed()
{
    // Any level above 0 goes to 0, and 0 goes to 100: a pump reported at 40 is switched off. The
    // picture changes at once, before the device answers, and the stored level is what sendCommand
    // sends, so this has to run before startSetStatus.
    showPump(m_pumpLevel > 0 ? 0 : 100);
    // Up only during the call, so that the clearProgress it leads to keeps the values and later
    // polls reset them as usual.
    m_pressing = true;
    startSetStatus();
    m_pressing = false;
}

// ---- log and chart

void WaterManagerItem::writeStatusLog()
{
    if (!finished())
        return;
    const WaterManagerRecord &r = m_record;
    // The two lists grow in step, so the readings stand in the same order as their devices. A tank
    // at 1-20 and a pump at 1-30 give "water tank(1-20),water pump(1-30)" beside "tank value
    // 512,status is on".
    QStringList devices;
    QStringList events;
    if (r.water_tank_subnet_id > 0 && r.water_tank_device_id > 0) {
        devices << QString::asprintf("water tank(%d-%d)", r.water_tank_subnet_id, r.water_tank_device_id);
        events << QString::asprintf("tank value %d", m_tankReading);
    }
    if (r.water_temp_subnet_id > 0 && r.water_temp_device_id > 0) {
        devices << QString::asprintf("water temp(%d-%d)", r.water_temp_subnet_id, r.water_temp_device_id);
        events << QStringLiteral("temp %1°C").arg(m_temperature);
    }
    if (r.water_pump_subnet_id > 0 && r.water_pump_device_id > 0) {
        devices << QString::asprintf("water pump(%d-%d)", r.water_pump_subnet_id, r.water_pump_device_id);
        events << QStringLiteral("status is %1").arg(m_pumpLevel > 0 ? QStringLiteral("on") : QStringLiteral("off"));
    }
    writeEventLog(QStringLiteral("water manager device(%1)").arg(devices.join(QLatin1Char(','))),
                  events.join(QLatin1Char(',')), r.room_id, 0);
}

void WaterManagerItem::updateChart()
{
    const QString label = fieldText(m_record.water_manager_remark);
    if (m_monthValues.isEmpty()) {
        m_chartView->setLabel(label);
        clearChart();
        return;
    }
    // Taken over all the figures held, not just the months drawn, and rounded to one decimal
    // before it sets the top of the axis.
    double largest = 0;
    for (const WaterMonthValue &value : m_monthValues)
        largest = std::max(largest, decimalRounded(double(value.value), 1));
    // The first of the month exists in every month, so stepping back from it cannot run into a
    // missing day.
    const QDate last(m_meterYear, m_meterMonth, 1);
    QStringList labels;
    QList<qreal> values;
    // Thirteen bars, the meter's month and the twelve before it: for March 2024 they run from
    // 2023/3 to 2024/3, which puts the same month of both years on show.
    for (int k = 12; k >= 0; --k) {
        const QDate month = last.addMonths(-k);
        labels << QString::asprintf("%d/%d", month.year(), month.month());
        values << waterMonthFigure(m_monthValues, month.year(), month.month());
    }
    m_chartView->setBars(label, labels, values, meterChartTop(largest));
}

void WaterManagerItem::clearChart()
{
    m_chartView->clearBars();
}

QStringList WaterManagerItem::chartMonths() const
{
    return m_chartView->categories();
}

QList<qreal> WaterManagerItem::chartValues() const
{
    return m_chartView->values();
}

qreal WaterManagerItem::chartTop() const
{
    return m_chartView->top();
}

void WaterManagerItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    painter.setClipPath(clip);
    painter.setPen(kBackground);
    painter.setBrush(kBackground);
    painter.drawRect(rect());
    // The chart's view paints its own background over the tile: the name keeps to the room
    // left of it, with its ellipsis in view.
    const QRect box(20, 0, std::max(0, m_chartView->x() - kNameGap - 20), height());
    painter.setFont(QtMaterialStyle::instance().themeFont(8));
    painter.setPen(Qt::white);
    // Measured as drawn on this widget: measured for no device, the ellipsis could fall past the box.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                     elidedFieldCaption(fieldText(m_record.water_manager_remark), sizeof m_record.water_manager_remark,
                                        painter.fontMetrics(), box.width()));
}
