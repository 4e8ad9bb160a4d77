#include "tiles/lighting_climate/acitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/climatecommands.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "tiles/lighting_climate/climatetext.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include <QGridLayout>
#include <QPointer>
#include <QThread>

namespace {

constexpr quint16 kUnitAnswer = 0xE121;
constexpr quint16 kFunctionAnswer = 0xE125;
constexpr quint16 kLimitsAnswer = 0x1901;
constexpr quint16 kStateAnswer = 0xE0ED;
constexpr quint16 kSetStateAnswer = 0xE0EF;
constexpr quint16 kSensorAnswer = 0xE3E8;
constexpr quint8 kSuccess = 0xF8;

enum ControlType { OwnCommands = 0, UniversalSwitches = 1 };

} // namespace

ACItem::ACItem(AirConditionerRecord record, bool inOverlay, QWidget *parent)
    : ClimateTile(record, inOverlay, parent)
{
    m_modeItem = new ModeSpeedItem(ModeSpeedKindMode, m_record.mode, QString());
    m_speedItem = new ModeSpeedItem(ModeSpeedKindFanSpeed, m_record.speed, QString());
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

void ACItem::clearReadProgress()
{
    m_unitRead = false;
    m_functionRead = false;
    m_limitsRead = false;
}

bool ACItem::modeHasSetting() const
{
    return m_record.mode == AcModeCool || m_record.mode == AcModeHeat || m_record.mode == AcModeAuto;
}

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
    return const_cast<ACItem *>(this)->setTemperature();
}

QString ACItem::setTemperatureColumn() const
{
    if (m_record.mode == AcModeHeat)
        return QStringLiteral("current_heat_temperature");
    if (m_record.mode == AcModeAuto)
        return QStringLiteral("current_auto_temperature");
    return QStringLiteral("current_cool_temperature");
}

