#pragma once

// "About": the vendor's logo, notice, link and rights line; the name and phone
// of whoever looks after the installation (kept in the settings group "about");
// the software version and the version of the project database.

#include "frame/mydialog.h"

class QtMaterialLabel;
class QtMaterialLineEdit;

class PageSettingAbout : public MyDialog
{
    Q_OBJECT

public:
    PageSettingAbout(const QString &id, const QString &name, QWidget *parent = nullptr);

    QtMaterialLineEdit *nameEdit() const { return m_name; }
    QtMaterialLineEdit *phoneEdit() const { return m_phone; }
    QtMaterialLabel *softwareVersionLabel() const { return m_softwareVersion; }
    QtMaterialLabel *databaseVersionLabel() const { return m_databaseVersion; }

public slots:
    void editingFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialLineEdit *m_phone = nullptr;
    QtMaterialLabel *m_softwareVersion = nullptr;
    QtMaterialLabel *m_databaseVersion = nullptr;
};
