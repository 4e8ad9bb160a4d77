/*
 * Reads and controls one floor heating channel over the bus and shows its set temperature. Each
 * refresh step sends one request chosen by what has been answered so far: version, then limits,
 * then state. Replies are decoded, copied into the record, stored and reported to the base tile.
 * User input changes the record first, redraws, and leaves sending to the command timer or
 * startSetStatus(), with m_temperatureCommand choosing between the two commands.
 */
#include "tiles/lighting_climate/floorheatitem.h"

#include "core/broadcastsocket.h"
#include "core/climatecommands.h"
#include "core/fixedtext.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "storage/climaterows.h"
#include "storage/replytransaction.h"
#include "tiles/lighting_climate/climatetext.h"

FloorHeatItem::FloorHeatItem(AirConditionerRecord record, bool inOverlay, QWidget *parent)
    : ClimateTile(record, inOverlay, parent)
{
    connect(&g_broadcastSocket, &BroadcastSocket::signalsACStatus, this, &FloorHeatItem::slotsACStatus);
    connect(slider(), &SliderCtrl::valueChanged, this, &FloorHeatItem::valueChanged);
}

QString FloorHeatItem::logKey() const
{
    return QStringLiteral("fh_%1");
}

// Back to the start of a round: the limits are asked for again, and a command switches the power
// unless valueChanged() sets the flag anew.
void FloorHeatItem::clearProgress()
{
    m_limitsRead = false;
    m_temperatureCommand = false;
}

void FloorHeatItem::sendRead()
{
    const AirConditionerRecord &r = m_record;
    if (sendVersionRead())
        return;
    // The commands take fhIndex(), one less than the channel, so channel 1 is addressed as 0. The
    // reply decoders are given the channel itself.
    if (!m_limitsRead)
        readFloorHeatFunction(r.subnet_id, r.device_id, fhIndex());
    else
        readFloorHeatStatus(r.subnet_id, r.device_id, fhIndex());
}

void FloorHeatItem::sendCommand()
{
    const AirConditionerRecord &r = m_record;
    if (m_temperatureCommand)
        setFloorHeatTemperature(r.subnet_id, r.device_id, fhIndex(), r.current_temperature);
    else
        setFloorHeatPower(r.subnet_id, r.device_id, fhIndex(), r.status);
}

// The decoders are tried in turn and the first that accepts the reply handles it. A reply none of
// them recognises for this channel leaves the tile unchanged.
void FloorHeatItem::handleDeviceReply(const BusReply &reply)
{
    const int channel = m_record.channel;
    if (const auto limits = decodeFloorHeatLimitsReply(reply, channel))
        takeLimits(*limits);
    else if (const auto state = decodeFloorHeatStateReply(reply, channel))
        takeState(*state);
    else if (const auto setting = decodeFloorHeatSetReply(reply, channel))
        takeSetting(*setting);
}

void FloorHeatItem::takeLimits(const FloorHeatLimits &limits)
{
    copyToField(m_record.low_limit, QString::number(limits.low));
    copyToField(m_record.high_limit, QString::number(limits.high));
    copyToField(m_record.function, QStringLiteral("0"));
    // Lets the next sendRead() move on from the limits to the state.
    m_limitsRead = true;
    storeFloorHeatLimits(m_record);
    readAnswered();
}

void FloorHeatItem::takeState(const FloorHeatState &state)
{
    // Held to the end of the method, so it spans both the store and whatever stateReported()
    // writes.
    const ReplyTransaction reply;
    m_record.temperature_unit = state.temperatureUnit;
    m_record.room_temperature = state.roomTemperature;
    m_record.status = state.status;
    // The heating mode only picks which of its four set temperatures is shown.
    if (state.setTemperature)
        m_record.current_temperature = *state.setTemperature;
    storeFloorHeatState(m_record);
    stateReported();
}

void FloorHeatItem::takeSetting(const FloorHeatSetting &setting)
{
    const ReplyTransaction reply;
    // An answer changes only what it reports.
    if (setting.kind == FloorHeatSetting::Power) {
        m_record.status = setting.value;
        storeClimateStatus(m_record);
    } else {
        m_record.current_temperature = setting.value;
        storeFloorHeatTemperature(m_record);
    }
    stateReported();
}

void FloorHeatItem::showSetting()
{
    const bool on = m_record.status > 0;
    if (on) {
        int low = 0;
        int high = 0;
        readNumbers(m_record.low_limit, &low, 1);
        readNumbers(m_record.high_limit, &high, 1);
        // The range is set before the value, so the value is placed within this device's limits
        // and not those shown before.
        slider()->setRange(low, high);
        slider()->setValue(m_record.current_temperature);
        setTemperatureLabel()->setText(QStringLiteral("%1%2").arg(m_record.current_temperature).arg(unitText()));
    } else {
        setTemperatureLabel()->setText(tr("OFF"));
    }
    slider()->setVisible(on);
}

QString FloorHeatItem::statusSentence(int &logType) const
{
    // An off heating returns before the limit check, so it is logged with type 0.
    logType = 0;
    const QString room = roomTemperatureSentence();
    if (m_record.status <= 0)
        return room + QLatin1String(",status is off");
    const int temperature = m_record.current_temperature;
    return room + QStringLiteral(",setting temperature is %1%2").arg(temperature).arg(unitText())
        + limitAlert(temperature, logType);
}

void FloorHeatItem::powerPressed()
{
    // Status 0 becomes 1, and every other value becomes 0.
    m_record.status = m_record.status == 0 ? 1 : 0;
    if (!isVisible())
        return;
    updateStatus();
    startSetStatus();
}

// The signal carries a status but no address, so each visible tile applies it to its own heating.
void FloorHeatItem::slotsACStatus(int status)
{
    if (!isVisible())
        return;
    m_record.status = status;
    updateStatus();
    startSetStatus();
}

void FloorHeatItem::valueChanged(int value)
{
    // Changes are ignored until the tile is ready, and only this tile's slider may set the
    // temperature.
    if (!m_ready || sender() != slider())
        return;
    m_record.current_temperature = value;
    updateStatus();
    stopRefresh();
    // Set before the timer is restarted, so the command it sends is the temperature and not the
    // power.
    m_temperatureCommand = true;
    restartCommandTimer();
}
