#pragma once

#include "pages/operate/roomsubpage.h"

// The "Health Sensor" tab of a room: one tile per health sensor, one per row
// across the whole width, by sensor id.
class PageRoomOperateHealthSensor : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateHealthSensor(QWidget *parent = nullptr);

    void loadItems(int roomId) override;
};
