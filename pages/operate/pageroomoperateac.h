#pragma once

#include "pages/operate/roomswitchsubpage.h"

// The "AC" tab of a room: one tile per air conditioner (numbers 0 and 1).
class PageRoomOperateAC : public RoomSwitchSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateAC(QWidget *parent = nullptr);

protected:
    // The floor-heating tab is this page for numbers 2 and 3.
    PageRoomOperateAC(bool floorHeating, QWidget *parent);

    void sendAllStatus(int state) override;
    void labelEnergy_pressed() override;
    void labelSchedule_pressed() override;

private:
    bool m_floorHeating;
};
