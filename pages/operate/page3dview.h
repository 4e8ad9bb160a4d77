#pragma once

#include "frame/mydialog.h"

class QtMaterialGroupBox;
class TileGridLayout;

// "3D View": a tile per room of the project showing the room's 3D picture,
// ordered by region, floor and room, from which the user opens the room's 3D
// view. A room without a picture row gets the default picture, stored.
class Page3DView : public MyDialog
{
    Q_OBJECT

public:
    Page3DView(const QString &id, const QString &name, QWidget *parent = nullptr);

    QtMaterialGroupBox *groupBoxItems() const { return m_groupBoxItems; }
    TileGridLayout *grid() const { return m_grid; }

public slots:
    void slotsPageEnter();
    void slotsEdit(int type, int id);

private:
    // Rebuilds the room tiles from the project database.
    void loadRooms();

    QtMaterialGroupBox *m_groupBoxItems = nullptr;
    TileGridLayout *m_grid = nullptr;
};
