#pragma once

#include "pages/operate/room3dviewsubpage.h"

class FloorHeat3DViewItem;

// The "Floor Heat" tab of a room's 3D view: the room's floor heatings on its picture.
class PageRoomOperate3DViewFloorHeat : public Room3DViewSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperate3DViewFloorHeat(QWidget *parent = nullptr);

    FloorHeat3DViewItem *view() const;
};
