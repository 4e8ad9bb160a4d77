#pragma once

#include "pages/operate/roomsubpage.h"

// The "Water Manager" tab of a room: one water manager tile per row, each as
// wide as the tab, in the order of their ids.
class PageRoomOperateWaterManager : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateWaterManager(QWidget *parent = nullptr);

    void loadItems(int roomId) override;
};
