#pragma once

// "Room Add": names a region, a floor and a room; regions and floors are
// created when their names are new. Accepted only once the rows are committed.

#include "frame/mydialog.h"

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

class RoomAddDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit RoomAddDlg(QWidget *parent = nullptr);

    QtMaterialComboBox *regionBox() const { return m_region; }
    QtMaterialComboBox *floorBox() const { return m_floor; }
    QtMaterialLineEdit *roomEdit() const { return m_room; }

public slots:
    void pushButtonAdd_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void comboBoxChange(int index);

private:
    QtMaterialComboBox *m_region = nullptr;
    QtMaterialComboBox *m_floor = nullptr;
    QtMaterialLineEdit *m_room = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
    QtMaterialFlatButton *m_add = nullptr;
};
