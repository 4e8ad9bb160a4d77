/*
 * Stacks a close button and the two picture sources in one column. Pressing a source stores its
 * style in iconStyle, then accepts the dialog.
 */
#include "frame/iconstyledlg.h"

#include "frame/dialoglook.h"
#include "frame/iconstyleitem.h"
#include "material/qtmaterialiconbutton.h"

#include <QGridLayout>

IconStyleDlg::IconStyleDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    auto *close = createCloseButton(this);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    for (int style : {0, 1}) {
        auto *item = new IconStyleItem(style);
        connect(item, &IconStyleItem::signalsIconStyleChanged, this, &IconStyleDlg::slotsIconStyleChanged);
        // Row 0 holds the close button, so style 0 lands in row 1 and style 1 in row 2.
        grid->addWidget(item, 1 + style, 0);
    }
    // Empty row 3 takes the spare height and keeps the others at the top.
    grid->setRowStretch(3, 1);
    setLayout(grid);

    setFixedHeight(180);
    setWindowTitle(tr("Icon Style"));
}

void IconStyleDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void IconStyleDlg::slotsIconStyleChanged(int type)
{
    iconStyle = type;
    accept();
}
