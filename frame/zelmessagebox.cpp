/*
 * Builds a fixed-size dialog from a text and a button set, stacking the close icon, the text and
 * the buttons in one grid. Ok ends in accept() and Cancel in close(), so the two stay
 * distinguishable to the caller whichever order they stand in.
 */
#include "frame/zelmessagebox.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"

#include <QGridLayout>

ZELMessageBox::ZELMessageBox(const QString &text, int width, int height, int type, QWidget *parent)
    : MyDialog(parent)
{
    // A name already set by the base constructor is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZELMessageBox"));
    resize(400, 300);
    setWindowTitle(tr("Dialog"));
    setDialogLook(this);

    auto *label = new QtMaterialLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QtMaterialIconButton *close = createCloseButton(this);

    auto *ok = new QtMaterialFlatButton(tr("Ok"), 7, this);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QtMaterialFlatButton::clicked, this, &ZELMessageBox::accept);
    auto *buttons = new QGridLayout;
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    if (type == MessageBoxOkCancel || type == MessageBoxCancelOk) {
        auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 5, this);
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QtMaterialFlatButton::clicked, this, &ZELMessageBox::close);
        // Type 1 puts Ok in column 0 and Cancel in column 1; type 2 swaps them.
        const bool okFirst = type == MessageBoxOkCancel;
        buttons->addWidget(okFirst ? ok : cancel, 0, 0);
        buttons->addWidget(okFirst ? cancel : ok, 0, 1);
    } else {
        ok->setFixedWidth(100);
        buttons->addWidget(ok, 0, 0, Qt::AlignRight);
    }
    buttons->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    // The layout sets no minimum size on the dialog, so the caller's width and height decide.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(label, 1, 0, Qt::AlignCenter);
    grid->addLayout(buttons, 2, 0);
    // The text's row takes the spare height, holding the icon at the top and the buttons at the
    // bottom.
    grid->setRowStretch(1, 1);
    setLayout(grid);

    setFixedSize(width, height);
    setWindowTitle(tr("Info"));
}

ZELMessageBox::~ZELMessageBox() = default;

void ZELMessageBox::paintEvent(QPaintEvent *event)
{
    // The card goes first, or it would cover what the base paints.
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
