/*
 * Reads a weather station in two steps, first its wind speed unit and then its measurements, and
 * paints them as five icon columns and a rain picture. sendRead picks the step by m_unitKnown, and
 * handleReply takes the answers to both. Answers reach handleReply straight from the bus or, for a
 * station behind a relay server, unpacked by relayDataIsComming. A data answer finishes the poll,
 * repaints the tile and writes a log row; until then shownValues gives dots.
 */
#include "tiles/metering_security/weatherstationitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/fixedtext.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialstyle.h"
#include "storage/eventlog.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The one unit code treated apart; speedUnit shows any other as km/h.
constexpr int kMilesPerHour = 3;
const QColor kLabelColour(227, 81, 81);

// Both texts are only marked for translation here and go through tr when used, so they follow the
// language of that moment. The phrase is for the log sentence, the name for the tile.
struct Direction
{
    const char *phrase;
    const char *name;
};

// The index is the bit number, from north at bit 0 clockwise to north west at bit 7, so the order
// of the rows must not change.
const Direction kDirections[] = {
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction north"), QT_TRANSLATE_NOOP("WeatherStationItem", "North")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction north east"),
     QT_TRANSLATE_NOOP("WeatherStationItem", "North East")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction east"), QT_TRANSLATE_NOOP("WeatherStationItem", "East")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction south east"),
     QT_TRANSLATE_NOOP("WeatherStationItem", "South East")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction south"), QT_TRANSLATE_NOOP("WeatherStationItem", "South")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction south west"),
     QT_TRANSLATE_NOOP("WeatherStationItem", "South West")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction west"), QT_TRANSLATE_NOOP("WeatherStationItem", "West")},
    {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction north west"),
     QT_TRANSLATE_NOOP("WeatherStationItem", "North West")},
};
const Direction kNoDirection = {QT_TRANSLATE_NOOP("WeatherStationItem", ",wind direction ???"), "???"};

// The lowest set bit names the direction.
const Direction &directionOf(int bits)
{
    // With bits 1 and 2 set, a value of 6, the loop stops at bit 1 and gives north east. A value
    // with none of the lower eight bits set falls through to the question marks.
    for (int bit = 0; bit < 8; ++bit) {
        if (bits & (1 << bit))
            return kDirections[bit];
    }
    return kNoDirection;
}

// As "%.1f" writes it (a half rounds to even: -3.25 is -3.2).
QString oneDecimal(float value)
{
    return decimalText(double(value), 1);
}

} // namespace

WeatherStationItem::WeatherStationItem(WeatherRecord record, const QColor &colour, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
    , m_colour(colour)
{
    setFixedHeight(320);
    // Connected for every station and for the tile's whole life; the slot itself turns away what
    // does not concern it.
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &WeatherStationItem::relayDataIsComming);
}

// Behind a relay the station is known by the server's address. handleReply compares senders with
// this pair and deviceName prints it, so both follow the same choice.
int WeatherStationItem::stationSubnet() const
{
    return relayed() ? m_record.server_subnet_id : m_record.subnet_id;
}

int WeatherStationItem::stationDevice() const
{
    return relayed() ? m_record.server_device_id : m_record.device_id;
}

QString WeatherStationItem::deviceName() const
{
    return QStringLiteral("%1-%2").arg(stationSubnet()).arg(stationDevice());
}

void WeatherStationItem::clearProgress()
{
    // Forgetting the unit sends the next poll back to its first step.
    m_unit = 0;
    m_unitKnown = false;
    m_readings = WeatherReadings();
}

void WeatherStationItem::sendRead()
{
    // A tick repeats the step still open: the unit read until its answer is in, from then on the
    // data read.
    if (m_unitKnown)
        readWeatherData(m_record);
    else
        readWeatherWindUnit(m_record);
}

void WeatherStationItem::handleReply(const BusReply &reply)
{
    // Other devices' answers are dropped here, before any decoding, for both ways in.
    if (!reply.isFrom(stationSubnet(), stationDevice()))
        return;
    if (const std::optional<int> unit = decodeWeatherUnitReply(reply)) {
        m_unit = *unit;
        m_unitKnown = true;
        // The unit has used up some of the tries; the data read starts with a fresh count.
        resetTries();
        // Straight on to the data, outside the count of tries.
        if (!finished())
            readWeatherData(m_record);
    } else if (const std::optional<WeatherReadings> readings = decodeWeatherDataReply(reply)) {
        m_readings = *readings;
        // Ends the dots in shownValues, so the repaint asked for next shows the readings just
        // stored.
        setFinished();
        update();
        writeStatusLog();
    }
}

void WeatherStationItem::relayDataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    // A hidden tile ignores relay answers unless it stands in the overlay, and a station reached
    // directly ignores them altogether.
    if (!relayed() || (!isVisible() && !inOverlay()))
        return;
    const std::optional<RelayReply> relay = readRelayReply(recvBuff, recvLength);
    // A relay answer counts only from the server this station's reads went to.
    if (!relay || !g_broadcastSocket.deliveringFromRelayHost(fieldText(m_record.server_ip)))
        return;
    // Zero means the relay passed on bus packets, which take the same path as direct answers. Any
    // other result carries no reading and is reported as a connection failure, with the gateway's
    // id in the text where the code is a known one.
    if (relay->result == 0) {
        forEachPacketForMe(relay->packet, relay->packetSize, [this](const BusReply &reply) { handleReply(reply); });
        return;
    }
    emit g_broadcastSocket.signalsNetworkConnectState(false, relayErrorText(relay->result, fieldText(m_record.ip_port_mac)));
}

