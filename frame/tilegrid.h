#pragma once

// Grids of equal tiles across an available width.

#include <QList>
#include <QWidget>

#include <algorithm>

class QGridLayout;

// Tiles per row: the width divided by the tile width, one less when it
// divides exactly (so the spacing never shrinks to nothing); at least one.
int tileColumnCount(int width, int tileWidth);
// The horizontal spacing that spreads the columns evenly over the width.
int tileHorizontalSpacing(int width, int tileWidth);

// Which column stretches when the tiles exactly fill one row.
enum class FullRowStretch {
    // The column right of the last tile, at index `columns`.
    AfterLastTile,
    // Column 0, the column of the next free cell.
    NextFreeCell,
};

// Places the tiles row by row, `columns` to a row, and lets the row below the
// last one and the column right of the last one stretch (the column at index
// `columns` once there is more than one row, or none; for a full single row the
// column `fullRow` names), so the tiles stay at the top left.
void placeTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns,
                FullRowStretch fullRow = FullRowStretch::AfterLastTile);

// Stacks the widgets in column 0, one per row, and lets the row below them
// stretch (row 0 when there is none).
void placeInColumn(QGridLayout *grid, const QList<QWidget *> &widgets);

// Every row and column of the grid back to stretch 0.
void clearStretches(QGridLayout *grid);

// Takes a tile out of its container's layout, hides it and deletes it after the
// current event. It stays in the widget tree until then: taking it out would walk the
// window's whole focus chain for every tile. It is marked, so liveTiles() passes it over.
void discardTile(QWidget *tile);

// Whether the widget, or a parent of it below the container, was discarded.
bool isDiscarded(const QWidget *widget, const QWidget *container);

// Every tile of class Tile below the container that was not discarded.
template <class Tile>
QList<Tile *> liveTiles(const QWidget *container)
{
    QList<Tile *> tiles = container->findChildren<Tile *>();
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [container](const Tile *tile) { return isDiscarded(tile, container); }),
                tiles.end());
    return tiles;
}

// Every tile of class Tile below the container, discarded.
template <class Tile>
void discardTiles(QWidget *container)
{
    const QList<Tile *> tiles = liveTiles<Tile>(container);
    for (Tile *tile : tiles)
        discardTile(tile);
}
