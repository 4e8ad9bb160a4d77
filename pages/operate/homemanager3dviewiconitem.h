#pragma once

#include "pages/operate/homemanagericonitem.h"

// "3D View" in the Home page's room strip.
class HomeManager3DViewIconItem : public HomeManagerIconItem
{
    Q_OBJECT

public:
    explicit HomeManager3DViewIconItem(QWidget *parent = nullptr);
};
