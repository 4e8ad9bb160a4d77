#pragma once

// "3D View Manager": every room of the project as a tile with its 3D view
// picture, captioned region-floor-room, in region, floor and room order. A
// room without a picture row gets the default picture on the first visit. A
// tile opens "3D View Setting" for its room.

#include "frame/mydialog.h"

class QtMaterialGroupBox;
class TileGridLayout;

class PageSetting3DViewManager : public MyDialog
{
    Q_OBJECT

public:
    PageSetting3DViewManager(const QString &id, const QString &name, QWidget *parent = nullptr);

    TileGridLayout *grid() const { return m_grid; }
    void loadRooms();

public slots:
    void slotsPageEnter();
    void slotsEdit(int type, int id);

private:
    QtMaterialGroupBox *m_box = nullptr;
    TileGridLayout *m_grid = nullptr;
};
