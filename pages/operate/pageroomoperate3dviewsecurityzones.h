#pragma once

#include "pages/operate/room3dviewsubpage.h"

class SecuritySensor3DViewItem;

// The "Security Zones" tab of a room's 3D view: the room's security sensors on its picture.
class PageRoomOperate3DViewSecurityZones : public Room3DViewSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperate3DViewSecurityZones(QWidget *parent = nullptr);

    SecuritySensor3DViewItem *view() const;
};
