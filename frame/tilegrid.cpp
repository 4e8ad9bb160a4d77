#include "frame/tilegrid.h"

#include <QGridLayout>

#include <algorithm>

int tileColumnCount(int width, int tileWidth)
{
    if (tileWidth <= 0)
        return 1;
    int columns = width / tileWidth;
    if (width % tileWidth == 0)
        --columns;
    // A width of one tile or less would give no column at all.
    return std::max(columns, 1);
}

int tileHorizontalSpacing(int width, int tileWidth)
{
    const int columns = tileColumnCount(width, tileWidth);
    return std::max((width - columns * tileWidth) / (columns + 1), 0);
}

void placeTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns)
{
    columns = std::max(columns, 1);
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles.at(i), i / columns, i % columns);
    const int rows = (tiles.size() + columns - 1) / columns;
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(rows <= 1 ? tiles.size() : columns, 1);
}
