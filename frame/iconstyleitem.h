#pragma once

#include "frame/dynamicwidget.h"

// One choice of the icon style dialog: 0 a built-in picture ("Select Image"),
// 1 an image file ("Add From Gallery"); any other style is drawn as 0.
class IconStyleItem : public DynamicWidget
{
    Q_OBJECT

public:
    explicit IconStyleItem(int style, QWidget *parent = nullptr);

    int style() const { return m_style; }

signals:
    void signalsIconStyleChanged(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsPressed();

private:
    int m_style;
};
