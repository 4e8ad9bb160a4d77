/*
 * Animates the radius and opacity of one circle in parallel. The animations write through the
 * property setters, which ask the overlay to repaint, and the overlay reads the values back as it
 * paints. When the group finishes, destroy() has the overlay remove and delete the ripple.
 */
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"

#include <QPropertyAnimation>

QtMaterialRipple::QtMaterialRipple(const QPoint& center, QObject* parent)
    : QtMaterialRipple(center, nullptr, parent)
{
}

QtMaterialRipple::QtMaterialRipple(const QPoint& center, QtMaterialRippleOverlay* overlay,
                                   QObject* parent)
    : QParallelAnimationGroup(parent)
    , m_overlay(overlay)
    , m_radiusAnimation(animate("radius"))
    , m_opacityAnimation(animate("opacity"))
    , m_radius(0)
    , m_opacity(0)
    , m_center(center)
{
    init();
}

QtMaterialRipple::~QtMaterialRipple() = default;

void QtMaterialRipple::setOverlay(QtMaterialRippleOverlay* overlay)
{
    m_overlay = overlay;
}

void QtMaterialRipple::setRadius(qreal radius)
{
    // An unchanged value costs no repaint.
    if (m_radius == radius)
        return;
    m_radius = radius;
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setColor(const QColor& color)
{
    if (m_brush.color() == color)
        return;
    m_brush.setColor(color);
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setBrush(const QBrush& brush)
{
    m_brush = brush;
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::destroy()
{
    // removeRipple() deletes this object if it is in the overlay's list, so no member may be used
    // after the call.
    if (m_overlay)
        m_overlay->removeRipple(this);
}

QPropertyAnimation* QtMaterialRipple::animate(const QByteArray& property)
{
    auto* animation = new QPropertyAnimation;
    animation->setTargetObject(this);
    animation->setPropertyName(property);
    // Fast at first, then slowing: halfway, at 400 ms, three quarters of the change is done, so
    // the default radius is 225 and the opacity 0.125.
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->setDuration(800);
    // The group takes ownership of the animation.
    addAnimation(animation);
    return animation;
}

void QtMaterialRipple::init()
{
    m_opacityAnimation->setStartValue(0.5);
    m_opacityAnimation->setEndValue(0);
    m_radiusAnimation->setStartValue(0);
    m_radiusAnimation->setEndValue(300);

    m_brush.setColor(Qt::black);
    // A default brush has the style NoBrush and would fill nothing, whatever its colour.
    m_brush.setStyle(Qt::SolidPattern);

    connect(this, &QtMaterialRipple::finished, this, &QtMaterialRipple::destroy);
}
