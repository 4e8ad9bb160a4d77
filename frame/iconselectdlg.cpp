/*
 * Offers the built-in pictures of one kind as tiles and hands back the name of the one pressed.
 * The constructor prepares the container, the caller sets iconKind, and loadIcons turns that
 * kind's series into tiles. A tile's signal ends in slotsIconEdit, which stores the name and
 * accepts.
 */
#include "frame/iconselectdlg.h"

#include "frame/dialoglook.h"
#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialgroupbox.h"

#include <QGridLayout>

namespace {

// The built-in pictures of an icon kind and the tiles that show them.
struct IconSeries
{
    // Must hold exactly one int conversion: with 7, "light_%02d_on" gives light_07_on and
    // "room_%d" gives room_7.
    const char *pattern;  // filled with the picture's number
    int first;
    int last;
    int tileKind;  // ManagerItemKind
    int tileWidth;
    int tileHeight;
};

IconSeries iconSeries(int iconKind)
{
    switch (iconKind) {
    case 1: return {"3d_view_%02d", 1, 8, 2, 300, 160};
    case 2: return {"message_%02d", 1, 11, 3, 192, 192};
    case 3: return {"light_%02d_on", 1, 52, 4, 192, 192};
    case 4: return {"sensor_%02d", 1, 9, 7, 192, 192};
    case 5: return {"moods_%d", 1, 23, 9, 300, 160};
    case 6: return {"voq_%02d", 1, 5, 12, 192, 192};
    default: return {"room_%d", 1, 52, 1, 300, 160};
    }
}

} // namespace

IconSelectDlg::IconSelectDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    m_content = buildChoiceDialog(this);
    setMinimumSize(800, 600);
    setWindowTitle(tr("Icon Select"));
}

void IconSelectDlg::loadIcons()
{
    const IconSeries series = iconSeries(iconKind);
    // Columns and spacing follow the width at this moment, and this class does not recompute them
    // on a resize. The constructor's minimum size has already widened the dialog from 400 to 800.
    const int columns = tileColumnCount(width(), series.tileWidth);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setHorizontalSpacing(tileHorizontalSpacing(width(), series.tileWidth));
    grid->setVerticalSpacing(20);

    QList<QWidget *> tiles;
    for (int n = series.first; n <= series.last; ++n) {
        auto *tile = new ManagerItem(ManagerItemKind(series.tileKind), 0, QString(),
                                     QString::asprintf(series.pattern, n), false, dialogColor(),
                                     series.tileWidth, series.tileHeight, nullptr);
        connect(tile, &ManagerItem::signalsIconEdit, this, &IconSelectDlg::slotsIconEdit);
        tiles << tile;
    }
    placeTiles(grid, tiles, columns);
    // The tiles were created without a parent; setting the layout gives those placed in it to
    // m_content.
    m_content->setLayout(grid);
}

void IconSelectDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void IconSelectDlg::slotsIconEdit(QString iconName)
{
    // Stored before accept(), so the caller finds the name once exec returns.
    this->iconName = iconName;
    accept();
}
