#pragma once

#include "frame/mydialog.h"

class QtMaterialLineEdit;

// The settings lock: accepted only when the typed text is the settings-lock
// password. Each caller keeps its own unlocked state.
class UnlockDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit UnlockDlg(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void pushButtonOk_clicked();

private:
    QtMaterialLineEdit *m_password = nullptr;
};
