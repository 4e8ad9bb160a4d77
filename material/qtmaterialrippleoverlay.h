/*
 * Declares the layer that ripples are added to, with an optional path to keep them inside a shape.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QList>
#include <QPainterPath>

class QtMaterialRipple;

// Owns and paints the running ripples of a widget.
class QtMaterialRippleOverlay : public QtMaterialOverlayWidget
{
    Q_OBJECT

public:
    explicit QtMaterialRippleOverlay(QWidget* parent = nullptr);
    ~QtMaterialRippleOverlay() override;

    // Takes over the ripple and starts it; it is deleted when it finishes, so callers should not
    // keep the pointer.
    void addRipple(QtMaterialRipple* ripple);
    void addRipple(const QPoint& position, qreal radius = 300);
    void removeRipple(QtMaterialRipple* ripple);

    void setClipping(bool enable);
    bool hasClipping() const { return m_useClip; }

    void setClipPath(const QPainterPath& path);
    QPainterPath clipPath() const { return m_clipPath; }

    // Copies the list but not the ripples, which may be deleted as they end.
    QList<QtMaterialRipple*> ripples() const { return m_ripples; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialRippleOverlay)

    QList<QtMaterialRipple*> m_ripples;
    // Kept while clipping is off, but applied only when m_useClip is true.
    QPainterPath m_clipPath;
    bool m_useClip;
};
