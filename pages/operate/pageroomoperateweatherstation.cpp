#include "pages/operate/pageroomoperateweatherstation.h"

#include "storage/sensorrows.h"
#include "tiles/metering_security/weatherstationitem.h"

PageRoomOperateWeatherStation::PageRoomOperateWeatherStation(QWidget *parent)
    : RoomSubPage(tr("Refresh All Weather Stations Information"), "%d_weather_station", parent)
{
    layOut(nullptr);
}

void PageRoomOperateWeatherStation::loadItems(int roomId)
{
    QList<PollingTile *> tiles;
    const QList<WeatherRecord> stations = roomWeatherStations(roomId);
    // A room shows one weather station. The tab's background fills it, so it shows no card.
    if (!stations.isEmpty())
        tiles << new WeatherStationItem(stations.first(), QColor(38, 52, 64));
    showTilesInColumn(roomId, tiles);
}
