#pragma once

#include "frame/tilegrid.h"

#include <QGridLayout>
#include <QList>
#include <QPointer>

// A grid of equal tiles that counts its columns from the width it is seen in:
// the width of the widget it lays out, or of the view that widget scrolls in,
// in logical pixels, less the grid's own margins (or the whole width, when the
// spacing stands at both ends too). Columns and spacing follow tileColumnCount
// and tileHorizontalSpacing of that width and change with it, so a window laid
// out at a fractional scale factor gets the columns it can show. Rows are 20
// pixels apart.
class TileGridLayout : public QGridLayout
{
public:
    enum Flow {
        // As many rows as the tiles need.
        Rows,
        // One row, for a view that scrolls sideways: the tiles that the width
        // holds are spaced as in Rows, the others follow them to the right.
        OneRow,
    };

    // What stands left of the first column and right of the last one.
    enum class Ends {
        // The layout's own margins; what the columns leave goes to the right.
        Margins,
        // The horizontal spacing, and half of what the columns and gaps leave
        // at either end, so both ends are equal within a pixel.
        Spacing,
    };

    explicit TileGridLayout(int tileWidth, Flow flow = Rows,
                            FullRowStretch fullRow = FullRowStretch::AfterLastTile, Ends ends = Ends::Margins);

    // The tiles, in this order, in place of those the grid held (which the
    // owner has discarded).
    void setTiles(const QList<QWidget *> &tiles);

    int columns() const { return m_columns; }
    // The width the columns are counted from.
    int availableWidth() const;

    void setGeometry(const QRect &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Columns and spacing for the width now available; tiles placed anew
    // when the columns change.
    void fitWidth();
    // Columns, spacing and, with Ends::Spacing, the side margins for the width.
    void applyWidth(int width);
    void place(const QList<QWidget *> &tiles);
    // The tiles of the last setTiles that are still in the grid.
    QList<QWidget *> placedTiles() const;
    QWidget *view() const;

    int m_tileWidth;
    Flow m_flow;
    FullRowStretch m_fullRow;
    Ends m_ends;
    int m_width = -1;
    int m_columns = 1;
    QList<QPointer<QWidget>> m_tiles;
    QPointer<QWidget> m_watchedView;
};
