#pragma once

// "Setting": the entry to every configuration page, one tile per page; a tile
// opens the page whose id is its caption.

#include "frame/mydialog.h"

class QtMaterialGroupBox;
class TileGridLayout;

class PageSetting : public MyDialog
{
    Q_OBJECT

public:
    PageSetting(const QString &id, const QString &name, QWidget *parent = nullptr);

    TileGridLayout *grid() const { return m_grid; }
    QtMaterialGroupBox *tileBox() const { return m_box; }

private:
    // Lays the tiles out row by row from the top left, as many to a row as the
    // width the page gives the grid holds, with equal gaps at both ends.
    void buildTiles();

    QtMaterialGroupBox *m_box = nullptr;
    TileGridLayout *m_grid = nullptr;
};
