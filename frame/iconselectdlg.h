#pragma once

#include "frame/mydialog.h"

#include <QString>

class QtMaterialGroupBox;

// The built-in pictures of one kind of record as a grid of picture tiles; the
// first press accepts with that picture's name.
class IconSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit IconSelectDlg(QWidget *parent = nullptr);

    // Fills the grid with the pictures of iconKind; call once, before exec.
    void loadIcons();

    // After acceptance, the name of the picture pressed.
    QString iconName;
    // Set by the caller before loadIcons: 0 rooms (also any unknown value),
    // 1 3D views, 2 message definitions, 3 lights, 4 security sensors, 5 moods,
    // 6 VOQ points.
    int iconKind = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsIconEdit(QString iconName);

private:
    QtMaterialGroupBox *m_content = nullptr;
};
