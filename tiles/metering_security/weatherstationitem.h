#pragma once

#include "core/weathercommands.h"
#include "core/weatherrecord.h"
#include "tiles/common/pollingtile.h"

#include <QColor>
#include <QStringList>

// The tile of a room's weather station: temperature, wind direction, UV
// index, wind speed, humidity and rain level in one row. A refresh reads the
// wind-speed unit first and then the data, on the bus or, for a station of
// type 1, relayed by the cloud server; each data reply is painted and logged.
class WeatherStationItem : public PollingTile
{
    Q_OBJECT

public:
    // colour: the tile's fill (a room tab passes its own background).
    WeatherStationItem(WeatherRecord record, const QColor &colour, QWidget *parent = nullptr);

    WeatherRecord record() const { return m_record; }
    bool unitKnown() const { return m_unitKnown; }
    bool dataReceived() const { return finished(); }
    int unitCode() const { return m_unit; }
    // The six values as painted, left to right ("..." before the data reply).
    QStringList shownValues() const;

    // The painted name of the lowest set direction bit ("???" for none).
    static QString windDirectionName(int bits);
    // "mph" for unit 3, else "km/h".
    static QString speedUnit(int unit);
    static QString statusSentence(const WeatherReadings &readings, int unit);
    // What the user is told of a relay result other than 0; never the password.
    static QString relayErrorText(int result, const QString &gatewayId);

protected:
    void sendRead() override;
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;

    void paintEvent(QPaintEvent *event) override;

private slots:
    // The cloud server's answers to the relayed reads (type 1).
    void relayDataIsComming(quint8 *recvBuff, qlonglong recvLength);

private:
    bool relayed() const { return m_record.type == 1; }
    // The station's address: the server's ids for a relayed station.
    int stationSubnet() const;
    int stationDevice() const;
    void writeStatusLog();

    WeatherRecord m_record;
    QColor m_colour;
    int m_unit = 0;
    bool m_unitKnown = false;
    WeatherReadings m_readings;
};
