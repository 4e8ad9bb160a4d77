/*
 * Shortens a row's text before the style sees it, so that the style is handed text meant to fit.
 * paint() and shownText() both go through drawnOption(), so the text reported is the text painted.
 * Nothing is kept between calls: each one fills the option from the index and measures again.
 */
#include "material/elidingitemdelegate.h"

#include "material/elidedcaption.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>

#include <algorithm>

ElidingItemDelegate::ElidingItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QStyleOptionViewItem ElidingItemDelegate::drawnOption(const QStyleOptionViewItem &option,
                                                      const QModelIndex &index) const
{
    QStyleOptionViewItem drawn = option;
    // This must come before the measuring below: it fills in the text, icon and check box that
    // decide how much room the text gets.
    initStyleOption(&drawn, index);
    // A list lays a long row out as wide as its text; the row shows no further than the viewport.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        drawn.rect.setRight(std::min(drawn.rect.right(), view->viewport()->width() - 1));
    if (!(drawn.features & QStyleOptionViewItem::HasDisplay))
        return drawn;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws the text inside a margin on either side of its rect.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a text rect of 200 pixels and a margin of 3, the caption is cut to 194.
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &drawn, widget).width() - 2 * margin;
    drawn.text = elidedTextOrPlace(drawn.text, index.data(PlaceNamesRole).toStringList(), drawn.fontMetrics, width);
    return drawn;
}

QString ElidingItemDelegate::shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return drawnOption(option, index).text;
}

void ElidingItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem drawn = drawnOption(option, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &drawn, painter, widget);
}
