/*
 * Wraps a single child slider that holds all the state, so value() has no copy here that could go
 * stale.
 */
#include "frame/sliderctrl.h"

#include "material/qtmaterialslider.h"

#include <QHBoxLayout>

SliderCtrl::SliderCtrl(QWidget *parent)
    : QWidget(parent)
{
    m_slider = new QtMaterialSlider(this);
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_slider);
    setLayout(layout);
    connect(m_slider, &QtMaterialSlider::valueChanged, this, &SliderCtrl::slotsValueChanged);
}

void SliderCtrl::setValue(int value)
{
    m_slider->setValue(value);
    update();
}

int SliderCtrl::value() const
{
    return m_slider->value();
}

void SliderCtrl::setRange(int min, int max)
{
    // Clamping can move the value, and listeners hear of it: at 80, a range of 0 to 50 emits 50.
    m_slider->setRange(min, max);
}

void SliderCtrl::slotsValueChanged(int value)
{
    emit valueChanged(value);
}
