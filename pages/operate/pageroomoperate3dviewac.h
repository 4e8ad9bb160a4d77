#pragma once

#include "pages/operate/room3dviewsubpage.h"

class AC3DViewItem;

// The "AC" tab of a room's 3D view: the room's air conditioners on its picture.
class PageRoomOperate3DViewAC : public Room3DViewSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperate3DViewAC(QWidget *parent = nullptr);

    AC3DViewItem *view() const;
};
