#pragma once

#include <QWidget>

class QtMaterialLabel;
class QtMaterialSlider;

// The level slider of the light tiles: a brightness slider (0..100 %) or a
// colour-temperature slider from warm 2700 K at the left to cold 6500 K at the
// right, with its caption. Either way it speaks in levels 0..100; in
// colour-temperature mode level 100 is 2700 K.
class LightSliderCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit LightSliderCtrl(bool colorTemperature, QWidget *parent = nullptr);

    // Emits valueChanged when the slider moves.
    void setValue(int level);
    int value() const;

    bool isColorTemperature() const { return m_colorTemperature; }
    QtMaterialSlider *slider() const { return m_slider; }
    QString caption() const;

signals:
    void valueChanged(int value);

private slots:
    void slotsValueChanged(int value);

private:
    int levelOfPosition(int position) const;

    bool m_colorTemperature;
    QtMaterialSlider *m_slider = nullptr;
    QtMaterialLabel *m_caption = nullptr;
};
