/*
 * Declares a ripple that is itself an animation group, so starting it runs both of its animations.
 * It holds the values to draw but does no drawing; an overlay reads them. Radius and opacity are
 * properties because the animations set them by name.
 */
#pragma once

#include <QBrush>
#include <QParallelAnimationGroup>
#include <QPoint>

class QPropertyAnimation;
class QtMaterialRippleOverlay;

// One expanding, fading circle. Added to an overlay, which paints it and
// deletes it when both animations have ended.
class QtMaterialRipple : public QParallelAnimationGroup
{
    Q_OBJECT

    Q_PROPERTY(qreal radius WRITE setRadius READ radius)
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    // Leaves the overlay null; QtMaterialRippleOverlay::addRipple() fills it in.
    explicit QtMaterialRipple(const QPoint& center, QObject* parent = nullptr);
    QtMaterialRipple(const QPoint& center, QtMaterialRippleOverlay* overlay,
                     QObject* parent = nullptr);
    ~QtMaterialRipple() override;

    void setOverlay(QtMaterialRippleOverlay* overlay);
    QtMaterialRippleOverlay* overlay() const { return m_overlay; }

    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    void setColor(const QColor& color);
    void setBrush(const QBrush& brush);
    QBrush brush() const { return m_brush; }

    // Fixed at construction and painted in the overlay's coordinates.
    QPoint center() const { return m_center; }

    // Lets a caller change the end value or duration; do so before the ripple is added, as adding
    // starts it.
    QPropertyAnimation* radiusAnimation() const { return m_radiusAnimation; }
    QPropertyAnimation* opacityAnimation() const { return m_opacityAnimation; }

protected slots:
    void destroy();

private:
    Q_DISABLE_COPY(QtMaterialRipple)

    void init();
    QPropertyAnimation* animate(const QByteArray& property);

    // Not owned. While it is null the setters store their values without a repaint.
    QtMaterialRippleOverlay* m_overlay;
    QPropertyAnimation* m_radiusAnimation;
    QPropertyAnimation* m_opacityAnimation;
    qreal m_radius;
    qreal m_opacity;
    QPoint m_center;
    QBrush m_brush;
};
