/*
 * Runs an air conditioner's tile: it reads the device step by step, keeps the answers in m_record,
 * shows them and sends the user's changes. sendRead picks the first outstanding read from flags
 * that the take methods set, so an answer moves the sequence on. A user's change is written to
 * m_record and shown first, then leaves as one resent state command (type 0) or as separate switch
 * packets (type 1). Display, storage and sending share that record, so it must hold the new value
 * before any of them runs.
 */
#include "tiles/lighting_climate/acitem.h"

#include "core/broadcastsocket.h"
#include "core/climatecommands.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "storage/climaterows.h"
#include "storage/replytransaction.h"
#include "tiles/lighting_climate/climatetext.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include <QGridLayout>
#include <QPointer>
#include <QThread>

namespace {

// Values of air_conditioner_type. Type 0 reports its state and takes a state command; type 1 is
// driven by switch packets and polled for the room temperature.
enum ControlType { OwnCommands = 0, UniversalSwitches = 1 };

} // namespace

ACItem::ACItem(AirConditionerRecord record, bool inOverlay, QWidget *parent)
    : ClimateTile(record, inOverlay, parent)
{
    m_modeItem = new ModeSpeedItem(ModeSpeedKindMode, m_record.mode, QString(), this);
    m_speedItem = new ModeSpeedItem(ModeSpeedKindFanSpeed, m_record.speed, QString(), this);
    auto *modeSpeed = new QGridLayout;
    modeSpeed->setSpacing(20);
    modeSpeed->addWidget(m_modeItem, 0, 0);
    modeSpeed->addWidget(m_speedItem, 0, 1, Qt::AlignRight);
    modeSpeed->setRowStretch(1, 1);
    tileGrid()->addLayout(modeSpeed, 2, 0, Qt::AlignBottom);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsACStatus, this, &ACItem::slotsACStatus);
    connect(slider(), &SliderCtrl::valueChanged, this, &ACItem::valueChanged);
    connect(m_modeItem, &ModeSpeedItem::signalsEdit, this, &ACItem::slotsEdit);
    connect(m_speedItem, &ModeSpeedItem::signalsEdit, this, &ACItem::slotsEdit);
}

QString ACItem::logKey() const
{
    return QStringLiteral("ac_%1");
}

// Drops just the progress flags, so the next refresh asks again from the unit on; the values
// already in m_record stay.
void ACItem::clearProgress()
{
    m_unitRead = false;
    m_functionRead = false;
    m_limitsRead = false;
}

// The switch sequences ask this before sending a fan or temperature switch, so other modes, such
// as fan, get neither.
bool ACItem::modeHasSetting() const
{
    return m_record.mode == AcModeCool || m_record.mode == AcModeHeat || m_record.mode == AcModeAuto;
}

// Returns a reference so that valueChanged can write through it. A mode other than heat or auto,
// fan included, lands on the cooling field.
int &ACItem::setTemperature()
{
    if (m_record.mode == AcModeHeat)
        return m_record.current_heat_temperature;
    if (m_record.mode == AcModeAuto)
        return m_record.current_auto_temperature;
    return m_record.current_cool_temperature;
}

int ACItem::setTemperature() const
{
    // Borrows the other overload to keep the choice of field in one place; the value is copied out
    // and nothing is written.
    return const_cast<ACItem *>(this)->setTemperature();
}

void ACItem::sendRead()
{
    const AirConditionerRecord &r = m_record;
    if (r.air_conditioner_type != OwnCommands && r.air_conditioner_type != UniversalSwitches) {
        // A control type this tile cannot speak: nothing to wait for.
        setFinished();
        return;
    }
    if (sendVersionRead())
        return;
    // One read goes out per call: unit, function, limits, then state. The unit comes before the
    // sensor read because takeRoomTemperature needs it to convert the value. The state and sensor
    // reads have no flag, so they repeat until an answer ends the refresh.
    if (!m_unitRead) {
        readTemperatureUnit(r.subnet_id, r.device_id);
    } else if (r.air_conditioner_type == UniversalSwitches) {
        readTemperatureSensor(r.subnet_id, r.device_id);
    } else if (!m_functionRead) {
        if (usesChannelForm())
            readAcFunction(r.subnet_id, r.device_id, acIndex());
        else
            readAcFunctionNoChannel(r.subnet_id, r.device_id);
    } else if (!m_limitsRead) {
        if (usesChannelForm())
            readAcLimits(r.subnet_id, r.device_id, acIndex());
        else
            readAcLimitsNoChannel(r.subnet_id, r.device_id);
    } else if (usesChannelForm()) {
        readAcStatus(r.subnet_id, r.device_id, acIndex());
    } else {
        readAcStatusNoChannel(r.subnet_id, r.device_id);
    }
}

