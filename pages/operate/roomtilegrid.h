#pragma once

#include "material/qtmaterialgroupbox.h"

// The room tiles of the Rooms page and of the Home page's strip: one picture
// tile per room, ordered by region, floor and room, captioned
// "region-floor-room". A press opens the room's operation page.
class RoomTileGrid : public QtMaterialGroupBox
{
    Q_OBJECT

public:
    explicit RoomTileGrid(QWidget *parent = nullptr);

    // Rebuilds the tiles from tbl_room in rows across `width` (kept from the
    // first load on: the spacing stays as first computed).
    void loadRooms(int width);

public slots:
    void slotsEdit(int type, int id);
};
