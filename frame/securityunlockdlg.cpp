#include "frame/securityunlockdlg.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/roomdevicerows.h"
#include "storage/securityrows.h"

#include <QGridLayout>
#include <QIntValidator>

SecurityUnlockDlg::SecurityUnlockDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Security Unlock"));

    QtMaterialIconButton *close = createCloseButton(this);
    auto *hint = new QtMaterialLabel(tr("Please input the unlock password"), this);
    m_password = new QtMaterialLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("Unlock password"));
    m_password->setValidator(new QIntValidator(m_password));

    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::close);
    auto *confirm = new QtMaterialFlatButton(tr("Confirm"), 7, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    connect(confirm, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::pushButtonOk_clicked);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);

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
    if (allowSecurityPassword) {
        const SecurityPasswordMatch match = matchRoomSecurityPassword(roomId, typed);
        accepted = match.unlock || match.security;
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
