/*
 * Asks for a password and accepts once it matches one that counts for the room. roomId and
 * allowSecurityPassword are read when the confirm button is pressed, so they must be set by then.
 * An empty or wrong entry emits signalsInformation and leaves the dialog open for another try.
 */
#include "frame/securityunlockdlg.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "storage/roomdevicerows.h"
#include "storage/securityrows.h"

#include <QIntValidator>

SecurityUnlockDlg::SecurityUnlockDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Security Unlock"));

    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::close);
    auto *confirm = new QtMaterialFlatButton(tr("Confirm"), 7, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    connect(confirm, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::pushButtonOk_clicked);
    // Return confirms what was typed, wherever the button stands in the row.
    confirm->setDefault(true);
    m_password = layOutPasswordCard(this, tr("Please input the unlock password"), tr("Unlock password"), cancel, confirm);
    // Without bounds given, QIntValidator takes the whole int range, so at most 2147483647;
    // letters cannot be typed.
    m_password->setValidator(new QIntValidator(m_password));
}

void SecurityUnlockDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void SecurityUnlockDlg::pushButtonOk_clicked()
{
    const QString typed = m_password->text();
    if (typed.isEmpty()) {
        emit signalsInformation(tr("Please input the unlock password!"));
        return;
    }
    // Only salted hashes are stored; the typed text is checked against them.
    bool accepted = false;
    // With allowSecurityPassword either of the room's passwords will do. Otherwise only an unlock
    // password counts: the room's own where it has a security module, the default one where it has
    // none.
    if (allowSecurityPassword) {
        const SecurityPasswordMatch match = matchRoomSecurityPassword(roomId, typed);
        accepted = match.unlock || match.security;
        // Set only on acceptance, so a refused try leaves the earlier value.
        if (accepted)
            securityPasswordUsed = match.security;
    } else if (roomHasSecurityModule(roomId)) {
        accepted = matchRoomSecurityPassword(roomId, typed).unlock;
    } else {
        accepted = matchDefaultSecurityPassword(typed).unlock;
    }
    if (accepted) {
        accept();
        return;
    }
    emit signalsInformation(tr("Password error"));
}
