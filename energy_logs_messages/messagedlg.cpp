/*
 * Lets the user answer one message through a shared form and saves the result with
 * acknowledgeMessage. The caller fills record and calls initDlgCtrl before exec. On Ok the form's
 * values go into a copy, which replaces record once the save has succeeded.
 */
#include "energy_logs_messages/messagedlg.h"

#include "energy_logs_messages/messageacknowledgement.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"

#include <QHBoxLayout>

MessageDlg::MessageDlg(QWidget *parent)
    : MyDialog(parent)
    , m_form(this, tr("Edit Message"), 96)
{
    setWindowTitle(tr("Message"));
    // This dialog adds no rows of its own, so the stretch row can be fixed before the buttons,
    // which have a separate layout.
    m_form.finish();

    auto *ok = new QtMaterialFlatButton(tr("Ok"), 7, this);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QtMaterialFlatButton::clicked, this, &MessageDlg::pushButtonOk_clicked);
    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QtMaterialFlatButton::clicked, this, &MessageDlg::close);
    m_form.buttons()->addWidget(ok);
    m_form.buttons()->addWidget(cancel);
}

MessageDlg::~MessageDlg() = default;

void MessageDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void MessageDlg::initDlgCtrl()
{
    m_form.show(record);
}

void MessageDlg::pushButtonOk_clicked()
{
    messageRecord answered = record;
    m_form.store(answered);
    if (!acknowledgeMessage(answered)) {
        // Stays open and leaves the caller's row as it was.
        emit signalsInformation(tr("The message could not be saved!"));
        return;
    }
    record = answered;
    accept();
}
