/*
 * Paints the rounded bar beneath the knob, in its own colour when the switch is enabled and in the
 * switch's disabled colour otherwise.
 */
#include "material/qtmaterialswitchtrack.h"
#include "material/qtmaterialswitch.h"

#include <QPainter>

QtMaterialSwitchTrack::QtMaterialSwitchTrack(QtMaterialSwitch* parent)
    : QWidget(parent)
    , m_switch(parent)
{
}

QtMaterialSwitchTrack::~QtMaterialSwitchTrack() = default;

void QtMaterialSwitchTrack::setTrackColor(const QColor& color)
{
    m_trackColor = color;
    update();
}

void QtMaterialSwitchTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_switch->isEnabled()) {
        painter.setBrush(m_trackColor);
        painter.setOpacity(0.8);
    } else {
        painter.setBrush(m_switch->disabledColor());
        painter.setOpacity(0.6);
    }

    // For 64 x 48 the bar is 36 x 16 at (14, 16) with a radius of 8, half its thickness, which
    // makes the ends full half circles.
    const int w = width();
    const int h = height();
    if (m_switch->orientation() == Qt::Horizontal)
        painter.drawRoundedRect(14, h / 4 + 4, w - 28, h / 2 - 8, h / 4 - 4, h / 4 - 4);
    else
        painter.drawRoundedRect(w / 4 + 4, 14, w / 2 - 8, h - 28, w / 4 - 4, w / 4 - 4);
}
