#pragma once

#include <QStyledItemDelegate>

// Draws each row of a list of names cut to the row's width with the ellipsis at the cut end,
// right-to-left names too (elidedCaption). A row whose PlaceNamesRole holds region, floor and
// room names, and whose text is still their caption, is cut from the region and the floor
// first, so its room's own name shows.
class ElidingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int PlaceNamesRole = Qt::UserRole + 0x100;

    explicit ElidingItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What the row draws in the option's rect.
    QString shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    // The option as the row is drawn: its text already cut to the width it is drawn in.
    QStyleOptionViewItem drawnOption(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
