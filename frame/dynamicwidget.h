#pragma once

#include <QColor>
#include <QWidget>

// The clickable card of tiles and rows: a filled rounded card (or circle) that
// turns to the pressed colour while the left button holds it and emits
// signalsPressed() when the button is released inside it.
class DynamicWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DynamicWidget(const QColor &color, QWidget *parent = nullptr);

    void setCircular(bool circular);
    bool isCircular() const { return m_circular; }
    bool isPressed() const { return m_pressed; }
    QColor currentColor() const { return m_currentColor; }

    static QColor pressedColor() { return QColor(85, 127, 163); }

signals:
    void signalsPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isInside(const QMouseEvent *event) const;
    void setPressed(bool pressed);

    bool m_pressed = false;
    QColor m_normalColor;
    QColor m_currentColor;
    bool m_circular = false;
};
