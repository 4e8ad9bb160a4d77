/*
 * Builds the widgets and grids that the operating pages have in common. The small builders return
 * new objects without a parent, apart from the canvas, so the caller has to place them.
 * layOutRefreshingPage() then joins the status line, header, refresh icon and tile box into one
 * grid and installs it on the page.
 */
#include "pages/operate/pagelayout.h"

#include "frame/refreshingctrl.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPixmap>

QtMaterialLabel *createPictureLabel(const QString &picture, int width, int height, const QString &tooltip)
{
    auto *label = new QtMaterialLabel(QString());
    label->setFixedSize(width, height);
    // The pixmap is stretched to the fixed size without keeping its proportions, so width and
    // height should match the picture's shape.
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    if (!tooltip.isEmpty())
        label->setToolTip(tooltip);
    return label;
}

QtMaterialLabel *createRefreshIcon(const QString &tooltip)
{
    // A free function has no tr() of its own, so the translation context is named explicitly.
    return createPictureLabel(QCoreApplication::translate("PageLayout", ":/myImages/png/shuaxin.png"), 36, 36,
                              tooltip);
}

QtMaterialGroupBox *createTileBox()
{
    auto *box = new QtMaterialGroupBox(QString());
    BorderlessGroupBoxStyle::apply(box);
    return box;
}

QtMaterialCanvas *createScrollCanvas(QWidget *content, QWidget *parent, Qt::Orientation orientation)
{
    auto *canvas = new QtMaterialCanvas(orientation, parent);
    canvas->setWidget(content);
    canvas->setWidgetResizable(true);
    return canvas;
}

QGridLayout *createHeaderGrid()
{
    auto *header = new QGridLayout;
    header->setSizeConstraint(QLayout::SetNoConstraint);
    header->setSpacing(20);
    // The empty row 1 takes the spare height and keeps the controls in row 0 at the top.
    header->setRowStretch(1, 1);
    return header;
}

QtMaterialCanvas *layOutRefreshingPage(QWidget *page, RefreshingCtrl *line, QGridLayout *header,
                                       QtMaterialLabel *refreshIcon, QtMaterialGroupBox *box)
{
    line->hide();

    QtMaterialCanvas *canvas = createScrollCanvas(box, page);

    auto *bar = new QGridLayout;
    bar->setSizeConstraint(QLayout::SetNoConstraint);
    bar->setSpacing(20);
    // With a header the icon moves to column 1; without one it takes column 0, so no empty column
    // is left.
    if (header) {
        bar->addLayout(header, 0, 0);
        bar->addWidget(refreshIcon, 0, 1, Qt::AlignRight);
    } else {
        bar->addWidget(refreshIcon, 0, 0, Qt::AlignRight);
    }
    bar->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(line, 0, 0);
    grid->addLayout(bar, 1, 0);
    grid->addWidget(canvas, 2, 0);
    grid->setRowStretch(2, 1);
    // Installing the layout makes the page the parent of the line, the icon and the header's
    // widgets. The page must not have a layout yet, as Qt would refuse a second one.
    page->setLayout(grid);
    return canvas;
}
