#include "frame/unlockdlg.h"

#include "core/lockpassword.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"


UnlockDlg::UnlockDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Unlock"));

    auto *confirm = new QtMaterialFlatButton(tr("Confirm"), 7, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    connect(confirm, &QtMaterialFlatButton::clicked, this, &UnlockDlg::pushButtonOk_clicked);
    // Return confirms what was typed, wherever the button stands in the row.
    confirm->setDefault(true);
    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &UnlockDlg::close);
    m_password = layOutPasswordCard(this, tr("Please input the unlock password"), tr("Unlock password"), confirm, cancel);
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
