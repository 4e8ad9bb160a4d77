#include "frame/unlockdlg.h"

#include "core/lockpassword.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"

#include <QGridLayout>

UnlockDlg::UnlockDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Unlock"));

    QtMaterialIconButton *close = createCloseButton(this);
    auto *hint = new QtMaterialLabel(tr("Please input the unlock password"), this);
    m_password = new QtMaterialLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("Unlock password"));

    auto *confirm = new QtMaterialFlatButton(tr("Confirm"), 7, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    connect(confirm, &QtMaterialFlatButton::clicked, this, &UnlockDlg::pushButtonOk_clicked);
    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &UnlockDlg::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(hint, 1, 0, Qt::AlignCenter);
    grid->addWidget(m_password, 2, 0);
    grid->addLayout(buttons, 3, 0);
    grid->setRowStretch(4, 1);
    setLayout(grid);
    setFixedHeight(210);
}

void UnlockDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void UnlockDlg::pushButtonOk_clicked()
{
    const QString typed = m_password->text();
    if (typed.isEmpty()) {
        emit signalsInformation(tr("Please input the unlock password!"));
        return;
    }
    // Only a salted hash of the password is kept; the typed text is checked against it.
    if (checkLockPassword(typed)) {
        accept();
        return;
    }
    emit signalsInformation(tr("Password error!"));
}
