#pragma once

#include "pages/operate/roomsubpage.h"

// The "Energy Meter" tab of a room: the room's one energy meter as a tile
// across the whole width, from the room's first tbl_power_meter row.
class PageRoomOperateEnergyMeter : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateEnergyMeter(QWidget *parent = nullptr);

    void loadItems(int roomId) override;
};
