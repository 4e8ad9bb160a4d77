#pragma once

#include "frame/mydialog.h"

class QtMaterialGroupBox;

// The narrow picker of an air conditioner's mode or fan speed: four captioned
// items; the first press accepts with that item's code.
class ModeSpeedSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ModeSpeedSelectDlg(QWidget *parent = nullptr);
    ~ModeSpeedSelectDlg() override;

    // Builds the items of kind; call after setting it and before exec.
    void loadItems();

    // ModeSpeedKindMode or ModeSpeedKindFanSpeed, set by the caller.
    int kind = 0;
    // After acceptance, the AcMode or FanSpeed code pressed.
    int value = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsEdit(int value);

private:
    QtMaterialGroupBox *m_content = nullptr;
};
