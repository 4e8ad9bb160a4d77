#pragma once

// "Weather Station" tab of the room editor: the room's one tbl_weather row,
// a station on the local bus ("Local") or one reached through a cloud server
// behind a gateway module known by its MAC and password ("Server"). Leaving
// "Edit Room" writes the row, or removes it when the address fields are
// empty; a partly filled entry keeps the stored row and says so. Every MAC
// saved is remembered with its password, to be picked again later; the
// password only ever shows as dots.

#include "frame/mydialog.h"

class QButtonGroup;
class QtMaterialComboBox;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;

class PageSettingRoomManagerWeatherStation : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerWeatherStation(QWidget *parent = nullptr);

    void loadRecord(int roomId);

    int roomId() const { return m_roomId; }
    QtMaterialRadioButton *localButton() const { return m_local; }
    QtMaterialRadioButton *serverButton() const { return m_server; }
    QtMaterialLineEdit *subnetField() const { return m_subnet; }
    QtMaterialLineEdit *deviceField() const { return m_device; }
    QtMaterialComboBox *macBox() const { return m_mac; }
    QtMaterialLineEdit *passwordField() const { return m_password; }
    QtMaterialComboBox *serverBox() const { return m_serverBox; }

public slots:
    void radioButtonDataSource_clicked();
    void comboBoxChange(int index);
    void slotsPageLeave(QString id);

private:
    int m_roomId = 0;
    QButtonGroup *m_group = nullptr;
    QtMaterialRadioButton *m_local = nullptr;
    QtMaterialRadioButton *m_server = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialComboBox *m_mac = nullptr;
    QtMaterialLineEdit *m_password = nullptr;
    QtMaterialComboBox *m_serverBox = nullptr;
    QList<QWidget *> m_serverOnly;
};
