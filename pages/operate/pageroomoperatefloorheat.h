#pragma once

#include "pages/operate/pageroomoperateac.h"

// The "Floor Heat" tab of a room: one tile per floor heating (numbers 2 and 3),
// with the air-conditioner tab's header, texts and targets of its own.
class PageRoomOperateFloorHeat : public PageRoomOperateAC
{
    Q_OBJECT

public:
    explicit PageRoomOperateFloorHeat(QWidget *parent = nullptr);
};
