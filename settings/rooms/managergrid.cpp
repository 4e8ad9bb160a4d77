/*
 * Fills a grid row by row and gives the spare space to one row and one column.
 */
#include "settings/rooms/managergrid.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>

QPair<int, int> managerGridStretch(int tileCount, int columns)
{
    columns = std::max(columns, 1);
    const int nextColumn = tileCount % columns;
    const int rows = tileCount / columns + (nextColumn != 0 ? 1 : 0);
    // With 3 columns, 2 tiles give {1, 2} and 7 give {3, 3}, but exactly 3 give {1, 0}: column 0
    // stretches.
    return {rows, rows == 1 ? nextColumn : columns};
}

void placeManagerTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns)
{
    columns = std::max(columns, 1);
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles.at(i), i / columns, i % columns);
    const QPair<int, int> stretch = managerGridStretch(tiles.size(), columns);
    grid->setRowStretch(stretch.first, 1);
    grid->setColumnStretch(stretch.second, 1);
}