void ACItem::sendCommand()
{
    const AirConditionerRecord &r = m_record;
    if (r.air_conditioner_type != OwnCommands) {
        // Only type 0 has a state command; universal switches are sent as sequences.
        setFinished();
        return;
    }
    // The record is read anew at each send, so a resend carries whatever it holds by then.
    if (usesChannelForm())
        setAcStatus(r.subnet_id, r.device_id, acIndex(), r);
    else
        setAcStatusNoChannel(r.subnet_id, r.device_id, r);
}

void ACItem::handleDeviceReply(const BusReply &reply)
{
    const int channel = m_record.channel;
    const int type = m_record.air_conditioner_type;
    // The tests ask whether the packet decoded, so a unit of 0 counts as an answer. The type is
    // checked inside a branch: a recognised packet that does not suit the type is dropped and not
    // offered to the later decoders.
    if (const auto unit = decodeTemperatureUnitReply(reply)) {
        takeUnit(*unit);
    } else if (const auto function = decodeAcFunctionReply(reply, channel)) {
        if (type == OwnCommands)
            takeFunction(*function);
    } else if (const auto limits = decodeAcLimitsReply(reply, channel)) {
        if (type == OwnCommands)
            takeLimits(*limits);
    } else if (const auto state = decodeAcStateReply(reply, channel)) {
        if (type == OwnCommands)
            takeState(*state);
    } else if (const auto room = decodeTemperatureSensorReply(reply)) {
        if (type == UniversalSwitches)
            takeRoomTemperature(*room);
    }
}

void ACItem::takeUnit(int unit)
{
    m_record.temperature_unit = unit;
    // Set before readAnswered, so that the next read sent is the one after the unit and not the
    // unit again.
    m_unitRead = true;
    storeTemperatureUnit(m_record);
    readAnswered();
}

void ACItem::takeFunction(const AcFunctionState &function)
{
    AirConditionerRecord &r = m_record;
    // Both tables are matched by index with function.fans and function.modes, so their order must
    // stay as it is.
    qint32 *const fans[] = {&r.fan_auto, &r.fan_high, &r.fan_medium, &r.fan_low};
    qint32 *const modes[] = {&r.mode_cool, &r.mode_heat, &r.mode_fan, &r.mode_auto, &r.mode_dry};
    // A listed form names only what is supported; what it leaves out stays as it was.
    for (int i = 0; i < 4; ++i) {
        // A listed answer with just auto and low set writes those two and leaves high and medium
        // alone; an unlisted one writes the zeros too.
        if (!function.listed || function.fans[i])
            *fans[i] = function.fans[i];
    }
    for (int i = 0; i < 5; ++i) {
        if (!function.listed || function.modes[i])
            *modes[i] = function.modes[i];
    }
    // Built after both loops, so the text reflects the merged record and not just this answer.
    copyToField(r.function, functionText(r));
    m_functionRead = true;
    storeAcFunction(r);
    readAnswered();
}

// Lows of 16, 18 and 20 are kept as "16_18_20". showSetting picks from that text by position (0
// cool, 1 heat, 2 auto), so the order here must match.
void ACItem::takeLimits(const AcLimitsState &limits)
{
    // Low and high of cool, heat and auto, in turn.
    copyToField(m_record.low_limit,
                QStringLiteral("%1_%2_%3").arg(limits.low[0]).arg(limits.low[1]).arg(limits.low[2]));
    copyToField(m_record.high_limit,
                QStringLiteral("%1_%2_%3").arg(limits.high[0]).arg(limits.high[1]).arg(limits.high[2]));
    m_limitsRead = true;
    storeAcLimits(m_record);
    readAnswered();
}

