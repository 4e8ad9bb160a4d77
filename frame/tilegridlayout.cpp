#include "frame/tilegridlayout.h"

#include "frame/tilegrid.h"

#include <QAbstractScrollArea>
#include <QEvent>

#include <algorithm>

TileGridLayout::TileGridLayout(int tileWidth, Flow flow, FullRowStretch fullRow, Ends ends)
    : m_tileWidth(tileWidth)
    , m_flow(flow)
    , m_fullRow(fullRow)
    , m_ends(ends)
{
    setSizeConstraint(QLayout::SetNoConstraint);
    setVerticalSpacing(20);
    fitWidth();
}

QWidget *TileGridLayout::view() const
{
    QWidget *content = parentWidget();
    if (!content)
        return nullptr;
    // Content scrolled by a scroll area: what counts is the part shown.
    QWidget *viewport = content->parentWidget();
    auto *area = qobject_cast<QAbstractScrollArea *>(viewport ? viewport->parentWidget() : nullptr);
    if (area && area->viewport() == viewport)
        return viewport;
    return content;
}

int TileGridLayout::availableWidth() const
{
    const QWidget *shown = view();
    if (!shown)
        return 0;
    // Side margins of our own making follow the width; they take none of it.
    if (m_ends == Ends::Spacing)
        return shown->width();
    const QMargins margins = contentsMargins();
    return std::max(shown->width() - margins.left() - margins.right(), 0);
}

void TileGridLayout::setTiles(const QList<QWidget *> &tiles)
{
    for (QWidget *tile : placedTiles())
        removeWidget(tile);
    m_tiles.clear();
    for (QWidget *tile : tiles)
        m_tiles << tile;
    applyWidth(availableWidth());
    m_columns = tileColumnCount(m_width, m_tileWidth);
    place(tiles);
}

QList<QWidget *> TileGridLayout::placedTiles() const
{
    QList<QWidget *> tiles;
    for (const QPointer<QWidget> &tile : m_tiles) {
        // A tile discarded by its owner has already left the grid.
        if (tile && indexOf(tile) >= 0)
            tiles << tile.data();
    }
    return tiles;
}

void TileGridLayout::place(const QList<QWidget *> &tiles)
{
    for (QWidget *tile : tiles) {
        if (indexOf(tile) >= 0)
            removeWidget(tile);
    }
    clearStretches(this);
    const int columns = m_flow == OneRow ? std::max(m_columns, int(tiles.size())) : m_columns;
    placeTiles(this, tiles, columns, m_fullRow);
}

void TileGridLayout::fitWidth()
{
    QWidget *shown = view();
    if (shown != m_watchedView) {
        if (m_watchedView)
            m_watchedView->removeEventFilter(this);
        m_watchedView = shown;
        // A view that scrolls sideways can change width while the content does not.
        if (shown && shown != parentWidget())
            shown->installEventFilter(this);
    }
    const int width = availableWidth();
    if (width == m_width)
        return;
    applyWidth(width);
    const int columns = tileColumnCount(width, m_tileWidth);
    if (columns == m_columns)
        return;
    m_columns = columns;
    place(placedTiles());
}

void TileGridLayout::applyWidth(int width)
{
    m_width = width;
    const int spacing = tileHorizontalSpacing(width, m_tileWidth);
    setHorizontalSpacing(spacing);
    // Unplaced, the layout knows no top and bottom margins to keep yet.
    if (m_ends != Ends::Spacing || !parentWidget())
        return;
    const int columns = tileColumnCount(width, m_tileWidth);
    // What the integer spacing leaves over; none when a single tile is wider than the view.
    const int rest = std::max(width - columns * m_tileWidth - (columns + 1) * spacing, 0);
    const QMargins margins = contentsMargins();
    setContentsMargins(spacing + rest / 2, margins.top(), spacing + rest - rest / 2, margins.bottom());
}

void TileGridLayout::setGeometry(const QRect &rect)
{
    fitWidth();
    QGridLayout::setGeometry(rect);
}

bool TileGridLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedView && event->type() == QEvent::Resize)
        fitWidth();
    return QGridLayout::eventFilter(watched, event);
}
