#pragma once

#include "pages/operate/roomswitchsubpage.h"

// The "Lighting" tab of a room: one light tile per light of the room.
class PageRoomOperateLighting : public RoomSwitchSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateLighting(QWidget *parent = nullptr);

protected:
    void sendAllStatus(int state) override;
    void labelEnergy_pressed() override;
    void labelSchedule_pressed() override;
};
