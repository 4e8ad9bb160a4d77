#include "core/weathercommands.h"

#include "core/broadcastsocket.h"
#include "core/buscommand.h"
#include "core/opcodes.h"

#include <QByteArray>
#include <QString>

namespace {

constexpr quint16 kWeatherQuery = Opcode::WeatherQuery;

QByteArray text(const char (&field)[128])
{
    return QByteArray(field, int(qstrnlen(field, sizeof field)));
}

void sendWeatherQuery(const WeatherRecord &record, const quint8 *content, int n)
{
    if (record.type != 1) {
        sendBusCommand(record.subnet_id, record.device_id, kWeatherQuery, content, n);
        return;
    }
    g_broadcastSocket.sendRelayedCommand(QString::fromUtf8(text(record.server_ip)), text(record.password),
                                         text(record.ip_port_mac), quint8(11 + n), kWeatherQuery,
                                         quint8(record.server_subnet_id), quint8(record.server_device_id),
                                         content, n);
}

} // namespace

void readWeatherData(const WeatherRecord &record)
{
    const quint8 content[] = {0x04, 0x00};
    sendWeatherQuery(record, content, sizeof content);
}

void readWeatherWindUnit(const WeatherRecord &record)
{
    const quint8 content[] = {0x10};
    sendWeatherQuery(record, content, sizeof content);
}
