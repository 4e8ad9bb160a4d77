#pragma once

// "Setting": the entry to every configuration page, one tile per page; a tile
// opens the page whose id is its caption.

#include "frame/mydialog.h"

class QGridLayout;
class QtMaterialGroupBox;

class PageSetting : public MyDialog
{
    Q_OBJECT

public:
    PageSetting(const QString &id, const QString &name, QWidget *parent = nullptr);

    QGridLayout *grid() const { return m_grid; }
    QtMaterialGroupBox *tileBox() const { return m_box; }

private:
    // Lays the tiles out for the screen width, row by row from the top left.
    void buildTiles(int screenWidth);

    QtMaterialGroupBox *m_box = nullptr;
    QGridLayout *m_grid = nullptr;
};
