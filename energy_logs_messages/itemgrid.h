#pragma once

// The one-column grid of a list page's rows (log lines, messages).

#include <QGridLayout>
#include <QList>
#include <QPointer>
#include <QWidget>

// The box's grid emptied of the old rows, or a new grid on the first build.
// A row goes by deferred deletion: it may be the one whose signal runs the rebuild.
template <class Item>
QGridLayout *emptiedItemGrid(QWidget *box, QList<QPointer<Item>> &items)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (grid) {
        for (const QPointer<Item> &item : qAsConst(items)) {
            if (!item)
                continue;
            grid->removeWidget(item);
            item->hide();
            item->deleteLater();
        }
        // The stretch of the old row after the last item.
        for (int row = 0; row < grid->rowCount(); ++row)
            grid->setRowStretch(row, 0);
    } else {
        grid = new QGridLayout;
        grid->setSpacing(20);
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        box->setLayout(grid);
    }
    items.clear();
    return grid;
}
