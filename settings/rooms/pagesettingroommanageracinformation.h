#pragma once

// "AC Information": one of a room's two air conditioners, its name, how it is
// driven (a panel's channel, or IR on patch A or B), its bus address and
// whether the room temperature is hidden. Entered with (number, room id);
// Save writes its row of tbl_air_conditioner and returns to "Edit Room".

#include "frame/mydialog.h"

class QButtonGroup;
class QtMaterialCheckBox;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;
class QtMaterialRadioButton;

class PageSettingRoomManagerACInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerACInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int acNo() const { return m_acNo; }
    int roomId() const { return m_roomId; }
    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString acNO, QString roomId);
    void radioButtonACType_clicked();
    void pushButtonSave_clicked();

private:
    int m_roomId = 0;
    int m_acNo = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialRadioButton *m_panel = nullptr;
    QtMaterialRadioButton *m_ir = nullptr;
    QButtonGroup *m_via = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialLineEdit *m_channel = nullptr;
    QtMaterialComboBox *m_patch = nullptr;
    QtMaterialCheckBox *m_hideRoomTemperature = nullptr;
};
