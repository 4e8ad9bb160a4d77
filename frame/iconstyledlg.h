#pragma once

#include "frame/mydialog.h"

// Asks where a record's picture comes from: a built-in picture (0, the upper
// choice) or an image file (1); the first press accepts.
class IconStyleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit IconStyleDlg(QWidget *parent = nullptr);

    // After acceptance, the style pressed.
    int iconStyle = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsIconStyleChanged(int type);
};
