#pragma once

#include "frame/mydialog.h"

class RoomTileGrid;

// "Rooms": a tile per room of the project, from which the user opens a room.
class PageRooms : public MyDialog
{
    Q_OBJECT

public:
    PageRooms(const QString &id, const QString &name, QWidget *parent = nullptr);

    RoomTileGrid *groupBoxItems() const { return m_groupBoxItems; }

public slots:
    void slotsPageEnter();

private:
    RoomTileGrid *m_groupBoxItems = nullptr;
};
