#pragma once

// The grid of manager tiles (rooms, or one category of a room's devices),
// ending with the add tile.

#include <QList>
#include <QPair>

class QGridLayout;
class QWidget;

// The row and the column that stretch after `tileCount` tiles (add tile
// included) were placed row by row, `columns` to a row: the row below the
// last tile row; the column right of the last tile while all stand in row 0,
// column 0 when they exactly fill row 0, and the column `columns` otherwise.
QPair<int, int> managerGridStretch(int tileCount, int columns);

// Places the tiles from (0, 0) and sets the stretches above.
void placeManagerTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns);
