#pragma once

#include <QWidget>

class QtMaterialSlider;

// The plain value slider: one material slider whose value changes it passes on.
class SliderCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit SliderCtrl(QWidget *parent = nullptr);

    // Emits valueChanged when the value actually changes, as a user's move does.
    void setValue(int value);
    int value() const;
    // The value is clamped into the new range.
    void setRange(int min, int max);

    QtMaterialSlider *slider() const { return m_slider; }

signals:
    void valueChanged(int value);

private slots:
    void slotsValueChanged(int value);

private:
    QtMaterialSlider *m_slider = nullptr;
};
