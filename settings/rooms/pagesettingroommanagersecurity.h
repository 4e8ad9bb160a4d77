#pragma once

// "Security" tab of the room editor: the bus address of the room's security
// module (its tbl_security row), the way to the module's two passwords, and
// the room's security sensors. The address fields stay locked until the
// room's unlock password is typed; a click on "Change Password" changes the
// unlock password, a 10 s hold the security password. Leaving "Edit Room"
// writes the address, or removes the module when the fields are empty; a
// partly filled address keeps the stored row and says so. The tab never
// reads or shows a password.

#include "frame/mydialog.h"

class QtMaterialFlatButton;
class QtMaterialLineEdit;
class QTimer;
class RoomListTab;

class PageSettingRoomManagerSecurity : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerSecurity(QWidget *parent = nullptr);

    void loadRecord(int roomId);
    // Rebuilds the sensor tiles for the room of the last load.
    void loadItems();

    int roomId() const { return m_roomId; }
    bool unlocked() const { return m_unlocked; }
    QtMaterialLineEdit *subnetField() const { return m_subnet; }
    QtMaterialLineEdit *deviceField() const { return m_device; }
    QtMaterialLineEdit *zoneField() const { return m_zone; }
    QtMaterialFlatButton *changePasswordButton() const { return m_changePassword; }
    RoomListTab *sensorList() const { return m_sensors; }
    // Test seam: how long "Change Password" is held for the security password.
    void setHoldInterval(int ms);

public slots:
    void slotsPageLeave(QString id);
    void pushButtonChangePassword_pressed();
    void pushButtonChangePassword_released();
    void pushButtonChangePassword_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unlock();
    void setFieldsEnabled(bool enabled);

    int m_roomId = 0;
    bool m_unlocked = false;
    bool m_holding = false;
    QTimer *m_holdTimer = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialLineEdit *m_zone = nullptr;
    QtMaterialFlatButton *m_changePassword = nullptr;
    RoomListTab *m_sensors = nullptr;
};
