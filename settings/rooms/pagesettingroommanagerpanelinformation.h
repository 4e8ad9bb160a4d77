#pragma once

// "Panel Information": one wall panel of a room, its name and bus address.
// Entered with (panel id, room id); Save keeps the address unique among the
// project's panels, and when an existing panel moves to another address it
// drops the panel's logged messages after a question, since they were raised
// by the device at the old address.

#include "frame/mydialog.h"

class QtMaterialFlatButton;
class QtMaterialLineEdit;

class PageSettingRoomManagerPanelInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerPanelInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int panelId() const { return m_panelId; }
    int roomId() const { return m_roomId; }
    bool isExisting() const { return m_existing; }

private slots:
    void slotsPageEnter(QString panelId, QString roomId);
    void pushButtonSave_clicked();

private:
    int m_panelId = 0;
    int m_roomId = 0;
    bool m_existing = false;
    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
};
