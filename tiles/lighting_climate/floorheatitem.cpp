#include "tiles/lighting_climate/floorheatitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/climatecommands.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "tiles/lighting_climate/climatetext.h"

namespace {

constexpr quint16 kLimitsAnswer = 0xA13F;
constexpr quint16 kStateAnswer = 0x1945;
constexpr quint16 kSetAnswer = 0xE3D9;
constexpr quint8 kSuccess = 0xF8;
constexpr quint8 kIndexedSet = 0x23;
constexpr quint8 kPowerKind = 0x14;
constexpr quint8 kTemperatureKind = 0x18;

} // namespace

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

void FloorHeatItem::clearReadProgress()
{
    m_limitsRead = false;
    m_temperatureCommand = false;
}

void FloorHeatItem::sendRead()
{
    const AirConditionerRecord &r = m_record;
    if (!versionRead())
        readDeviceVersion(r.subnet_id, r.device_id);
    else if (!m_limitsRead)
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

void FloorHeatItem::handleDeviceReply(const BusReply &reply)
{
    AirConditionerRecord &r = m_record;
    const bool indexed = r.channel > 1;
    switch (reply.opcode) {
    case kLimitsAnswer: {
        int first = 0;
        if (indexed && reply.c(0) == quint8(fhIndex()) && reply.c(1) == kSuccess && reply.n == 6)
            first = 2;
        else if (r.channel == 1 && reply.c(0) == kSuccess && reply.n == 5)
            first = 1;
        else
            return;
        copyToField(r.low_limit, QString::number(reply.c(first)));
        copyToField(r.high_limit, QString::number(reply.c(first + 1)));
        copyToField(r.function, QStringLiteral("0"));
        m_limitsRead = true;
        resetTries();
        updateRow({QStringLiteral("function"), QStringLiteral("low_limit"), QStringLiteral("high_limit")},
                  {QStringLiteral("0"), fieldText(r.low_limit), fieldText(r.high_limit)});
        if (!finished())
            sendRead();
        break;
    }
    case kStateAnswer: {
        if (r.channel < 1)
            return;
        int first = 0;
        if (reply.c(0) == quint8(fhIndex()) && reply.n == 9)
            first = 1;
        else if (r.channel == 1 && reply.n == 8)
            first = 0;
        else
            return;
        r.temperature_unit = reply.c(first);
        r.room_temperature = reply.c(first + 1);
        r.status = reply.c(first + 2);
        // The heating mode only picks which of its four set temperatures is shown.
        const int mode = reply.c(first + 3);
        if (mode >= 1 && mode <= 4)
            r.current_temperature = reply.c(first + 3 + mode);
        updateRow({QStringLiteral("temperature_unit"), QStringLiteral("room_temperature"), QStringLiteral("status"),
                   QStringLiteral("current_temperature")},
                  {r.temperature_unit, r.room_temperature, r.status, r.current_temperature});
        stateReported();
        break;
    }
    case kSetAnswer: {
        int first = 0;
        if (indexed && reply.c(0) == kIndexedSet && reply.n == 3)
            first = 1;
        else if (r.channel == 1 && reply.n == 2)
            first = 0;
        else
            return;
        const quint8 kind = reply.c(first);
        const int value = reply.c(first + 1);
        if (kind == kPowerKind) {
            r.status = value;
            updateRow({QStringLiteral("status")}, {r.status});
        } else if (kind == kTemperatureKind) {
            r.current_temperature = value;
            updateRow({QStringLiteral("current_temperature")}, {r.current_temperature});
        } else {
            return;
        }
        stateReported();
        break;
    }
    default:
        break;
    }
}

void FloorHeatItem::showSetting()
{
    const bool on = m_record.status > 0;
    if (on) {
        int low = 0;
        int high = 0;
        readNumbers(m_record.low_limit, &low, 1);
        readNumbers(m_record.high_limit, &high, 1);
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
    m_record.status = m_record.status == 0 ? 1 : 0;
    if (!isVisible())
        return;
    updateStatus();
    startSetStatus();
}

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
    if (!m_ready || sender() != slider())
        return;
    m_record.current_temperature = value;
    updateStatus();
    stopRefresh();
    m_temperatureCommand = true;
    restartCommandTimer();
}
