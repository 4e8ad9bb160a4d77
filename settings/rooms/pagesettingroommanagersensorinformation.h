#pragma once

#include "frame/mydialog.h"

class ManagerItem;
class QButtonGroup;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;

// The form of one security sensor of a room. Its kind decides which address
// fields show and what channel and condition hold: a Q3N sensor stores its
// contact (1 CH1, 2 CH2, 3 MOVE) and 1 for the second radio; a dry contact
// sensor its zone and 1 for "NO"; a Zigbee sensor its zone and 0. Entered
// with (sensor id, room id); Save returns to the room editor.
class PageSettingRoomManagerSensorInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerSensorInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString sensorId, QString roomId);
    void comboBoxChange(int index);
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();

private:
    void applyKind(int index);
    void nameRadios();

    int m_sensorId = 0;
    int m_roomId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialComboBox *m_type = nullptr;
    ManagerItem *m_icon = nullptr;
    QtMaterialLineEdit *m_subnetId = nullptr;
    QtMaterialLineEdit *m_deviceId = nullptr;
    QtMaterialLineEdit *m_zone = nullptr;
    QtMaterialComboBox *m_contact = nullptr;
    QtMaterialLabel *m_contactCaption = nullptr;
    QtMaterialRadioButton *m_first = nullptr;
    QtMaterialRadioButton *m_second = nullptr;
    QButtonGroup *m_radios = nullptr;
};
