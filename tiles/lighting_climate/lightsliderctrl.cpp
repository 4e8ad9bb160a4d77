/*
 * Translates between the slider's position, which grows from left to right, and the level that
 * owners set and receive. A level given to setValue becomes a position, and the slider's change
 * signal then leads to slotsValueChanged. The caption and the outgoing level are both derived
 * there, so a drag and a call to setValue take the same path.
 */
#include "tiles/lighting_climate/lightsliderctrl.h"

#include "material/embeddedpicture.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialslider.h"
#include "tiles/lighting_climate/lightcolor.h"

#include <QGridLayout>
#include <QPixmap>

LightSliderCtrl::LightSliderCtrl(bool colorTemperature, QWidget *parent)
    : QWidget(parent)
    , m_colorTemperature(colorTemperature)
{
    auto *icon = new QtMaterialLabel(this);
    icon->setFixedSize(20, 20);
    icon->setScaledContents(true);
    setEmbeddedPicture(icon, QStringLiteral(":/myImages/png/icon-lighting-brightness.png"));

    m_slider = new QtMaterialSlider(this);
    m_slider->setRange(0, 100);

    // The starting text has to fit position 0, which is level 100 in colour-temperature mode and 0
    // % otherwise.
    m_caption = new QtMaterialLabel(colorTemperature ? tr("2700K") : tr("0%"), this);
    // Of a fixed size, a new value redraws the caption without laying out the
    // tile again: a burst of replies changes hundreds of captions a second.
    m_caption->setFixedSize(100, m_caption->sizeHint().height());

    auto *grid = new QGridLayout;
    grid->addWidget(icon, 0, 0);
    grid->addWidget(m_slider, 0, 1);
    grid->addWidget(m_caption, 0, 2);
    grid->setRowStretch(1, 1);
    setLayout(grid);

    connect(m_slider, &QtMaterialSlider::valueChanged, this, &LightSliderCtrl::slotsValueChanged);
}

void LightSliderCtrl::setValue(int level)
{
    m_slider->setValue(m_colorTemperature ? 100 - level : level);
    update();
}

int LightSliderCtrl::value() const
{
    return levelOfPosition(m_slider->value());
}

QString LightSliderCtrl::caption() const
{
    return m_caption->text();
}

// Mirroring is its own inverse, so this also undoes the 100 - level in setValue: level 30 sits at
// position 70, and 100 - 70 gives 30 again.
int LightSliderCtrl::levelOfPosition(int position) const
{
    return m_colorTemperature ? 100 - position : position;
}

void LightSliderCtrl::slotsValueChanged(int value)
{
    if (m_colorTemperature)
        m_caption->setText(QString::asprintf("%dK", colorTemperatureKelvin(levelOfPosition(value))));
    else
        m_caption->setText(QString::asprintf("%d%%", value));
    emit valueChanged(levelOfPosition(value));
}
