/*
 * Works out how many equal tiles fit a width, puts them into a grid and takes them out again.
 * Stretch on an empty row and column soaks up spare space, so it has to be cleared before the same
 * grid is filled anew. Discarded tiles live on until their deferred deletion and are told apart by
 * a property.
 */
#include "frame/tilegrid.h"

#include <QGridLayout>

#include <algorithm>

// With tiles of 100, a width of 350 gives 3 columns, but 300 gives 2.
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
    // One gap more than columns, as both ends count: 350 with 3 tiles of 100 gives 50 / 4 = 12. A
    // tile wider than the view would go negative, hence the 0.
    return std::max((width - columns * tileWidth) / (columns + 1), 0);
}

void placeTiles(QGridLayout *grid, const QList<QWidget *> &tiles, int columns, FullRowStretch fullRow)
{
    columns = std::max(columns, 1);
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles.at(i), i / columns, i % columns);
    // Rounds up: 7 tiles in 3 columns take 3 rows, so row 3 stretches. Without tiles it is row 0.
    const int rows = (tiles.size() + columns - 1) / columns;
    grid->setRowStretch(rows, 1);
    int stretched = columns;
    if (rows == 1)
        stretched = tiles.size() == columns && fullRow == FullRowStretch::NextFreeCell ? 0 : tiles.size();
    grid->setColumnStretch(stretched, 1);
}

void placeInColumn(QGridLayout *grid, const QList<QWidget *> &widgets)
{
    for (int i = 0; i < widgets.size(); ++i)
        grid->addWidget(widgets.at(i), i, 0);
    grid->setRowStretch(widgets.size(), 1);
}

void clearStretches(QGridLayout *grid)
{
    // The grid's row and column counts do not shrink when widgets leave, so this also reaches
    // stretches set for an earlier, larger set of tiles.
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowStretch(row, 0);
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 0);
}

namespace {
const char kDiscarded[] = "voqDiscarded";
} // namespace

void discardTile(QWidget *tile)
{
    if (QWidget *parent = tile->parentWidget()) {
        if (QLayout *layout = parent->layout())
            layout->removeWidget(tile);
    }
    // Marked at once, so a refresh in the same event does not find it among the new
    // tiles; deleted once the event is done.
    tile->setProperty(kDiscarded, true);
    tile->hide();
    tile->deleteLater();
}

bool isDiscarded(const QWidget *widget, const QWidget *container)
{
    // Looks at the parents too, since only the discarded tile itself is marked, not its children.
    // The container's own mark is not considered.
    for (const QWidget *w = widget; w && w != container; w = w->parentWidget()) {
        if (w->property(kDiscarded).toBool())
            return true;
    }
    return false;
}
