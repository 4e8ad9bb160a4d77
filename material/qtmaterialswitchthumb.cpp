/*
 * Draws the knob and turns the animated shift into a pixel offset along the longer side of the
 * widget. A change of shift or size goes through updateOffset(), which also asks for a repaint;
 * the ripple overlay reads the same offset to follow the knob.
 */
#include "material/qtmaterialswitchthumb.h"
#include "material/qtmaterialswitch.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

QtMaterialSwitchThumb::QtMaterialSwitchThumb(QtMaterialSwitch* parent)
    : QWidget(parent)
    , m_switch(parent)
{
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(6);
    effect->setColor(QColor(0, 0, 0, 80));
    effect->setOffset(QPointF(0, 1));
    // The widget takes ownership of the effect.
    setGraphicsEffect(effect);
}

QtMaterialSwitchThumb::~QtMaterialSwitchThumb() = default;

void QtMaterialSwitchThumb::setShift(qreal shift)
{
    if (m_shift == shift)
        return;
    m_shift = shift;
    updateOffset();
}

void QtMaterialSwitchThumb::setThumbColor(const QColor& color)
{
    m_thumbColor = color;
    update();
}

void QtMaterialSwitchThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_switch->isEnabled() ? m_thumbColor : QColor(Qt::white));

    const bool horizontal = m_switch->orientation() == Qt::Horizontal;
    const int d = horizontal ? height() - 10 : width() - 10;
    // In a box of 48 x 32 the diameter is 22, so the knob spans x 5 to 27 when off and 21 to 43
    // when on.
    const QRectF knob = horizontal ? QRectF(m_offset + 5, 5, d, d) : QRectF(5, m_offset + 5, d, d);
    painter.drawEllipse(knob);

    // The white knob beneath keeps the track from showing through a translucent disabled colour.
    if (!m_switch->isEnabled()) {
        painter.setBrush(m_switch->disabledColor());
        painter.drawEllipse(knob);
    }
}

void QtMaterialSwitchThumb::resizeEvent(QResizeEvent* event)
{
    // The offset depends on the size, so a shift set before the final geometry has to be converted
    // again.
    updateOffset();
    QWidget::resizeEvent(event);
}

void QtMaterialSwitchThumb::updateOffset()
{
    const QSize s = size();
    m_offset = m_switch->orientation() == Qt::Horizontal ? (s.width() - s.height()) * m_shift
                                                         : (s.height() - s.width()) * m_shift;
    update();
}
