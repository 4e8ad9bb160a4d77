#pragma once

// "Edit Room": the room's name and picture above eleven category tabs that
// share one cell. Every entry reloads all tabs; prm2 "1" starts on the first
// tab, "0" keeps the current one. Name and picture are written when the
// editor is left.

#include "frame/mydialog.h"

#include <QList>

#include <functional>

class ManagerItem;
class PageSettingRoomManagerEnergyMeter;
class PageSettingRoomManagerSecurity;
class PageSettingRoomManagerWeatherStation;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialTabs;
class RoomListTab;

class PageSettingRoomManagerEdit : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerEdit(const QString &id, const QString &name, QWidget *parent = nullptr);

    int roomId() const { return m_roomId; }
    QtMaterialLineEdit *nameEdit() const { return m_name; }
    ManagerItem *pictureTile() const { return m_picture; }
    QtMaterialTabs *tabs() const { return m_tabs; }
    // In tab order; the record tabs (Security, Energy Meter, Weather Station) too.
    QList<MyDialog *> tabPages() const { return m_pages; }
    RoomListTab *listTab(int index) const;
    PageSettingRoomManagerSecurity *securityTab() const { return m_security; }
    PageSettingRoomManagerEnergyMeter *energyMeterTab() const { return m_energyMeter; }
    PageSettingRoomManagerWeatherStation *weatherStationTab() const { return m_weatherStation; }

    // Test seam: the image file the user picks ("" for none); by default the open-file dialog.
    void setFileChooser(std::function<QString()> choose) { m_chooseFile = std::move(choose); }
    // The picture import of "Add From Gallery" once a file was chosen.
    void importPicture(const QString &file);

public slots:
    void slotsPageEnter(QString roomId, QString resetTabs);
    void slotsPageLeave(QString id);
    void currentChanged(int index);
    void slotsIconEdit(QString iconName);
    void labelModifyRoomIcon_pressed();

private:
    int m_roomId = 0;
    QtMaterialLineEdit *m_name = nullptr;
    ManagerItem *m_picture = nullptr;
    QtMaterialLabel *m_modifyIcon = nullptr;
    QtMaterialTabs *m_tabs = nullptr;
    QList<MyDialog *> m_pages;
    QList<RoomListTab *> m_lists;  // per tab, null for the record tabs
    PageSettingRoomManagerSecurity *m_security = nullptr;
    PageSettingRoomManagerEnergyMeter *m_energyMeter = nullptr;
    PageSettingRoomManagerWeatherStation *m_weatherStation = nullptr;
    std::function<QString()> m_chooseFile;
};
