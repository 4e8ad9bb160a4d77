#pragma once

#include "pages/operate/room3dviewsubpage.h"

class Light3DViewItem;

// The "Lighting" tab of a room's 3D view: the room's lights on its picture.
class PageRoomOperate3DViewLighting : public Room3DViewSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperate3DViewLighting(QWidget *parent = nullptr);

    Light3DViewItem *view() const;
};
