/*
 * Paints a slider's halo and thumb on a separate overlay whose parent is the slider's parent.
 * Setters store a value and schedule a repaint. The paint handler then combines those values with
 * the slider's position, orientation, range and enabled state, read afresh each time. The slider's
 * events reach the overlay through an event filter, which lets it follow the slider.
 */
#include "material/qtmaterialsliderthumb.h"
#include "material/qtmaterialslider.h"

#include "material/followwidget.h"

#include <QEvent>
#include <QPainter>

QtMaterialSliderThumb::QtMaterialSliderThumb(QtMaterialSlider* slider)
    : QtMaterialOverlayWidget(slider->parentWidget())
    , m_slider(slider)
    , m_diameter(11)
    , m_borderWidth(2)
    , m_haloSize(0)
    , m_offset(0)
{
    slider->installEventFilter(this);
    // The overlay lies over the slider, so without this it would take the presses meant for the
    // slider.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QtMaterialSliderThumb::~QtMaterialSliderThumb() = default;

void QtMaterialSliderThumb::setDiameter(qreal diameter)
{
    m_diameter = diameter;
    update();
}

void QtMaterialSliderThumb::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void QtMaterialSliderThumb::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void QtMaterialSliderThumb::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

void QtMaterialSliderThumb::setHaloSize(qreal size)
{
    m_haloSize = size;
    update();
}

void QtMaterialSliderThumb::setHaloColor(const QColor& color)
{
    m_haloColor = color;
    update();
}

void QtMaterialSliderThumb::setOffset(int offset)
{
    m_offset = offset;
    update();
}

bool QtMaterialSliderThumb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider)
        followWidget(this, m_slider, event);
    return QtMaterialOverlayWidget::eventFilter(watched, event);
}

void QtMaterialSliderThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // This position is in the parent's coordinates, so the overlay's top left corner must coincide
    // with the parent's.
    const QPoint origin = m_slider->pos();
    const bool horizontal = m_slider->orientation() == Qt::Horizontal;
    // The 30 pixel inset must match the track's. A horizontal slider at (10, 20), 40 high, with
    // offset 50 gets its centre at (90, 40).
    const QPointF center = horizontal
        ? QPointF(origin.x() + m_offset + 30, origin.y() + m_slider->height() / 2)
        : QPointF(origin.x() + m_slider->width() / 2, origin.y() + m_offset + 30);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_haloColor, Qt::SolidPattern));
    // Opacity affects everything drawn after it, so it goes back to 1 before the thumb is drawn.
    painter.setOpacity(0.15);
    painter.drawEllipse(center, m_haloSize / 2, m_haloSize / 2);

    painter.setOpacity(1);

    const bool enabled = m_slider->isEnabled();
    const bool atMinimum = m_slider->value() == m_slider->minimum();
    const qreal diameter = enabled ? m_diameter : 7;

    // An enabled thumb takes its fill from the property even at the minimum, while a disabled one
    // is chosen here from the slider's value.
    if (enabled)
        painter.setBrush(QBrush(m_fillColor, Qt::SolidPattern));
    else if (atMinimum)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QBrush(m_slider->disabledColor(), Qt::SolidPattern));

    // The pen straddles the edge, so an 11 pixel thumb with a 2 pixel border covers 13 pixels.
    if (!enabled && !atMinimum) {
        painter.setPen(Qt::NoPen);
    } else {
        QPen pen(m_borderColor);
        pen.setWidthF(enabled ? m_borderWidth : 1.7);
        painter.setPen(pen);
    }

    painter.drawEllipse(center, diameter / 2, diameter / 2);
}
