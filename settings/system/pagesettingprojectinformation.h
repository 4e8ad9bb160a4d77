/*
 * Declares a dialog with five line edits and a save button, where one slot takes a project name on
 * entry and another handles the save.
 */
#pragma once

// "Project Information": a project's electricity price and rental and its
// valid indoor temperature range, stored in project.xml as typed.

#include "frame/mydialog.h"

// Forward declarations are enough while this header only holds and returns pointers; code that
// calls members of these widgets must include their own headers.
class QtMaterialFlatButton;
class QtMaterialLineEdit;

class PageSettingProjectInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingProjectInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    QtMaterialLineEdit *projectNameEdit() const { return m_projectName; }
    QtMaterialLineEdit *priceEdit() const { return m_price; }
    QtMaterialLineEdit *rentalEdit() const { return m_rental; }
    QtMaterialLineEdit *lowEdit() const { return m_low; }
    QtMaterialLineEdit *highEdit() const { return m_high; }

public slots:
    void slotsPageEnter(QString projectName);
    void pushButtonSave_clicked();

private:
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_projectName = nullptr;
    QtMaterialLineEdit *m_price = nullptr;
    QtMaterialLineEdit *m_rental = nullptr;
    QtMaterialLineEdit *m_low = nullptr;
    QtMaterialLineEdit *m_high = nullptr;
};
