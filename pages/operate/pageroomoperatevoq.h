#pragma once

#include "pages/operate/roomsubpage.h"

// The "VOQ" tab of a room: one tile per VOQ point, by point id, in rows of
// 500-pixel tiles.
class PageRoomOperateVOQ : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateVOQ(QWidget *parent = nullptr);

    void loadItems(int roomId) override;
};
