#pragma once

// "VOQ Information": one VOQ point of a room, its kind, address and, by kind,
// unit, measuring and signal ranges or the texts of a digital input's two
// states. Entered with (point id, room id); Save replaces the point's row and
// returns to "Edit Room".

#include "frame/mydialog.h"

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

class PageSettingRoomManagerVOQInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerVOQInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int voqId() const { return m_voqId; }
    int roomId() const { return m_roomId; }
    ManagerItem *iconTile() const { return m_icon; }

private slots:
    void slotsPageEnter(QString voqId, QString roomId);
    void comboBoxChange(int index);
    void textChanged(QString text);
    void editingFinished();
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();

private:
    // The type combo's index as a kind: anything outside 1 to 5 is 0.
    int currentType() const;
    QtMaterialLineEdit *textEdit(const QString &objectName, const QString &text);

    int m_voqId = 0;
    int m_roomId = 0;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialComboBox *m_type = nullptr;
    ManagerItem *m_icon = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialLineEdit *m_channel = nullptr;
    QtMaterialLineEdit *m_unit = nullptr;
    QtMaterialLineEdit *m_measureLow = nullptr;
    QtMaterialLineEdit *m_measureHigh = nullptr;
    QtMaterialLineEdit *m_minValue = nullptr;
    QtMaterialLineEdit *m_maxValue = nullptr;
    QtMaterialLineEdit *m_open = nullptr;
    QtMaterialLineEdit *m_close = nullptr;
    QtMaterialLabel *m_unitLabel = nullptr;
    QtMaterialLabel *m_measureLowLabel = nullptr;
    QtMaterialLabel *m_measureHighLabel = nullptr;
    QtMaterialLabel *m_minValueLabel = nullptr;
    QtMaterialLabel *m_maxValueLabel = nullptr;
    QtMaterialLabel *m_openLabel = nullptr;
    QtMaterialLabel *m_closeLabel = nullptr;
};
