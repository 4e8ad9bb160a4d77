#pragma once

// "Energy Meter" tab of the room editor: the room's one tbl_power_meter row.
// The user picks the data source and fills its bus addresses (for "Devices"
// also tier prices, a unit and tier thresholds). Nothing is written while
// typing: leaving "Edit Room" writes the row, or removes it when every
// address field of the source is empty; a partly filled entry keeps the
// stored row and says so.

#include "frame/mydialog.h"

class QButtonGroup;
class QLineEdit;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;

class PageSettingRoomManagerEnergyMeter : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerEnergyMeter(QWidget *parent = nullptr);

    void loadRecord(int roomId);

    int roomId() const { return m_roomId; }
    QtMaterialRadioButton *sourceButton(int type) const { return m_source[type]; }
    // Phase 0 to 2; phase 0 is the one address of the other sources.
    QtMaterialLineEdit *subnetField(int phase) const { return m_subnet[phase]; }
    QtMaterialLineEdit *deviceField(int phase) const { return m_device[phase]; }
    QtMaterialLineEdit *channelField() const { return m_channel; }
    QtMaterialLineEdit *priceField(int tier) const { return m_price[tier]; }
    QtMaterialLineEdit *unitField() const { return m_unit; }
    QtMaterialLineEdit *thresholdField(int tier) const { return m_threshold[tier]; }

public slots:
    void radioButtonDataSource_clicked();
    void editingFinished();
    void slotsPageLeave(QString id);

private:
    int checkedType() const;
    // The rule a price, unit or threshold field applies when the user leaves it.
    void repairField(QLineEdit *field);

    int m_roomId = 0;
    QButtonGroup *m_group = nullptr;
    QtMaterialRadioButton *m_source[3] = {};
    QtMaterialLineEdit *m_subnet[3] = {};
    QtMaterialLineEdit *m_device[3] = {};
    QtMaterialLineEdit *m_channel = nullptr;
    QtMaterialLineEdit *m_price[4] = {};
    QtMaterialLineEdit *m_unit = nullptr;
    QtMaterialLineEdit *m_threshold[3] = {};
    QtMaterialLabel *m_channelCaption = nullptr;
    QList<QWidget *> m_devicesOnly;  // shown only for the "Devices" source
};
