#pragma once

#include "frame/mydialog.h"

class QtMaterialFlatButton;
class QtMaterialLineEdit;

// The form of one health sensor of a room: name and bus address. Entered with
// (health sensor id, room id); Save returns to the room editor.
class PageSettingRoomManagerHealthSensorInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerHealthSensorInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString healthSensorId, QString roomId);
    void pushButtonSave_clicked();

private:
    int m_healthSensorId = 0;
    int m_roomId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialLineEdit *m_subnetId = nullptr;
    QtMaterialLineEdit *m_deviceId = nullptr;
};
