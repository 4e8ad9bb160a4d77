#pragma once

// Whether the tiles of a page stand where rows of its grid put them, and
// whether each can be seen whole as the user scrolls to it.

#include "material/qtmaterialcanvas.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>

namespace TileGridCheck {

// The page shown on its own at that size, as the window lays it out; false when it never shows.
inline bool showAt(QWidget *page, int width, int height = 1000)
{
    page->resize(width, height);
    page->show();
    return QTest::qWaitForWindowExposed(page);
}

// Runs the posted layout requests, and those they post in turn.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Scrolls each canvas the tile is seen through, innermost first and only along
// that canvas's own direction (as its scroll bar or a drag does), to bring the
// tile to the start of the view; then names the first widget that still cuts
// the tile, or gives an empty text when the whole tile is in view.
inline QString cutBy(QWidget *tile, QWidget *page)
{
    for (QWidget *w = tile->parentWidget(); w && w != page; w = w->parentWidget()) {
        auto *canvas = qobject_cast<QtMaterialCanvas *>(w);
        if (!canvas)
            continue;
        const QPoint at = tile->mapTo(canvas->widget(), QPoint(0, 0));
        if (canvas->orientation() == Qt::Vertical)
            canvas->verticalScrollBar()->setValue(at.y());
        else
            canvas->horizontalScrollBar()->setValue(at.x());
    }
    for (QWidget *w = tile->parentWidget(); w; w = w == page ? nullptr : w->parentWidget()) {
        const QRect area(tile->mapTo(w, QPoint(0, 0)), tile->size());
        if (!w->rect().contains(area)) {
            return QStringLiteral("%1 at (%2,%3) %4x%5 cut by a %6 of %7x%8")
                .arg(QString::fromLatin1(tile->metaObject()->className()))
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height())
                .arg(QString::fromLatin1(w->metaObject()->className()))
                .arg(w->width())
                .arg(w->height());
        }
    }
    return QString();
}

// The first of the tiles that its page cuts, as cutBy tells it; empty when every tile is whole.
template <class Tiles>
QString firstCut(const Tiles &tiles, QWidget *page)
{
    for (QWidget *tile : tiles) {
        const QString cut = cutBy(tile, page);
        if (!cut.isEmpty())
            return cut;
    }
    return QString();
}

// The tiles, in their order, against rows of `columns` from the top left of the grid, and
// the grid's stretches against the row and the column named (no other stretches): the
// first difference, or an empty text when all agree.
template <class Tiles>
QString misplaced(const QGridLayout *grid, const Tiles &tiles, int columns, int stretchRow, int stretchColumn)
{
    for (int i = 0; i < tiles.size(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int index = grid->indexOf(tiles.at(i));
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (row != i / columns || column != i % columns)
            return QStringLiteral("tile %1 at %2,%3").arg(i).arg(row).arg(column);
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->columnStretch(c) != (c == stretchColumn ? 1 : 0))
            return QStringLiteral("column %1 stretches by %2").arg(c).arg(grid->columnStretch(c));
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->rowStretch(r) != (r == stretchRow ? 1 : 0))
            return QStringLiteral("row %1 stretches by %2").arg(r).arg(grid->rowStretch(r));
    }
    return QString();
}

} // namespace TileGridCheck
