/*
 * Shows the running ripples of a widget on a layer above it. Adding a ripple links it to the
 * overlay, lists it and starts it; its animations then request repaints, and paintEvent() draws
 * the whole list. A finished ripple calls back into removeRipple(), which frees it.
 */
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialripple.h"

#include <QPainter>
#include <QPropertyAnimation>

QtMaterialRippleOverlay::QtMaterialRippleOverlay(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
    , m_useClip(false)
{
    // Lets clicks pass to the widget beneath, although the overlay covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QtMaterialRippleOverlay::~QtMaterialRippleOverlay() = default;

void QtMaterialRippleOverlay::addRipple(QtMaterialRipple* ripple)
{
    // Set before start(), so that the first animated values already repaint this overlay.
    ripple->setOverlay(this);
    m_ripples.push_back(ripple);
    ripple->start();

    // Ripples still running when the overlay goes are stopped and freed.
    connect(this, &QObject::destroyed, ripple, &QtMaterialRipple::stop);
    connect(this, &QObject::destroyed, ripple, &QObject::deleteLater);
}

void QtMaterialRippleOverlay::addRipple(const QPoint& position, qreal radius)
{
    auto* ripple = new QtMaterialRipple(position);
    // Has to come before addRipple(), which starts the animation.
    ripple->radiusAnimation()->setEndValue(radius);
    addRipple(ripple);
}

void QtMaterialRippleOverlay::removeRipple(QtMaterialRipple* ripple)
{
    // Deletes just what the list held, so an unknown or already removed pointer is left alone.
    if (m_ripples.removeOne(ripple)) {
        delete ripple;
        update();
    }
}

void QtMaterialRippleOverlay::setClipping(bool enable)
{
    m_useClip = enable;
    update();
}

void QtMaterialRippleOverlay::setClipPath(const QPainterPath& path)
{
    m_clipPath = path;
    update();
}

void QtMaterialRippleOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    if (m_useClip)
        painter.setClipPath(m_clipPath);

    for (QtMaterialRipple* ripple : qAsConst(m_ripples)) {
        const qreal r = ripple->radius();
        const QPointF center = ripple->center();
        painter.setOpacity(ripple->opacity());
        painter.setBrush(ripple->brush());
        // For a centre of (50, 40) and a radius of 30 the square starts at (20, 10) and is 60
        // wide.
        painter.drawEllipse(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r));
    }
}