void ACItem::takeState(const AcState &state)
{
    // A named local, so it lives until the method returns and spans both storeAcState and
    // stateReported.
    const ReplyTransaction reply;
    AirConditionerRecord &r = m_record;
    r.status = state.status;
    r.current_cool_temperature = state.coolTemperature;
    r.mode = state.mode;
    r.speed = state.speed;
    r.room_temperature = state.roomTemperature;
    r.current_heat_temperature = state.heatTemperature;
    r.current_auto_temperature = state.autoTemperature;
    r.current_dry_temperature = state.dryTemperature;
    storeAcState(r);
    stateReported();
}

void ACItem::takeRoomTemperature(int temperature)
{
    m_record.room_temperature = temperature;
    // The sensor value is taken as Celsius: with a unit above 0, 25 is kept as 77.
    if (m_record.temperature_unit > 0)
        m_record.room_temperature = celsiusToFahrenheit(m_record.room_temperature);
    // This is the last read for universal switches, so the refresh ends here.
    setFinished();
    resetTries();
    storeRoomTemperature(m_record);
    updateStatus();
}

void ACItem::showSetting()
{
    const bool on = m_record.status > 0;
    if (on) {
        int lows[3] = {};
        int highs[3] = {};
        readNumbers(m_record.low_limit, lows, 3);
        readNumbers(m_record.high_limit, highs, 3);
        // Index into lows and highs; -1 stands for fan mode, which has no range. A mode not
        // matched below is shown as cool.
        int limit = 0;  // cool
        int mode = AcModeCool;
        if (m_record.mode == AcModeFan) {
            limit = -1;
            mode = AcModeFan;
        } else if (m_record.mode == AcModeAuto) {
            limit = 2;
            mode = AcModeAuto;
        } else if (m_record.mode == AcModeHeat) {
            limit = 1;
            mode = AcModeHeat;
        }
        if (limit < 0) {
            setTemperatureLabel()->setText(tr("FAN"));
        } else {
            // The range goes first, so the value meets this mode's limits and not those of the
            // mode shown before.
            slider()->setRange(lows[limit], highs[limit]);
            slider()->setValue(setTemperature());
            setTemperatureLabel()->setText(QStringLiteral("%1%2").arg(setTemperature()).arg(unitText()));
        }
        m_modeItem->setValue(mode);
    } else {
        setTemperatureLabel()->setText(tr("OFF"));
    }
    slider()->setVisible(on && m_record.mode != AcModeFan);
    m_modeItem->setVisible(on);
    const int speed = m_record.speed;
    // Relies on the three fixed speeds being consecutive from FanSpeedHigh to FanSpeedLow; a
    // number outside them shows as auto.
    m_speedItem->setValue(speed >= FanSpeedHigh && speed <= FanSpeedLow ? speed : FanSpeedAuto);
    m_speedItem->setVisible(on);
}

QString ACItem::statusSentence(int &logType) const
{
    // Reset first, so the off and fan mode sentences leave it at 0; the other modes pass it to
    // limitAlert with the set temperature.
    logType = 0;
    QString sentence = roomTemperatureSentence();
    if (m_record.status <= 0)
        return sentence + QLatin1String(",status is off");
    if (m_record.mode == AcModeFan) {
        sentence += QLatin1String(",fan mode");
    } else {
        const char *mode = m_record.mode == AcModeAuto ? ",auto mode" : m_record.mode == AcModeHeat ? ",heat mode" : ",cool mode";
        sentence += QLatin1String(mode)
            + QStringLiteral(",setting temperature is %1%2").arg(setTemperature()).arg(unitText())
            + limitAlert(setTemperature(), logType);
    }
    switch (m_record.speed) {
    case FanSpeedHigh:
        return sentence + tr(",high speed");
    case FanSpeedMedium:
        return sentence + tr(",medium speed");
    case FanSpeedLow:
        return sentence + tr(",low speed");
    default:
        return sentence + tr(",auto speed");
    }
}

void ACItem::powerPressed()
{
    // Any status other than 0 turns to 0, so a stored 2 switches off as well.
    m_record.status = m_record.status == 0 ? 1 : 0;
    slotsACStatus(m_record.status);
}

