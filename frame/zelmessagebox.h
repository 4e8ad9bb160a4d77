#pragma once

#include "frame/mydialog.h"

// The button sets of ZELMessageBox.
enum MessageBoxButtons {
    MessageBoxOk = 0,           // any value but 1 and 2: one Ok button at the right
    MessageBoxOkCancel = 1,     // Ok, Cancel
    MessageBoxCancelOk = 2,     // Cancel, Ok
};

// The application's modal message box: a word-wrapped text on a dark card
// with a close icon and one or two buttons. exec() returns Accepted only for Ok.
class ZELMessageBox : public MyDialog
{
    Q_OBJECT

public:
    ZELMessageBox(const QString &text, int width, int height, int type, QWidget *parent = nullptr);
    ~ZELMessageBox() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
