#pragma once

#include "frame/mydialog.h"

class QtMaterialLineEdit;

// Tests a typed password against a room's security passwords. Before a
// security mode change (allowSecurityPassword) the unlock and the security
// password are both accepted, and securityPasswordUsed tells the caller that
// the security password was typed; before a password change only the unlock
// password is, or the default one for a room without a tbl_security row.
// A refused entry keeps the dialog open, with no limit on tries.
class SecurityUnlockDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit SecurityUnlockDlg(QWidget *parent = nullptr);

    int roomId = 0;
    bool allowSecurityPassword = false;
    bool securityPasswordUsed = false;

    QtMaterialLineEdit *passwordField() const { return m_password; }

public slots:
    void pushButtonOk_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialLineEdit *m_password = nullptr;
};