void ACItem::sendRead()
{
    const AirConditionerRecord &r = m_record;
    if (r.air_conditioner_type != OwnCommands && r.air_conditioner_type != UniversalSwitches) {
        // A control type this tile cannot speak: nothing to wait for.
        setFinished();
        return;
    }
    if (!versionRead()) {
        readDeviceVersion(r.subnet_id, r.device_id);
    } else if (!m_unitRead) {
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
    if (usesChannelForm())
        setAcStatus(r.subnet_id, r.device_id, acIndex(), r);
    else
        setAcStatusNoChannel(r.subnet_id, r.device_id, r);
}

void ACItem::handleDeviceReply(const BusReply &reply)
{
    const bool ownCommands = m_record.air_conditioner_type == OwnCommands;
    const quint8 index = quint8(acIndex());
    switch (reply.opcode) {
    case kUnitAnswer:
        // An empty reply carries no unit.
        if (reply.n < 1)
            return;
        m_record.temperature_unit = reply.c(0);
        m_unitRead = true;
        resetTries();
        updateRow({QStringLiteral("temperature_unit")}, {m_record.temperature_unit});
        if (!finished())
            sendRead();
        break;
    case kFunctionAnswer:
        if (ownCommands)
            takeFunction(reply);
        break;
    case kLimitsAnswer:
        if (ownCommands)
            takeLimits(reply);
        break;
    case kStateAnswer:
        if (!ownCommands || m_record.channel < 1)
            return;
        if (reply.c(0) == kSuccess && reply.c(1) == index && reply.n == 12)
            takeState(reply, 2);
        else if (m_record.channel == 1 && reply.n == 10)
            takeState(reply, 0);
        break;
    case kSetStateAnswer:
        if (!ownCommands)
            return;
        if (usesChannelForm()) {
            if (reply.c(0) == kSuccess && reply.c(1) == index && reply.n == 12)
                takeState(reply, 2);
        } else if (m_record.channel == 1 && reply.c(0) == kSuccess && reply.n == 11) {
            takeState(reply, 1);
        }
        break;
    case kSensorAnswer:
        if (m_record.air_conditioner_type != UniversalSwitches || reply.n < 2 || reply.c(0) != 0)
            return;
        m_record.room_temperature = qint8(reply.c(1));
        if (m_record.temperature_unit > 0)
            m_record.room_temperature = celsiusToFahrenheit(m_record.room_temperature);
        setFinished();
        resetTries();
        updateRow({QStringLiteral("room_temperature")}, {m_record.room_temperature});
        updateStatus();
        break;
    default:
        break;
    }
}

void ACItem::takeFunction(const BusReply &reply)
{
    AirConditionerRecord &r = m_record;
    qint32 *const fans[] = {&r.fan_auto, &r.fan_high, &r.fan_medium, &r.fan_low};
    qint32 *const modes[] = {&r.mode_cool, &r.mode_heat, &r.mode_fan, &r.mode_auto, &r.mode_dry};
    if (usesChannelForm()) {
        if (reply.c(0) != kSuccess || reply.c(1) != quint8(acIndex()) || reply.n != 12)
            return;
        qint32 *const fields[] = {fans[0], fans[1], fans[2], fans[3], modes[0], modes[1], modes[2], modes[3], modes[4]};
        for (int i = 0; i < 9; ++i)
            *fields[i] = reply.c(2 + i);
    } else if (r.channel == 1 && reply.n == 11) {
        // Counted lists of the supported codes: fan speeds from byte 1 (room
        // for four), modes from byte 6 (room for five).
        for (int i = 0; i < std::min<int>(reply.c(0), 4); ++i) {
            const int code = reply.c(1 + i);
            if (code <= FanSpeedLow)
                *fans[code] = 1;
        }
        for (int i = 0; i < std::min<int>(reply.c(5), 5); ++i) {
            const int code = reply.c(6 + i);
            if (code <= AcModeDry)
                *modes[code] = 1;
        }
    } else {
        return;
    }
    copyToField(r.function, functionText(r));
    m_functionRead = true;
    resetTries();
    updateRow({QStringLiteral("function")}, {fieldText(r.function)});
    if (!finished())
        sendRead();
}

void ACItem::takeLimits(const BusReply &reply)
{
    int first = 0;
    if (usesChannelForm()) {
        if (reply.c(0) != kSuccess || reply.c(1) != quint8(acIndex()) || reply.n != 10)
            return;
        first = 2;
    } else if (m_record.channel != 1 || reply.n != 9) {
        return;
    }
    // Low and high of cool, heat and auto, in turn.
    copyToField(m_record.low_limit, QStringLiteral("%1_%2_%3")
                                        .arg(reply.c(first))
                                        .arg(reply.c(first + 2))
                                        .arg(reply.c(first + 4)));
    copyToField(m_record.high_limit, QStringLiteral("%1_%2_%3")
                                         .arg(reply.c(first + 1))
                                         .arg(reply.c(first + 3))
                                         .arg(reply.c(first + 5)));
    m_limitsRead = true;
    resetTries();
    updateRow({QStringLiteral("low_limit"), QStringLiteral("high_limit")},
              {fieldText(m_record.low_limit), fieldText(m_record.high_limit)});
    if (!finished())
        sendRead();
}

void ACItem::takeState(const BusReply &reply, int first)
{
    AirConditionerRecord &r = m_record;
    r.status = reply.c(first);
    r.current_cool_temperature = reply.c(first + 1);
    r.mode = reply.c(first + 2) >> 4;
    r.speed = reply.c(first + 2) & 0x0F;
    r.room_temperature = reply.c(first + 4);
    r.current_heat_temperature = reply.c(first + 5);
    r.current_auto_temperature = reply.c(first + 7);
    r.current_dry_temperature = reply.c(first + 8);
    updateRow({QStringLiteral("status"), QStringLiteral("current_cool_temperature"), QStringLiteral("mode"),
               QStringLiteral("speed"), QStringLiteral("room_temperature"), QStringLiteral("current_heat_temperature"),
               QStringLiteral("current_auto_temperature"), QStringLiteral("current_dry_temperature")},
              {r.status, r.current_cool_temperature, r.mode, r.speed, r.room_temperature, r.current_heat_temperature,
               r.current_auto_temperature, r.current_dry_temperature});
    stateReported();
}

void ACItem::showSetting()
{
    const bool on = m_record.status > 0;
    if (on) {
        int lows[3] = {};
        int highs[3] = {};
        readNumbers(m_record.low_limit, lows, 3);
        readNumbers(m_record.high_limit, highs, 3);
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
    m_speedItem->setValue(speed >= FanSpeedHigh && speed <= FanSpeedLow ? speed : FanSpeedAuto);
    m_speedItem->setVisible(on);
}

QString ACItem::statusSentence(int &logType) const
{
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
    if (m_record.air_conditioner_type == UniversalSwitches)
        switchPower();
    else
        startSetStatus();
}

void ACItem::slotsEdit(int value)
{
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
    if (!m_ready || sender() != slider() || m_record.mode == AcModeFan)
        return;
    setTemperature() = value;
    updateStatus();
    if (m_record.air_conditioner_type == UniversalSwitches) {
        switchTemperature();
    } else {
        stopRefresh();
        restartCommandTimer();
    }
}

void ACItem::pauseBetweenSwitches()
{
    // The panel takes one switch at a time; it needs the gap between them.
    QThread::msleep(kSwitchPauseMs);
}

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
    updateRow({QStringLiteral("status")}, {r.status});
    writeStatusLog();
}

void ACItem::switchMode()
{
    const AirConditionerRecord &r = m_record;
    sendAcModeSwitch(r.subnet_id, r.device_id, acIndex(), r.mode);
    if (modeHasSetting()) {
        pauseBetweenSwitches();
        sendAcTemperatureSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, setTemperature());
    }
    updateRow({QStringLiteral("mode")}, {r.mode});
    writeStatusLog();
}

void ACItem::switchSpeed()
{
    const AirConditionerRecord &r = m_record;
    if (modeHasSetting())
        sendAcFanSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, r.speed);
    updateRow({QStringLiteral("speed")}, {r.speed});
    writeStatusLog();
}

void ACItem::switchTemperature()
{
    const AirConditionerRecord &r = m_record;
    if (modeHasSetting()) {
        sendAcTemperatureSwitch(r.subnet_id, r.device_id, acIndex(), r.mode, setTemperature());
        updateRow({setTemperatureColumn()}, {setTemperature()});
    }
    writeStatusLog();
}
