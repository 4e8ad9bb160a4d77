#pragma once

// "Change Device Address": the settings group "address", that is this
// application's own bus address, the settings-lock password and the days of
// event and message log kept. Saving applies them at once: the new source
// address of every packet, the new lock password, the logs purged to the new
// retention, the link reopened. Locked on every entry until the settings
// unlock dialog is passed. The lock password field starts empty (only a hash
// is kept); left empty it keeps the password.

#include "frame/mydialog.h"

#include <QList>

class QtMaterialFlatButton;
class QtMaterialLineEdit;

class PageSettingChangeDeviceAddress : public MyDialog
{
    Q_OBJECT

public:
    PageSettingChangeDeviceAddress(const QString &id, const QString &name, QWidget *parent = nullptr);

    bool unlocked() const { return m_unlocked; }
    QtMaterialLineEdit *subnetField() const { return m_subnet; }
    QtMaterialLineEdit *deviceField() const { return m_device; }
    QtMaterialLineEdit *lockPasswordField() const { return m_lockPassword; }
    QtMaterialLineEdit *retainDaysField() const { return m_retainDays; }
    QtMaterialFlatButton *saveButton() const { return m_save; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotsPageEnter();
    void pushButtonSave_clicked();

private:
    void setLocked(bool locked);

    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialLineEdit *m_lockPassword = nullptr;
    QtMaterialLineEdit *m_retainDays = nullptr;
    QtMaterialFlatButton *m_save = nullptr;
    QList<QWidget *> m_fields;
    bool m_unlocked = false;
};
