/*
 * Draws a hue ring with a marker around a disc of the current colour, and turns mouse input into
 * colours. A press or drag on the ring goes through moveMarker, which sets the angle, derives the
 * colour from it and emits colorChanged; the release emits it once more. A press on the disc emits
 * colorSelected instead. m_setFromOutside decides whether painting derives the colour from the
 * marker or keeps the one given to setColor. Hit tests and painting share the same centre and ring
 * radius, so their proportions must be changed together.
 */
#include "tiles/lighting_climate/colorpickerctrl.h"

#include "material/handlerguard.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Red, yellow, green, cyan, blue, magenta and red again, a sixth of the ring apart.
const QRgb hueStops[] = {0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xff0000};
// Must match the length of hueStops. Red stands at both ends, so the ring closes without a seam.
const int hueStopCount = 7;

// Centred on the origin, so the painter must be moved to the widget's centre first. Stops lie at
// i/6, which puts green at one third. QColor ignores the alpha byte of a QRgb, so the stops are
// opaque.
QConicalGradient hueGradient()
{
    QConicalGradient gradient(0, 0, 0);
    for (int i = 0; i < hueStopCount; ++i)
        gradient.setColorAt(qreal(i) / (hueStopCount - 1), QColor(hueStops[i]));
    return gradient;
}

QRectF squareAround(const QPointF &center, double radius)
{
    return QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
}

} // namespace

ColorPickerCtrl::ColorPickerCtrl(QWidget *parent)
    : QWidget(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMinimumSize(150, 150);
}

// Ignored during a drag, so an outside update cannot replace the colour being picked. The marker
// keeps its angle; only the disc takes the new colour.
void ColorPickerCtrl::setColor(const QColor &color)
{
    if (m_pressed)
        return;
    m_setFromOutside = true;
    m_color = color;
    update();
}

// Repeats the gradient's interpolation in numbers. For 90 degrees, the bottom of the ring, the
// position is -0.25, wrapped to 0.75; times 6 that is 4.5, halfway from blue to magenta, giving
// (128, 0, 255).
QColor ColorPickerCtrl::ringColorAt(double degrees)
{
    // The conical gradient runs counter-clockwise on screen, the marker angle clockwise.
    double position = std::fmod(-degrees, 360.0) / 360.0;
    // fmod keeps the sign of its first argument, so positive angles arrive here negative.
    if (position < 0.0)
        position += 1.0;
    const double scaled = position * (hueStopCount - 1);
    // Adding 1 to a tiny negative position can round to exactly 1. The limit then keeps index + 1
    // inside the table, and t = 1 still gives red.
    const int index = std::min(int(scaled), hueStopCount - 2);
    const double t = scaled - index;
    const QColor from(hueStops[index]);
    const QColor to(hueStops[index + 1]);
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// A side of 150 gives 75 - 15 = 60. The margin leaves room for the marker, which reaches out to
// 1.1 times the radius, here 66.
double ColorPickerCtrl::ringRadius() const
{
    const int d = std::min(width(), height());
    return d / 2 - 0.1 * d;
}

QPointF ColorPickerCtrl::center() const
{
    // QRect::center gives whole pixels, and paintEvent moves its origin to the same point, so
    // clicks and drawing line up.
    return QPointF(rect().center());
}

QRectF ColorPickerCtrl::outerSquare() const
{
    return squareAround(center(), ringRadius());
}

QRectF ColorPickerCtrl::innerSquare() const
{
    return squareAround(center(), 0.8 * ringRadius());
}

// Presses are tested against this square rather than the circle. Its corners reach about 0.71 of
// the ring radius, short of the ring, which begins at 0.8.
QRectF ColorPickerCtrl::discSquare() const
{
    return squareAround(center(), 0.5 * ringRadius());
}

// 0.9 is the middle of the band between 0.8 and 1. As y grows downwards, a growing angle moves the
// marker clockwise.
QPointF ColorPickerCtrl::markerCenter() const
{
    const double a = qDegreesToRadians(m_angle);
    const double r = 0.9 * ringRadius();
    return center() + QPointF(std::cos(a) * r, std::sin(a) * r);
}

// The outer bound is a square, so its corners count as well. With a radius of 60, an offset of
// (50, 50) is about 71 away, beyond the inner 48, and is accepted.
bool ColorPickerCtrl::onRing(const QPoint &pos) const
{
    // Outside the inner circle, not its square: the square covers the ring's
    // diagonal stretches, which could then never be taken.
    const QPointF offset = QPointF(pos) - center();
    const double inner = 0.8 * ringRadius();
    return outerSquare().contains(pos) && offset.x() * offset.x() + offset.y() * offset.y() > inner * inner;
}

// Only the direction from the centre matters, so the marker stays in the middle of the band
// wherever the ring is hit. atan2 gives -180 to 180, and ringColorAt accepts negative angles.
void ColorPickerCtrl::moveMarker(const QPoint &pos)
{
    const QPointF c = center();
    m_angle = qRadiansToDegrees(std::atan2(pos.y() - c.y(), pos.x() - c.x()));
    // The colour under the marker, known at once instead of after the next paint.
    m_color = ringColorAt(m_angle);
    update();
    emit colorChanged(m_color);
}

void ColorPickerCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->localPos().toPoint();
        if (discSquare().contains(pos)) {
            if (!outlivesHandlers(this, event, [this] { emit colorSelected(); }))
                return;
        } else if (onRing(pos)) {
            // Both flags are set before moveMarker emits: painting must follow the marker again,
            // and a handler that answers with setColor must already find the drag under way.
            m_setFromOutside = false;
            m_pressed = true;
            if (!outlivesHandlers(this, event, [this, pos] { moveMarker(pos); }))
                return;
        }
    }
    QWidget::mousePressEvent(event);
}

// Leaving the ring does not end the drag. The marker waits and follows again once the pointer is
// back on the ring.
void ColorPickerCtrl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->localPos().toPoint();
    if (m_pressed && onRing(pos) && !outlivesHandlers(this, event, [this, pos] { moveMarker(pos); }))
        return;
    QWidget::mouseMoveEvent(event);
}

void ColorPickerCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        // Cleared before the signal, so a handler of this last colorChanged can already use
        // setColor.
        m_pressed = false;
        if (!outlivesHandlers(this, event, [this] { emit colorChanged(m_color); }))
            return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ColorPickerCtrl::showEvent(QShowEvent *event)
{
    update();
    QWidget::showEvent(event);
}

void ColorPickerCtrl::paintEvent(QPaintEvent *)
{
    const double r = ringRadius();
    const QConicalGradient gradient = hueGradient();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect().center());

    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), r, r);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 0.8 * r, 0.8 * r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(ring.subtracted(hole));

    // The painter's origin is already the centre, so the centre is taken off again. The gradient
    // brush is still set, which fills the marker with the hues beneath it.
    const QPointF marker = markerCenter() - center();
    painter.setPen(QColor(QStringLiteral("#128bf1")));
    painter.drawEllipse(marker, 0.2 * r, 0.2 * r);

    if (!m_setFromOutside)
        m_color = ringColorAt(m_angle);

    painter.setPen(Qt::transparent);
    painter.setBrush(m_color);
    painter.drawEllipse(QPointF(0, 0), 0.5 * r, 0.5 * r);
}
