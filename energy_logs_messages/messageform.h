#pragma once

#include "core/messagerecord.h"

class MyDialog;
class QGridLayout;
class QHBoxLayout;
class QtMaterialComboBox;
class QtMaterialLabel;
class QtMaterialLineEdit;

// The look and fields both message dialogs share, built into the dialog: the
// close icon, the title, the form (picture, receive time, room, panel, message
// name, status, remark) and the button row.
class MessageForm
{
public:
    MessageForm(MyDialog *dialog, const QString &title, int pictureSide);

    // The form's rows below the remark and the buttons belong to the dialog;
    // finish() once they are in, so the row below the last one stretches.
    QGridLayout *form() const { return m_form; }
    QHBoxLayout *buttons() const { return m_buttons; }
    void finish();

    // Fills the fields from the record; the looked-up names and the picture
    // only while the message's definition exists.
    void show(const messageRecord &record);
    // Takes the chosen status, the remark and the handling time (now) into the record.
    void store(messageRecord &record) const;

private:
    QGridLayout *m_form = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QtMaterialLabel *m_picture = nullptr;
    QtMaterialLineEdit *m_recvTime = nullptr;
    QtMaterialLineEdit *m_roomName = nullptr;
    QtMaterialLineEdit *m_panelName = nullptr;
    QtMaterialLineEdit *m_messageName = nullptr;
    QtMaterialComboBox *m_status = nullptr;
    QtMaterialLineEdit *m_remark = nullptr;
};
