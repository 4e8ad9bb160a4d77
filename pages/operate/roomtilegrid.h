#pragma once

#include "frame/tilegridlayout.h"
#include "material/qtmaterialgroupbox.h"

// The room tiles of the Rooms page and of the Home page's strip: one picture
// tile per room, ordered by region, floor and room, captioned
// "region-floor-room". A press opens the room's operation page. The Rooms page
// shows them in rows, the Home strip in one row that scrolls sideways; both
// count their columns from the width they are shown in.
class RoomTileGrid : public QtMaterialGroupBox
{
    Q_OBJECT

public:
    explicit RoomTileGrid(TileGridLayout::Flow flow, QWidget *parent = nullptr);

    // Rebuilds the tiles from tbl_room.
    void loadRooms();

public slots:
    void slotsEdit(int type, int id);

private:
    TileGridLayout *m_grid = nullptr;
};
