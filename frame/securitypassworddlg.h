#pragma once

#include "frame/mydialog.h"

class QtMaterialLabel;
class QtMaterialLineEdit;

// Changes one of a room's two security passwords: the security password
// (securityKind) or the unlock password. Accepted only once the new password
// is stored; a refused entry keeps the dialog open, with no limit on tries.
class SecurityPasswordDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit SecurityPasswordDlg(QWidget *parent = nullptr);

    int roomId = 0;
    bool securityKind = false;

    // The hint for the kind; called once the fields are set, before exec().
    void initDlgCtrl();

    QtMaterialLabel *hintLabel() const { return m_hint; }
    QtMaterialLineEdit *oldField() const { return m_old; }
    QtMaterialLineEdit *newField() const { return m_new; }
    QtMaterialLineEdit *confirmField() const { return m_confirm; }

public slots:
    void pushButtonOk_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialLabel *m_hint = nullptr;
    QtMaterialLineEdit *m_old = nullptr;
    QtMaterialLineEdit *m_new = nullptr;
    QtMaterialLineEdit *m_confirm = nullptr;
};
