#pragma once

#include "frame/mydialog.h"

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// The form of one message definition: name, type, universal switch number and
// picture. Save keeps switch numbers unique and, when an existing definition's
// number changes, drops its logged messages after a question. A gallery
// picture is held as a draft file until Save, so Back keeps the old one.
class PageSettingMessageManagerMessageInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingMessageManagerMessageInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int messageId() const { return m_messageId; }
    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString messageId);
    void slotsIconEdit(QString iconName);
    void textChanged(QString text);
    void pushButtonSave_clicked();

private:
    QString draftPictureName() const;
    void dropDraftPicture();
    void takePictureFile(const QString &path);

    int m_messageId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialComboBox *m_type = nullptr;
    QtMaterialLineEdit *m_switchNo = nullptr;
    ManagerItem *m_picture = nullptr;
};