QString WeatherStationItem::relayErrorText(int result, const QString &gatewayId)
{
    switch (result) {
    case 1: return QStringLiteral("MAC(%1) error").arg(gatewayId);
    case 2: return QStringLiteral("IPPORT(%1) offline").arg(gatewayId);
    case 3: return QStringLiteral("IPPORT(%1) password refused").arg(gatewayId);
    case 4: return QStringLiteral("IPPORT(%1) firmware version too low").arg(gatewayId);
    default: return tr("Failed to connect cloud server");
    }
}

QString WeatherStationItem::windDirectionName(int bits)
{
    return tr(directionOf(bits).name);
}

QString WeatherStationItem::speedUnit(int unit)
{
    return unit == kMilesPerHour ? QStringLiteral("mph") : QStringLiteral("km/h");
}

// Only the wind direction is translated; the rest is fixed text. Readings of 21.5 degrees, bit 0,
// UV 3, 4.0 with unit 3, 60 and 2 give, untranslated, "temp 21.5°C,wind direction north,uv index
// 3,wind speed 4.0mph,humidity 60%,rain level 2mm".
QString WeatherStationItem::statusSentence(const WeatherReadings &r, int unit)
{
    return QStringLiteral("temp %1\u00B0C").arg(oneDecimal(r.temperature)) + tr(directionOf(r.windBits).phrase)
        + QStringLiteral(",uv index %1").arg(r.uvIndex)
        + QStringLiteral(",wind speed %1%2").arg(oneDecimal(r.windSpeed), speedUnit(unit))
        + QStringLiteral(",humidity %1%").arg(r.humidity) + QStringLiteral(",rain level %1mm").arg(r.rainLevel);
}

void WeatherStationItem::writeStatusLog()
{
    writeEventLog(QStringLiteral("weather station(%1)").arg(deviceName()), statusSentence(m_readings, m_unit),
                  m_record.room_id, 0);
}

// Both branches return six texts, since paintEvent reads indexes 0 to 5 without a check.
QStringList WeatherStationItem::shownValues() const
{
    if (!finished()) {
        QStringList unknown;
        for (int k = 0; k < 6; ++k)
            unknown << QStringLiteral("...");
        return unknown;
    }
    const WeatherReadings &r = m_readings;
    return {oneDecimal(r.temperature) + QStringLiteral("\u00B0C"),
            windDirectionName(r.windBits),
            QString::number(r.uvIndex),
            oneDecimal(r.windSpeed) + speedUnit(m_unit),
            QStringLiteral("%1%").arg(r.humidity),
            QString::number(r.rainLevel)};
}

void WeatherStationItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    struct Column
    {
        const char *icon;
        const char *label;
    };
    // The order has to match the first five texts of shownValues; the sixth, the rain level, is
    // drawn apart below.
    static const Column kColumns[] = {
        {":/myImages/png/weather/icon-weather-temp.png", QT_TR_NOOP("Temperature")},
        {":/myImages/png/weather/icon-weather-winddirection.png", QT_TR_NOOP("Wind Direction")},
        {":/myImages/png/weather/icon-weather-uvindex.png", QT_TR_NOOP("UV Index")},
        {":/myImages/png/weather/icon-weather-windspeed.png", QT_TR_NOOP("Wind Speed")},
        {":/myImages/png/weather/icon-weather-humidity.png", QT_TR_NOOP("Humidity")},
    };

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), m_colour);

    const QStringList values = shownValues();
    const int w = width();
    const int h = height();
    // Six equal columns, the last for the rain picture. At a width of 1200 each is 200 wide:
    // column 2 has its icon at x = 400 and its texts from 480, which leaves 16 beside the 64 wide
    // icon and 120 for the text.
    const int c = w / 6;
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int iconTop = (h - 64) / 2;
    for (int k = 0; k < 5; ++k) {
        const int x = k * c;
        painter.drawPixmap(QRect(x, iconTop, 64, 64), QPixmap(QLatin1String(kColumns[k].icon)));
        const QRect labelBox(x + 80, iconTop - 10, c - 80, 30);
        const QRect valueBox(x + 80, iconTop + 20, c - 80, 30);
        // Set anew in each turn, because the value below leaves the pen white.
        painter.setPen(kLabelColour);
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(tr(kColumns[k].label), Qt::ElideRight, labelBox.width()));
        painter.setPen(Qt::white);
        painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(values.at(k), Qt::ElideRight, valueBox.width()));
    }

    const int x = 5 * c;
    // Centred in height: at 320 the picture starts at (320 - 192) / 2 = 64, and its label takes
    // the band from 24 to 54 above it.
    const QRect picture(x, (h - 192) / 2, 192, 192);
    painter.drawPixmap(picture, QPixmap(QStringLiteral(":/myImages/png/weather/icon-weather-rain-level.png")));
    painter.setPen(kLabelColour);
    painter.drawText(QRect(x, picture.top() - 40, 192, 30), Qt::AlignCenter, tr("Rain Level"));
    painter.setFont(QtMaterialStyle::instance().themeFont(3));
    painter.setPen(Qt::white);
    painter.drawText(picture, Qt::AlignCenter, values.at(5));
}
