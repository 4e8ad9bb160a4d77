#pragma once

// Grids of equal tiles across an available width.

#include <QList>

class QGridLayout;
class QWidget;

// Tiles per row: the width divided by the tile width, one less when it
// divides exactly (so the spacing never shrinks to nothing); at least one.
int tileColumnCount(int width, int tileWidth);
// The horizontal spacing that spreads the columns evenly over the width.
int tileHorizontalSpacing(int width, int tileWidth);

// Places the tiles row by row, `columns` to a row, and lets the row below the
// last one and the column right of the last one stretch, so the tiles stay
// at the top left.
void placeTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns);