void ACItem::slotsACStatus(int status)
{
    // Hidden tiles, those behind a 3D view too, keep their state on All On/Off.
    if (!isVisible())
        return;
    m_record.status = status;
    updateStatus();
    // The switch packets go out at once without the command timer, so they are not resent.
    if (m_record.air_conditioner_type == UniversalSwitches)
        switchPower();
    else
        startSetStatus();
}

void ACItem::slotsEdit(int value)
{
    // Both items share this slot. The flag chooses the picker's kind, the record field written and
    // the switch sequence, which must agree.
    const bool mode = sender() == m_modeItem;
    if (!mode && sender() != m_speedItem)
        return;
    QPointer<ACItem> self(this);
    ModeSpeedSelectDlg dialog;
    dialog.kind = mode ? ModeSpeedKindMode : ModeSpeedKindFanSpeed;
    dialog.loadItems();
    const int result = dialog.exec();
    // The page may have rebuilt its tiles while the picker was open.
    if (!self || result != QDialog::Accepted || dialog.value == value)
        return;
    (mode ? m_record.mode : m_record.speed) = dialog.value;
    updateStatus();
    if (m_record.air_conditioner_type == UniversalSwitches) {
        if (mode)
            switchMode();
        else
            switchSpeed();
    } else {
        startSetStatus();
    }
}

void ACItem::valueChanged(int value)
{
    // In fan mode setTemperature() would resolve to the cooling field, so a movement there must
    // not reach it.
    if (!m_ready || sender() != slider() || m_record.mode == AcModeFan)
        return;
    setTemperature() = value;
    updateStatus();
    if (m_record.air_conditioner_type == UniversalSwitches) {
        switchTemperature();
    } else {
        // The polling ends before the command is put off. A drag from 20 to 26 with steps closer
        // than one period sends nothing on the way and then a command with 26, whereas the
        // universal switches above send at each step.
        stopRefresh();
        restartCommandTimer();
    }
}

void ACItem::pauseBetweenSwitches()
{
    // The panel takes one switch at a time; it needs the gap between them.
    QThread::msleep(kSwitchPauseMs);
}

// In cool, heat or auto, switching on sends power, mode, fan and temperature, which blocks the
// calling thread for three pauses. Fan mode sends two packets with one pause, and switching off
// sends one. The record is then stored and logged without waiting for an answer.
void ACItem::switchPower()
{
    const AirConditionerRecord &r = m_record;
    sendAcPowerSwitch(r.subnet_id, r.device_id, acIndex(), r.status);
    if (r.status > 0) {
        pauseBetweenSwitches();
        sendAcModeSwitch(r.subnet_id, r.device_id, acIndex(), r.mode);
        if (modeHasSetting()) {
            pauseBetweenSwitches();
            sendAcFanSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, r.speed);
            pauseBetweenSwitches();
            sendAcTemperatureSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, setTemperature());
        }
    }
    storeClimateStatus(r);
    writeStatusLog();
}

void ACItem::switchMode()
{
    const AirConditionerRecord &r = m_record;
    sendAcModeSwitch(r.subnet_id, r.device_id, acIndex(), r.mode);
    // Set points are held per mode, so the new mode's own value follows: going from cool at 24 to
    // heat at 21 sends the mode, then 21.
    if (modeHasSetting()) {
        pauseBetweenSwitches();
        sendAcTemperatureSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, setTemperature());
    }
    storeAcMode(r);
    writeStatusLog();
}

void ACItem::switchSpeed()
{
    const AirConditionerRecord &r = m_record;
    // The fan packet carries the mode along with the speed. In other modes nothing is sent, yet
    // the chosen speed is still stored and logged.
    if (modeHasSetting())
        sendAcFanSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, r.speed);
    storeAcSpeed(r);
    writeStatusLog();
}

void ACItem::switchTemperature()
{
    const AirConditionerRecord &r = m_record;
    // Sending and storing go together here, while the log entry is written in either case.
    if (modeHasSetting()) {
        sendAcTemperatureSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, setTemperature());
        storeAcSetTemperature(r);
    }
    writeStatusLog();
}
