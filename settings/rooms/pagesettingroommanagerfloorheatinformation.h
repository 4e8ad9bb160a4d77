#pragma once

#include "frame/mydialog.h"

class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// The form of one floor heating of a room (number 2 or 3 of
// tbl_air_conditioner): name, the address of its device, its number on that
// device and whether its tile hides the room temperature. Entered with
// (number, room id); Save returns to the room editor.
class PageSettingRoomManagerFloorHeatInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerFloorHeatInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString fhNO, QString roomId);
    void pushButtonSave_clicked();

private:
    int m_number = 0;
    int m_roomId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialLineEdit *m_subnetId = nullptr;
    QtMaterialLineEdit *m_deviceId = nullptr;
    QtMaterialLineEdit *m_channel = nullptr;
    QtMaterialCheckBox *m_hideRoomTemperature = nullptr;
};
