/*
 * Asks for the old password, a new one and its repetition, and hands the old and new to
 * changeRoomSecurityPassword. The caller sets roomId and securityKind and then calls initDlgCtrl,
 * which fits the hint to the kind. A press of the confirm button runs the checks in
 * pushButtonOk_clicked from the start; the first that fails emits signalsInformation with its text
 * and ends the press, and the fields are not cleared.
 */
#include "frame/securitypassworddlg.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/securityrows.h"

#include <QGridLayout>

namespace {

QtMaterialLineEdit *passwordField(const QString &name, const QString &placeholder, QWidget *parent)
{
    auto *field = new QtMaterialLineEdit(parent);
    field->setObjectName(name);
    // Masks the display only; text() still returns what was typed.
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

SecurityPasswordDlg::SecurityPasswordDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Security Password"));

    QtMaterialIconButton *close = createCloseButton(this);
    // Matches securityKind's initial value of false; initDlgCtrl replaces it for the other kind.
    m_hint = new QtMaterialLabel(tr("Please input the old unlock password and new unlock password"), this);
    m_old = passwordField(QStringLiteral("oldPassword"), tr("Old password"), this);
    m_new = passwordField(QStringLiteral("newPassword"), tr("New password"), this);
    m_confirm = passwordField(QStringLiteral("confirmPassword"), tr("Confirm password"), this);

    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &SecurityPasswordDlg::close);
    auto *confirm = new QtMaterialFlatButton(tr("Confirm"), 7, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    connect(confirm, &QtMaterialFlatButton::clicked, this, &SecurityPasswordDlg::pushButtonOk_clicked);
    // Return confirms what was typed, wherever the button stands in the row.
    confirm->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);

    auto *grid = new QGridLayout;
    // Keeps the layout from setting the dialog's size limits, which setMinimumSize below decides.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_hint, 1, 0, Qt::AlignCenter);
    grid->addWidget(m_old, 2, 0);
    grid->addWidget(m_new, 3, 0);
    grid->addWidget(m_confirm, 4, 0);
    grid->addLayout(buttons, 5, 0);
    grid->setRowStretch(6, 1);
    setLayout(grid);
    // Wins over the resize(400, 300) above: the dialog becomes at least 800 by 320.
    setMinimumSize(800, 320);
}

// Reads securityKind at the moment of the call; a later change of the field would leave the hint
// on the old kind, while the confirm button would use the new one.
void SecurityPasswordDlg::initDlgCtrl()
{
    m_hint->setText(securityKind ? tr("Please input the old security password and new security password")
                                 : tr("Please input the old unlock password and new unlock password"));
}

void SecurityPasswordDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void SecurityPasswordDlg::pushButtonOk_clicked()
{
    const QString oldText = m_old->text();
    const QString newText = m_new->text();
    if (oldText.isEmpty()) {
        emit signalsInformation(tr("Please input the old password!"));
        return;
    }
    if (newText.isEmpty()) {
        emit signalsInformation(tr("Please input the new password!"));
        return;
    }
    if (m_confirm->text().isEmpty()) {
        emit signalsInformation(tr("Please input the confirm password!"));
        return;
    }
    // Compared before storage is asked, so a mistyped repetition changes nothing.
    if (newText != m_confirm->text()) {
        emit signalsInformation(tr("The confirm password error!"));
        return;
    }
    // Accepts on Changed alone. There is no default case, so a result added to the enum needs its
    // own case and message here.
    switch (changeRoomSecurityPassword(roomId, securityKind, oldText, newText)) {
    case SecurityPasswordChange::Changed:
        accept();
        return;
    case SecurityPasswordChange::OldPasswordWrong:
        emit signalsInformation(tr("The old password error"));
        return;
    case SecurityPasswordChange::SameAsOther:
        emit signalsInformation(tr("The unlock password and the security password must be different!"));
        return;
    case SecurityPasswordChange::NotWritten:
        emit signalsInformation(tr("Fail to save the new password!"));
        return;
    }
}
