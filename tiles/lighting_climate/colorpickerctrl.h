#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// The colour wheel: a hue ring with a marker the user drags around it, and a
// centre disc in the current colour whose press confirms the choice. While the
// marker is held, colours given from outside are ignored, so a listener that
// answers colorChanged with setColor cannot move the wheel.
class ColorPickerCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickerCtrl(QWidget *parent = nullptr);

    // Shows the colour in the centre disc until the user next takes the marker.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // Degrees, 0 pointing right, growing clockwise on screen, -180..180.
    double markerAngle() const { return m_angle; }
    bool isPressed() const { return m_pressed; }

    // Where the ring and the disc lie in the widget; the ring is hit anywhere
    // inside its outer square and outside its inner circle.
    QRectF outerSquare() const;
    QRectF innerSquare() const;
    QRectF discSquare() const;
    // The marker's centre in widget coordinates.
    QPointF markerCenter() const;

    // The colour the ring shows at an angle as markerAngle gives it.
    static QColor ringColorAt(double degrees);

signals:
    void colorChanged(QColor color);
    void colorSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double ringRadius() const;
    QPointF center() const;
    bool onRing(const QPoint &pos) const;
    void moveMarker(const QPoint &pos);

    double m_angle = 0.0;
    bool m_pressed = false;
    bool m_setFromOutside = false;
    QColor m_color = Qt::white;
};
