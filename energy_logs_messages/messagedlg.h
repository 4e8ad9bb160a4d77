#pragma once

#include "core/messagerecord.h"
#include "energy_logs_messages/messageform.h"
#include "frame/mydialog.h"

// Edits one logged message modally: its status and remark. Ok answers it
// (log row, panel, every view) and leaves the result in `record`.
class MessageDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit MessageDlg(QWidget *parent = nullptr);
    ~MessageDlg() override;

    // Filled by the caller before initDlgCtrl(); read back after acceptance.
    messageRecord record;
    void initDlgCtrl();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void pushButtonOk_clicked();

private:
    MessageForm m_form;
};
