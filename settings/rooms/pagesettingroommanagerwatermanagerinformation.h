#pragma once

#include "frame/mydialog.h"

#include <array>

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// The form of one water manager of a room: a name, the addresses of its water
// meter, temperature sensor, tank level input and pump (each group all or
// nothing, at least one), and how the tank's level signal becomes a volume.
// Entered with (water manager id, room id); Save returns to the room editor.
class PageSettingRoomManagerWaterManagerInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerWaterManagerInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString waterManagerId, QString roomId);
    void comboBoxChange(int index);
    void textChanged(QString text);
    void editingFinished();
    void pushButtonSave_clicked();

private:
    enum Group { Meter, Temperature, Tank, Pump, GroupCount };
    using AddressFields = std::array<QtMaterialLineEdit *, 3>;

    QtMaterialLineEdit *createNumberField(const QString &objectName, const QString &text);
    void showAddress(Group group, int subnetId, int deviceId, int channel);
    bool groupStarted(Group group) const;
    bool groupComplete(Group group) const;

    int m_waterManagerId = 0;
    int m_roomId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    std::array<AddressFields, GroupCount> m_address{};
    QtMaterialComboBox *m_type = nullptr;
    QtMaterialLineEdit *m_unit = nullptr;
    QtMaterialLineEdit *m_minCapacity = nullptr;
    QtMaterialLineEdit *m_maxCapacity = nullptr;
    QtMaterialLineEdit *m_minValue = nullptr;
    QtMaterialLineEdit *m_maxValue = nullptr;
};
