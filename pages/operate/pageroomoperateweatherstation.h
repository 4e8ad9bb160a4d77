#pragma once

#include "pages/operate/roomsubpage.h"

// The "Weather Station" tab of a room: the room's weather station (the first
// of its rows) as one tile across the whole width, in the tab's own colour.
class PageRoomOperateWeatherStation : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateWeatherStation(QWidget *parent = nullptr);

    void loadItems(int roomId) override;
};
