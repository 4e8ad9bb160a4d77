#pragma once

#include <QWidget>

class HomeManager3DViewIconItem;
class HomeManagerRoomsIconItem;
class RoomTileGrid;

// The strip at the top of the Home page: "3D View" above "Rooms" at the left,
// beside them a tile per room in one row that scrolls sideways.
class HomeManagerItem : public QWidget
{
    Q_OBJECT

public:
    explicit HomeManagerItem(QWidget *parent = nullptr);

    // Rebuilds the room tiles from the project database.
    void loadRooms();

    RoomTileGrid *roomGrid() const { return m_groupBox; }
    HomeManager3DViewIconItem *view3DItem() const { return m_view3D; }
    HomeManagerRoomsIconItem *roomsItem() const { return m_rooms; }

public slots:
    void slotsProjectStateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoomTileGrid *m_groupBox = nullptr;
    HomeManager3DViewIconItem *m_view3D = nullptr;
    HomeManagerRoomsIconItem *m_rooms = nullptr;
};
