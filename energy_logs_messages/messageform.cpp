/*
 * Builds the widgets of a message form straight into a given dialog and moves a messageRecord in
 * and out of them. The constructor creates the layouts, the dialog may then add rows and buttons
 * and calls finish, show fills the fields and store reads the editable ones back. The widgets are
 * children of the dialog, so the pointers kept here are valid as long as it lives.
 */
#include "energy_logs_messages/messageform.h"

#include "frame/dialoglook.h"
#include "frame/mydialog.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/messagelog.h"
#include "storage/messagenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QPixmap>

namespace {

// MessageForm is no QObject and has no tr() of its own, so the translation context is named by
// hand.
QString translated(const char *text)
{
    return QCoreApplication::translate("MessageForm", text);
}

// Puts a caption in column 0 and a disabled edit in column 1: the text can be set from code but
// not typed over.
QtMaterialLineEdit *addField(QGridLayout *form, int row, const char *caption, const QString &name, QWidget *parent)
{
    auto *field = new QtMaterialLineEdit(parent);
    field->setObjectName(name);
    field->setEnabled(false);
    form->addWidget(new QtMaterialLabel(translated(caption), parent), row, 0);
    form->addWidget(field, row, 1);
    return field;
}

} // namespace

MessageForm::MessageForm(MyDialog *dialog, const QString &title, int pictureSide)
{
    setDialogLook(dialog);
    dialog->setMinimumSize(800, 600);

    auto *titleLabel = new QtMaterialLabel(title, 5, dialog);
    titleLabel->setObjectName(QStringLiteral("title"));

    m_picture = new QtMaterialLabel(dialog);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setScaledContents(true);
    // Stands in until show() finds the message's definition and sets its own picture.
    m_picture->setPixmap(QPixmap(QStringLiteral(":/myImages/png/message/message_01.png")));

    m_form = new QGridLayout;
    m_form->setSpacing(20);
    m_form->addWidget(m_picture, 0, 0, 1, 2, Qt::AlignCenter);
    m_recvTime = addField(m_form, 1, "Recv Time:", QStringLiteral("recvTime"), dialog);
    m_roomName = addField(m_form, 2, "Room Name:", QStringLiteral("roomName"), dialog);
    m_panelName = addField(m_form, 3, "Panel Name:", QStringLiteral("panelName"), dialog);
    m_messageName = addField(m_form, 4, "Message Name:", QStringLiteral("messageName"), dialog);

    m_status = new QtMaterialComboBox(dialog);
    m_status->setObjectName(QStringLiteral("messageStatus"));
    m_status->setEditable(false);
    m_status->addItems(messageStatusNames());
    m_form->addWidget(new QtMaterialLabel(translated("Message Status:"), dialog), 5, 0);
    m_form->addWidget(m_status, 5, 1);

    m_remark = new QtMaterialLineEdit(dialog);
    m_remark->setObjectName(QStringLiteral("messageRemark"));
    // The limit counts characters, not bytes.
    m_remark->setMaxLength(255);
    m_form->addWidget(new QtMaterialLabel(translated("Message Remark:"), dialog), 6, 0);
    m_form->addWidget(m_remark, 6, 1);

    m_buttons = new QHBoxLayout;

    auto *grid = new QGridLayout;
    // Keeps the layout from imposing its own size limits on the dialog, so the 800 by 600 minimum
    // set above stands.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(createCloseButton(dialog), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(titleLabel, 1, 0, Qt::AlignCenter);
    grid->addLayout(m_form, 2, 0);
    grid->addLayout(m_buttons, 3, 0);
    // Row 4 is empty and takes the spare height, which keeps the rows above it together at the
    // top.
    grid->setRowStretch(4, 1);
    dialog->setLayout(grid);
}

void MessageForm::finish()
{
    // rowCount() is one past the last row: with rows 0 to 6 from the constructor it is 7, so the
    // empty row 7 stretches. A row added afterwards would land on the stretching one.
    m_form->setRowStretch(m_form->rowCount(), 1);
}

void MessageForm::show(const messageRecord &record)
{
    m_recvTime->setText(messageText(record.recv_time));
    m_remark->setText(messageText(record.message_log_remark));
    const MessageNames names = lookUpMessageNames(record);
    if (!names.defined)
        return;
    // A picture that cannot be loaded leaves the label empty.
    m_picture->setPixmap(QPixmap(messagePicturePath(names.iconName, true)));
    m_roomName->setText(names.roomText);
    m_panelName->setText(names.panelName);
    m_messageName->setText(names.messageName);
    // findText gives -1 for a name that is not in the list, which leaves the box without a
    // selection.
    m_status->setCurrentIndex(m_status->findText(names.statusName));
}

void MessageForm::store(messageRecord &record) const
{
    // Overwrites the status, handling time and remark; the other fields of the record keep their
    // values.
    record.message_status = messageStatusCode(m_status->currentText());
    setMessageText(record.deal_time, messageTimeText(QDateTime::currentDateTime()));
    setMessageText(record.message_log_remark, m_remark->text());
}
