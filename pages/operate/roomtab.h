#pragma once

#include "frame/mywidget.h"

// What the room operation page asks of the page under each of its tabs:
// rebuild for a room (it may be hidden meanwhile) and, through MyWidget,
// refresh once shown.
class RoomTab : public MyWidget
{
    Q_OBJECT

public:
    using MyWidget::MyWidget;

    virtual void loadItems(int roomId) = 0;
};
