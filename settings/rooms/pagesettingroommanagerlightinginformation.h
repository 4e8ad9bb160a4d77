#pragma once

// "Light Information": one light of a room, its name, kind, icon and the bus
// address of each of its channels (a scene light: address, area and scene).
// Entered with (light id, room id); Save replaces all of the light's rows in
// the room and returns to "Edit Room".

#include "frame/mydialog.h"

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

class PageSettingRoomManagerLightingInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerLightingInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int lightId() const { return m_lightId; }
    int roomId() const { return m_roomId; }
    ManagerItem *iconTile() const { return m_icon; }

private slots:
    void slotsPageEnter(QString lightId, QString roomId);
    void comboBoxChange(int index);
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();

private:
    void showFieldsOf(int type);
    // The kind Save stores: the selected item's, or a stored kind the combo
    // does not offer as long as no other was picked.
    int selectedType() const;

    int m_lightId = 0;
    int m_roomId = 0;
    int m_keptType = -1;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialComboBox *m_type = nullptr;
    ManagerItem *m_icon = nullptr;
    // Per channel row: subnet, device, channel.
    QtMaterialLineEdit *m_fields[4][3] = {};
    QtMaterialLabel *m_labels[4][3] = {};
    QtMaterialLineEdit *m_area = nullptr;
    QtMaterialLineEdit *m_scene = nullptr;
    QtMaterialLabel *m_areaLabel = nullptr;
    QtMaterialLabel *m_sceneLabel = nullptr;
};
