#pragma once

// One device list tab of the room editor: the room's records of one category
// as tiles, then the add tile. A tile opens the category's form, the add tile
// the same form for a new record, a tile's delete button removes the record
// at once. The editor calls loadItems on every entry.

#include "frame/mydialog.h"
#include "storage/roomlistrows.h"

class QtMaterialGroupBox;
class TileGridLayout;

class RoomListTab : public MyDialog
{
    Q_OBJECT

public:
    explicit RoomListTab(RoomList list, QWidget *parent = nullptr);

    RoomList list() const { return m_list; }
    int roomId() const { return m_roomId; }
    TileGridLayout *grid() const { return m_grid; }
    void loadItems(int roomId);

private slots:
    void slotsEdit(int type, int id);
    void slotsDelete(int type, int id);

private:
    RoomList m_list;
    int m_roomId = 0;
    QtMaterialGroupBox *m_box = nullptr;
    TileGridLayout *m_grid = nullptr;
};
