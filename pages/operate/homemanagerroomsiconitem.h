#pragma once

#include "pages/operate/homemanagericonitem.h"

// "Rooms" in the Home page's room strip.
class HomeManagerRoomsIconItem : public HomeManagerIconItem
{
    Q_OBJECT

public:
    explicit HomeManagerRoomsIconItem(QWidget *parent = nullptr);
};
